# Installs the build into a scratch folder, as the package installs it under /usr, and checks what a
# Linux desktop looks for there: the program on the path; the desktop entry in the menus' folder,
# starting that program and naming its icon; the icon in the hicolor theme, as SVG and as a 256×256
# PNG; the AppStream metainfo, naming the desktop entry and the program; the manual page, and the
# copyright and changelog in the documentation folder, as Debian asks of every package.
#   cmake -DBUILD_DIR=<build folder> -DSCRATCH=<folder> -DAPP_ID=<id> -DPROGRAM=<file name> -P check_install.cmake

foreach(argument IN ITEMS BUILD_DIR SCRATCH APP_ID PROGRAM)
    if(NOT ${argument})
        message(FATAL_ERROR "check_install.cmake needs -D${argument}=…")
    endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
set(ENV{DESTDIR} "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(usr "${SCRATCH}/usr")
set(program "${usr}/bin/${PROGRAM}")
set(desktop_entry "${usr}/share/applications/${APP_ID}.desktop")
set(svg_icon "${usr}/share/icons/hicolor/scalable/apps/${APP_ID}.svg")
set(png_icon "${usr}/share/icons/hicolor/256x256/apps/${APP_ID}.png")
set(metainfo "${usr}/share/metainfo/${APP_ID}.metainfo.xml")
set(manual "${usr}/share/man/man1/${PROGRAM}.1.gz")
set(docs "${usr}/share/doc/${PROGRAM}")

set(faults "")
foreach(file IN ITEMS "${program}" "${desktop_entry}" "${svg_icon}" "${png_icon}" "${metainfo}" "${manual}"
        "${docs}/copyright" "${docs}/changelog.gz")
    if(NOT EXISTS "${file}")
        file(RELATIVE_PATH missing "${SCRATCH}" "${file}")
        list(APPEND faults "not installed: /${missing}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "The install misses files a desktop needs:\n  ${faults}\nIt installed:\n${output}")
endif()

execute_process(COMMAND test -x "${program}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    list(APPEND faults "/usr/bin/${PROGRAM} is not executable")
endif()

# The desktop entry starts the installed program by its name on the path and shows the theme icon.
file(STRINGS "${desktop_entry}" exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
if(NOT exec STREQUAL PROGRAM)
    list(APPEND faults "the desktop entry starts \"${exec}\", not the installed ${PROGRAM}")
endif()
file(STRINGS "${desktop_entry}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT icon STREQUAL APP_ID)
    list(APPEND faults "the desktop entry shows \"${icon}\", not the installed icon ${APP_ID}")
endif()

# The PNG is a PNG of 256×256 pixels, the size of the folder it is in: the signature, then the
# IHDR chunk with width and height.
file(READ "${png_icon}" png_head LIMIT 24 HEX)
if(NOT png_head MATCHES "^89504e470d0a1a0a0000000d49484452")
    list(APPEND faults "the 256x256 icon is not a PNG")
elseif(NOT png_head MATCHES "0000010000000100$")
    string(SUBSTRING "${png_head}" 32 16 size)
    list(APPEND faults "the 256x256 icon is not 256×256 pixels (IHDR width and height: ${size})")
endif()
file(READ "${svg_icon}" svg)
if(NOT svg MATCHES "<svg[ \n]")
    list(APPEND faults "the scalable icon is not an SVG picture")
endif()

# The metainfo describes this application and leads a software centre to its desktop entry.
file(READ "${metainfo}" xml)
foreach(element IN ITEMS "<id>${APP_ID}</id>"
        "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" "<binary>${PROGRAM}</binary>")
    string(FIND "${xml}" "${element}" at)
    if(at EQUAL -1)
        list(APPEND faults "the metainfo lacks ${element}")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "The installed files do not fit together:\n  ${faults}")
endif()
message(STATUS "Installed where a desktop looks: ${PROGRAM}, its desktop entry, icons and metainfo; "
    "its manual page, copyright and changelog")
