# Script run by ctest: the README shows the consumer example's files exactly
# as the installed-consumer test builds them.
file(READ ${README} readme)
foreach(name CMakeLists.txt main.cpp)
  file(READ ${CONSUMER_DIR}/${name} text)
  string(FIND "${readme}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md does not show ${CONSUMER_DIR}/${name} as it stands")
  endif()
endforeach()
