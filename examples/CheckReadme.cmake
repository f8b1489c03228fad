# Script run by ctest: the README's "Using the library" walks through every
# example, so that a new one is not left out of the guide.
file(READ ${README} readme)
foreach(example IN LISTS EXAMPLES)
  string(FIND "${readme}" "examples/${example}.cpp" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md does not walk through examples/${example}.cpp")
  endif()
endforeach()
