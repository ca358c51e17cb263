# Writes OUTPUT from the page PAGE with the style sheet STYLE inside it: the page's
# <link rel="stylesheet" href="NAME"> becomes a <style> element holding the sheet, and the sheet's
# SHA-256 joins the style-src of the page's Content-Security-Policy, which admits that one text and
# no other inline style. The first paint then waits for no request at all.
#   cmake -DPAGE=web/site/index.html -DSTYLE=web/site/drill.css -DOUTPUT=site/index.html
#         -P web/inline_style.cmake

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

get_filename_component(name ${STYLE} NAME)
file(READ ${PAGE} page)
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
file(WRITE ${OUTPUT} "${page}")
