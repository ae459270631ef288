# Builds TARGET in BUILD_DIR and passes only when the compiler refuses its
# call of a writing method of the store.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built although it writes to the store above the core")
endif()
string(FIND "${output}" "changes of stored data go through the session" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
message(STATUS "the store's writing methods are out of reach, as they should be")
