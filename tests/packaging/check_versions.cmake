# Every file that tells the program's version by hand tells the version of the build: the latest
# entry of the Debian changelog, the manual page's title line and the metainfo's latest release.
# A version raised in one place only would ship a package that contradicts itself.
#   cmake -DVERSION=<version> -DPACKAGING=<packaging folder> -DAPP_ID=<id> -P check_versions.cmake

foreach(argument IN ITEMS VERSION PACKAGING APP_ID)
    if(NOT ${argument})
        message(FATAL_ERROR "check_versions.cmake needs -D${argument}=…")
    endif()
endforeach()

# Each file with the first line of it that tells a version and how the version is read from that line.
set(checks
    "debian/changelog|^be-verb-drill \\(|^be-verb-drill \\(([^)]*)\\).*"
    "linux/be-verb-drill.1|^\\.TH |^\\.TH .* \"be-verb-drill ([^\"]*)\".*"
    "linux/${APP_ID}.metainfo.xml|<release |.*<release version=\"([^\"]*)\".*")
set(faults "")
foreach(check IN LISTS checks)
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 file)
    list(GET check 1 line_pattern)
    list(GET check 2 version_pattern)
    file(STRINGS "${PACKAGING}/${file}" lines REGEX "${line_pattern}")
    if(NOT lines)
        list(APPEND faults "packaging/${file} tells no version")
        continue()
    endif()
    list(GET lines 0 line)
    string(REGEX REPLACE "${version_pattern}" "\\1" found "${line}")
    if(NOT found STREQUAL VERSION)
        list(APPEND faults "packaging/${file} says version \"${found}\"")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "The build is version ${VERSION}, but:\n  ${faults}")
endif()
message(STATUS "The changelog, the manual page and the metainfo all say version ${VERSION}")
