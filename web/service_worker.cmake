# Writes the site's service worker, SITE/sw.js, from TEMPLATE: every other file of SITE with its
# SHA-256, and the site's version, a hash of them all and of the worker itself.
#   cmake -DSITE=folder -DTEMPLATE=web/sw.js.in -P web/service_worker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
file(SHA256 ${TEMPLATE} everything)
set(entries)
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} sha256)
    string(APPEND everything " ${file} ${sha256}")
    list(APPEND entries "  [\"${file}\", \"${sha256}\"],")
endforeach()
string(SHA256 version "${everything}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
list(JOIN entries "\n" SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
