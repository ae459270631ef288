# Helpers that keep the build files short: each library takes every source of
# its folders, each test folder becomes one QtTest executable.

set(QUORVANE_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# quorvane_library(<name> DIRS <dir>... [LIBS <lib>...] [EXCLUDE <file>...])
function(quorvane_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
            "${PROJECT_SOURCE_DIR}/${dir}/*.h"
            "${PROJECT_SOURCE_DIR}/${dir}/*.ui")
        list(APPEND sources ${found})
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${ex}")
    endforeach()
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h|ui)$")
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
        target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    else()
        # Nothing to compile yet: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
endfunction()

# quorvane_test(<name> SOURCES <file>... LIBS <lib>... [TIMEOUT <s>])
# Registers one QtTest executable with CTest, headless and isolated from the
# user's home and proxy settings.
function(quorvane_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    foreach(source IN LISTS ARG_SOURCES)
        if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${source}" AND NOT EXISTS "${source}")
            message(WARNING "${name}: ${source} does not exist yet; the test is not built")
            return()
        endif()
    endforeach()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_testsupport Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        QUORVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;http_proxy=;https_proxy=;HTTP_PROXY=;HTTPS_PROXY=;all_proxy=;no_proxy=")
endfunction()

# quorvane_bench(<name> SOURCES <file>... LIBS <lib>...)
function(quorvane_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
