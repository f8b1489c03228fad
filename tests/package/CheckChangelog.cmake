# Script run by ctest: the newest section of CHANGELOG.md names the
# project's version, so that a version bump cannot skip the changelog.
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ${VERSION}( |$)")
  message(FATAL_ERROR "CHANGELOG.md's newest section is \"${newest}\", the project is ${VERSION}")
endif()
