# Builds TARGET in BUILD_DIR and passes only when the compiler reports HEADER
# as not found.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built although it includes ${HEADER} from a higher layer")
endif()
string(FIND "${output}" "${HEADER}: No such file or directory" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
message(STATUS "${HEADER} is out of reach, as it should be")
