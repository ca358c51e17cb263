# Writes OUTPUT from the page PAGE. Its line "<!-- message box -->" becomes the page's one message
# dialog, MESSAGE_BOX (toolkit.js shows every message in it), the same in every page. With STYLE,
# the page's <link rel="stylesheet" href="NAME"> becomes a <style> element holding that sheet, and
# the sheet's SHA-256 joins the style-src of the page's Content-Security-Policy, which admits that
# one text and no other inline style: the first paint then waits for no request at all. A script
# inside the page is admitted by its hash in the same way.
#   cmake -DPAGE=web/site/index.html -DMESSAGE_BOX=web/message_box.html [-DSTYLE=web/site/drill.css]
#         -DOUTPUT=site/index.html -P web/page.cmake

# The base64 of a SHA-256 given in hex, as a policy names it: 32 bytes, ten groups of three and
# one of two.
function(sha256_base64 hex out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(APPEND hex "00")
    set(encoded "")
    foreach(offset RANGE 0 63 6)
        string(SUBSTRING "${hex}" ${offset} 6 group)
        math(EXPR bits "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${bits} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 letter)
            string(APPEND encoded "${letter}")
        endforeach()
    endforeach()
    # The last group had one byte of padding: its last letter stands for no bits of the hash.
    string(SUBSTRING "${encoded}" 0 43 encoded)
    set(${out} "${encoded}=" PARENT_SCOPE)
endfunction()

# Stops the build when the page lacks `text`, which this script replaces or extends.
function(require_in_page text)
    string(FIND "${page}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PAGE} has no ${text}")
    endif()
endfunction()

# The page's policy admits, in `directive` ("style-src", "script-src"), the one inline text of
# this SHA-256 (hex).
function(admit_by_hash directive hex)
    sha256_base64(${hex} hash)
    set(policy "${directive} 'self'")
    require_in_page("${policy}")
    string(REPLACE "${policy}" "${policy} 'sha256-${hash}'" page "${page}")
    set(page "${page}" PARENT_SCOPE)
endfunction()

file(READ ${PAGE} page)
file(READ ${MESSAGE_BOX} message_box)
set(marker "<!-- message box -->\n")
require_in_page("${marker}")
string(REPLACE "${marker}" "${message_box}" page "${page}")

if(STYLE)
    get_filename_component(name ${STYLE} NAME)
    file(READ ${STYLE} style)
    file(SHA256 ${STYLE} hex)
    set(link "<link rel=\"stylesheet\" href=\"${name}\">")
    require_in_page("${link}")
    string(REPLACE "${link}" "<style>${style}</style>" page "${page}")
    admit_by_hash(style-src ${hex})
endif()
# A script written inside the page (<script> with no attributes; at most one) is admitted by its
# SHA-256 in the same way.
string(REGEX MATCH "<script>([^<]*)</script>" script "${page}")
if(script)
    string(SHA256 hex "${CMAKE_MATCH_1}")
    admit_by_hash(script-src ${hex})
endif()
file(WRITE ${OUTPUT} "${page}")
