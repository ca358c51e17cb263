# The emscripten toolchain, wherever it is installed: an emsdk's (EMSDK), the one beside the emcc on
# PATH, or Debian's package.
set(_drill_emscripten_candidates)
if(DEFINED ENV{EMSDK})
    list(APPEND _drill_emscripten_candidates "$ENV{EMSDK}/upstream/emscripten")
endif()
find_program(_drill_emcc emcc NO_CACHE)
if(_drill_emcc)
    file(REAL_PATH "${_drill_emcc}" _drill_emcc)
    get_filename_component(_drill_emcc_dir "${_drill_emcc}" DIRECTORY)
    list(APPEND _drill_emscripten_candidates "${_drill_emcc_dir}")
endif()
list(APPEND _drill_emscripten_candidates /usr/share/emscripten)

foreach(_drill_root IN LISTS _drill_emscripten_candidates)
    set(_drill_toolchain "${_drill_root}/cmake/Modules/Platform/Emscripten.cmake")
    if(EXISTS "${_drill_toolchain}")
        include("${_drill_toolchain}")
        return()
    endif()
endforeach()
message(FATAL_ERROR "No emscripten toolchain found (looked in: ${_drill_emscripten_candidates}). "
    "Install Debian's package emscripten, or set EMSDK to an emsdk.")
