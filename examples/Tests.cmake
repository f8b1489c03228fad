# Each example runs as a user would run it and prints what expected/NAME.txt
# says, line by line, so that the guide in the README cannot rot. Included by
# tests/ with the examples built.
set(_rz_examples_dir ${PROJECT_SOURCE_DIR}/examples)
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _rz_example_emulator)
# Windows programs under Wine read Windows paths: the root of the Linux tree
# is drive Z:.
if(WIN32)
  set(_rz_example_root "Z:")
else()
  set(_rz_example_root "")
endif()

# rz_example_test(NAME [LABELS labels...] [ENVIRONMENT vars...] [ARGS args...])
function(rz_example_test name)
  cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT;ARGS" ${ARGN})
  add_test(NAME example.${name}
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=$<TARGET_FILE:example_${name}>
      "-DARGS=${ARG_ARGS}"
      "-DEMULATOR=${_rz_example_emulator}"
      -DEXPECTED=${_rz_examples_dir}/expected/${name}.txt
      -P ${_rz_examples_dir}/CheckExample.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/examples)
  set_tests_properties(example.${name} PROPERTIES LABELS "example;${ARG_LABELS}")
  if(ARG_ENVIRONMENT)
    set_tests_properties(example.${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

rz_example_test(logging
  ENVIRONMENT "QV_LOG_CONFIG=${_rz_example_root}${_rz_examples_dir}/logging.logcfg")
rz_example_test(named_mutex)
rz_example_test(event_semaphore LABELS concurrency)
rz_example_test(thread LABELS concurrency)
rz_example_test(timer LABELS concurrency)
rz_example_test(files)
# A file of known digest, in the folder the test runs in.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/examples/quick.txt "The quick brown fox jumps over the lazy dog")
rz_example_test(md5 ARGS quick.txt)
rz_example_test(blowfish)
rz_example_test(lfsr)

get_property(_rz_example_names GLOBAL PROPERTY REZIDIDAZI_EXAMPLE_NAMES)
add_test(NAME example.ReadmeWalksThroughEach
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md
    "-DEXAMPLES=${_rz_example_names}" -P ${_rz_examples_dir}/CheckReadme.cmake)
set_tests_properties(example.ReadmeWalksThroughEach PROPERTIES LABELS example)
