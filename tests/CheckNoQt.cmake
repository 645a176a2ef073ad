# Fails when the given binary depends on a Qt library.
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${BINARY}")
endif()
if(libraries MATCHES "libQt")
  message(FATAL_ERROR "${BINARY} links Qt:\n${libraries}")
endif()
message(STATUS "${BINARY} links no Qt library")
