# Script run by ctest: install into a temporary prefix, move the prefix, and
# run the installed rztool doctor there with no loader search path.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(moved ${WORK_DIR}/moved)
unset(ENV{LD_LIBRARY_PATH})

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(RENAME ${prefix} ${moved})
file(MAKE_DIRECTORY ${WORK_DIR}/logs)
set(ENV{QV_LOG_CONFIG} ${moved}/share/ReZididAzi/sample.logcfg)
set(ENV{RZ_LOG_DIR} ${WORK_DIR}/logs)
run(${moved}/bin/rztool doctor)
if(NOT last_output MATCHES "library folder +${moved}/${LIBDIR}\n" OR
   NOT last_output MATCHES "\nlogging +on\n")
  message(FATAL_ERROR "unexpected doctor output:\n${last_output}")
endif()
