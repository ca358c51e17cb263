# Project-wide build settings and the one helper that registers a test.

if(DRILL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own targets.
function(drill_target_defaults target)
    if(MSVC)
        # The sources are UTF-8; without /utf-8 the Japanese text is read in the system's code page.
        target_compile_options(${target} PRIVATE /W4 /utf-8)
        if(DRILL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(DRILL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The environment every test runs in: Qt's offscreen platform and a UTF-8 locale, so results do
# not depend on the machine's desktop, and Qt's hashes seeded with 0 rather than from the system's
# random source, so that what Qt keeps in them comes out in the same order on every run.
set(DRILL_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_HASH_SEED=0")
if(DRILL_SANITIZE)
    # Leaks of system libraries are suppressed by name in one file; any leak of the program fails.
    list(APPEND DRILL_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1")
endif()

# drill_register_test(NAME <name> COMMAND <command…> [ENVIRONMENT <VAR=value…>])
# Registers a test with CTest in the test environment, plus ENVIRONMENT.
function(drill_register_test)
    cmake_parse_arguments(ARG "" "NAME" "COMMAND;ENVIRONMENT" ${ARGN})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_COMMAND})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${DRILL_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}" TIMEOUT 300)
endfunction()

# drill_add_test(NAME <name> SOURCES <files…> LIBRARIES <targets…> [ENVIRONMENT <VAR=value…>])
# Builds a test executable and registers it as a test of the same name.
function(drill_add_test)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES})
    drill_target_defaults(${ARG_NAME})
    drill_register_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()
