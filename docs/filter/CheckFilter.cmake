# Script run by ctest: the comment filter turns sample.h.txt (a header) into expected.h.txt.
execute_process(COMMAND ${PYTHON} ${FILTER} ${SAMPLE} OUTPUT_VARIABLE out RESULT_VARIABLE code)
file(READ ${EXPECTED} expected)
if(NOT code EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the filter (exit ${code}) gave:\n${out}")
endif()
