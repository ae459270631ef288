# Runs one test program with a temporary folder of its own (TMPDIR) and fails
# when the program fails or leaves anything behind in that folder: tests write
# only inside the temporary folders they make and remove themselves.
#   cmake -DPROGRAM=<file> -DFOLDER=<folder> [-DARGS=<arg;...>] -P RunInPrivateTemp.cmake
file(REMOVE_RECURSE "${FOLDER}" "${FOLDER}-runtime")
file(MAKE_DIRECTORY "${FOLDER}" "${FOLDER}-runtime")
# Qt puts its runtime folder under TMPDIR when none is set; it is not the test's.
file(CHMOD "${FOLDER}-runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{TMPDIR} "${FOLDER}")
set(ENV{XDG_RUNTIME_DIR} "${FOLDER}-runtime")

execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE result)

file(GLOB left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
file(REMOVE_RECURSE "${FOLDER}" "${FOLDER}-runtime")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
if(left)
    message(FATAL_ERROR "left behind in the shared temporary folder: ${left}")
endif()
