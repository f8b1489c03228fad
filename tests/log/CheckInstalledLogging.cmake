# Script run by ctest: installs into a temporary prefix, checks the log4cxx
# place, builds a program against the installed library and has it log
# through a configuration file.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(place ${prefix}/${LIBDIR}/log4cxx/x64/Release/liblog4cxx.so)
if(NOT IS_SYMLINK ${place} OR NOT EXISTS ${place})
  message(FATAL_ERROR "no link to log4cxx at ${place}")
endif()
if(NOT EXISTS ${prefix}/${LIBDIR}/libReZididAziLog4cxx.so)
  message(FATAL_ERROR "no binding module beside the installed library")
endif()

separate_arguments(flags UNIX_COMMAND "${SANITIZE_FLAGS}")
run(${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror ${flags} ${SOURCE}
    -I${prefix}/include -L${prefix}/${LIBDIR} -lReZididAzi -Wl,-rpath,${prefix}/${LIBDIR}
    -o ${WORK_DIR}/installed)

file(WRITE ${WORK_DIR}/installed.logcfg
  "log4j.rootLogger=INFO, F\n"
  "log4j.appender.F=org.apache.log4j.FileAppender\n"
  "log4j.appender.F.File=${WORK_DIR}/installed.log\n"
  "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
  "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n\n")
set(ENV{QV_LOG_CONFIG} ${WORK_DIR}/installed.logcfg)
run(${WORK_DIR}/installed)
file(READ ${WORK_DIR}/installed.log log)
if(NOT log MATCHES "SystemInfo\\|INFO\\|[^\n]* processors \n" OR
   NOT log MATCHES "Installed\\|INFO\\|from the installed library\n")
  message(FATAL_ERROR "unexpected log:\n${log}")
endif()
