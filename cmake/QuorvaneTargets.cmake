# Helpers that keep the build files short: each library takes every source of
# its folders, each test folder becomes one QtTest executable.

set(QUORVANE_WARNINGS -Wall -Wextra -Wno-unused-parameter)
set(QUORVANE_TEST_CODE_OPTIMISATION -O0 CACHE STRING "Optimisation of the tests' own code (the libraries they test keep the build type's)")

# Layers from the bottom up. A library of a layer sees (can include) only the
# folders of its own layer and of the layers below it: its include root is a
# folder of the build tree holding links to exactly those source folders, so an
# include of a higher layer is a build error ("No such file or directory").
set(QUORVANE_LAYERS config platform net core gui charts reports dialogs app)
set(QUORVANE_LAYER_FOLDERS_config config)
set(QUORVANE_LAYER_FOLDERS_platform platform)
set(QUORVANE_LAYER_FOLDERS_net net)
set(QUORVANE_LAYER_FOLDERS_core core)
set(QUORVANE_LAYER_FOLDERS_gui gui style)
set(QUORVANE_LAYER_FOLDERS_charts charts)
set(QUORVANE_LAYER_FOLDERS_reports reports)
set(QUORVANE_LAYER_FOLDERS_dialogs dialogs)
set(QUORVANE_LAYER_FOLDERS_app app)

# The layers above the core change stored data only through the core (the
# profile session and the services beside it): there a call of one of the
# store's writing methods (marked QUORVANE_STORE_WRITE in core/store/SqlDb.h)
# is a build error, "changes of stored data go through the session".
set(QUORVANE_LAYERS_ABOVE_CORE gui charts reports dialogs app)

# quorvane_above_core(<target>)
function(quorvane_above_core target)
    target_compile_definitions(${target} PRIVATE QUORVANE_ABOVE_CORE)
    target_compile_options(${target} PRIVATE -Werror=deprecated-declarations)
endfunction()

# quorvane_include_root(<out-var> <root-name> <folder>...)
# Makes build/include-roots/<root-name> with a link to each source folder.
function(quorvane_include_root out root_name)
    set(root "${PROJECT_BINARY_DIR}/include-roots/${root_name}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The folders a library of <layer> may include.
function(quorvane_visible_folders out layer)
    set(folders "")
    foreach(candidate IN LISTS QUORVANE_LAYERS)
        list(APPEND folders ${QUORVANE_LAYER_FOLDERS_${candidate}})
        if(candidate STREQUAL layer)
            set(${out} ${folders} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "unknown layer ${layer}")
endfunction()

# quorvane_library(<name> LAYER <layer> DIRS <dir>... [RECURSE] [LIBS <lib>...]
#                  [EXCLUDE <file>...] [ALSO_SEES <folder>...])
# ALSO_SEES names folders outside the layers (tests, bench) the library may include.
function(quorvane_library name)
    cmake_parse_arguments(ARG "RECURSE" "LAYER" "DIRS;LIBS;EXCLUDE;ALSO_SEES" ${ARGN})
    if(NOT ARG_LAYER)
        message(FATAL_ERROR "quorvane_library(${name}): LAYER missing")
    endif()
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        set(patterns "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.ui")
        if(ARG_RECURSE)
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
        else()
            file(GLOB found CONFIGURE_DEPENDS ${patterns})
        endif()
        list(APPEND sources ${found})
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${ex}")
    endforeach()
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h|ui)$")
    quorvane_visible_folders(folders ${ARG_LAYER})
    quorvane_include_root(root ${name} ${folders} ${ARG_ALSO_SEES})
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${root}" "${PROJECT_BINARY_DIR}/generated")
        target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
        if(ARG_LAYER IN_LIST QUORVANE_LAYERS_ABOVE_CORE)
            quorvane_above_core(${name})
        endif()
    else()
        # Nothing to compile yet: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${root}" "${PROJECT_BINARY_DIR}/generated")
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
    set_property(TARGET ${name} PROPERTY QUORVANE_LAYER ${ARG_LAYER})
endfunction()

# quorvane_test(<name> SOURCES <file>... LIBS <lib>... [TIMEOUT <s>])
# Registers one QtTest executable with CTest, headless and isolated from the
# user's home and proxy settings.
function(quorvane_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;FUNCTIONS" ${ARGN})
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
    # The test code itself is compiled unoptimised: it drives the optimised
    # libraries, and it is most of what a test build compiles.
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS} ${QUORVANE_TEST_CODE_OPTIMISATION} -Winvalid-pch)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_testsupport Qt6::Test)
    # Qt's headers, parsed once for every test (tests/support/CMakeLists.txt).
    target_precompile_headers(${name} REUSE_FROM qv_testpch)
    # Not for the file of moc output that AUTOMOC adds, empty in a test whose
    # moc its source includes: loading the precompiled headers takes seconds,
    # compiling the empty file without them nothing.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_compile_definitions(${name} PRIVATE
        QUORVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    # A long test may be run as one entry per test function (<name>:<function>),
    # so that ctest runs its parts side by side.
    set(entries ${name})
    if(ARG_FUNCTIONS)
        set(entries "")
        foreach(function IN LISTS ARG_FUNCTIONS)
            add_test(NAME ${name}:${function} COMMAND ${name} ${function})
            list(APPEND entries ${name}:${function})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${entries} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        # The tests given long bounds are the long ones: ctest starts them
        # first, so that on a clean build none of them runs alone at the end.
        COST ${ARG_TIMEOUT}
        # QtTest's own limit of 5 minutes a function would end a slow run on
        # two busy cores before the test's bound: the test's bound is the one.
        ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${ARG_TIMEOUT}000;QT_QPA_PLATFORM=offscreen;http_proxy=;https_proxy=;HTTP_PROXY=;HTTPS_PROXY=;all_proxy=;no_proxy=")
endfunction()

# quorvane_test_in_private_temp(<name> <test> [ARGS <arg>...])
# Registers a second run of the test program <test> (with the QtTest arguments
# given, e.g. one function) in a temporary folder of its own that must be
# empty again afterwards: the test writes nothing into the shared one.
function(quorvane_test_in_private_temp name test)
    cmake_parse_arguments(ARG "" "" "ARGS" ${ARGN})
    if(NOT TARGET ${test})
        return()
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${test}>" "-DARGS=${ARG_ARGS}"
                "-DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp" -P "${PROJECT_SOURCE_DIR}/cmake/RunInPrivateTemp.cmake")
    get_test_property(${test} TIMEOUT timeout)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${timeout}000;QT_QPA_PLATFORM=offscreen;http_proxy=;https_proxy=;HTTP_PROXY=;HTTPS_PROXY=;all_proxy=;no_proxy=")
endfunction()

# quorvane_bench(<name> SOURCES <file>... LIBS <lib>...)
function(quorvane_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
