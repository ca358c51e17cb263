# Writes OUTPUT from the page PAGE. Its line "<!-- message box -->" becomes the page's one message
# dialog, MESSAGE_BOX (toolkit.js shows every message in it), the same in every page. With STYLE,
# the page's <link rel="stylesheet" href="NAME"> becomes a <style> element holding that sheet, and
# the sheet's SHA-256 joins the style-src of the page's Content-Security-Policy, which admits that
# one text and no other inline style: the first paint then waits for no request at all.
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

file(READ ${PAGE} page)
file(READ ${MESSAGE_BOX} message_box)
set(marker "<!-- message box -->\n")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${marker}")
endif()
string(REPLACE "${marker}" "${message_box}" page "${page}")

if(STYLE)
    get_filename_component(name ${STYLE} NAME)
    file(READ ${STYLE} style)
    file(SHA256 ${STYLE} hex)
    sha256_base64(${hex} hash)
    set(link "<link rel=\"stylesheet\" href=\"${name}\">")
    set(policy "style-src 'self'")
    foreach(needed link policy)
        string(FIND "${page}" "${${needed}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${PAGE} has no ${${needed}}")
        endif()
    endforeach()
    string(REPLACE "${link}" "<style>${style}</style>" page "${page}")
    string(REPLACE "${policy}" "${policy} 'sha256-${hash}'" page "${page}")
endif()
file(WRITE ${OUTPUT} "${page}")
