# Script run by ctest in the Windows build: install, check the package's
# Windows files, build the README's consumer against the installed CMake
# package with MinGW and run it under Wine beside the installed DLL.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(files bin/ReZididAzi.dll lib/libReZididAzi.dll.a include/ReZididAzi/ReZididAzi.h
          lib/cmake/ReZididAzi/ReZididAziConfig.cmake)
# With the build's own log4cxx.dll: the binding, log4cxx at the fixed place
# with the license texts of what it holds, and rztool, which then logs from
# the installed folder as it stands.
if(WITH_LOG4CXX)
  set(place bin/log4cxx/x64/Release)
  list(APPEND files bin/ReZididAziLog4cxx.dll ${place}/log4cxx.dll ${place}/LICENSE-log4cxx.txt
       ${place}/NOTICE-log4cxx.txt ${place}/LICENSE-apr.txt ${place}/NOTICE-apr.txt
       ${place}/LICENSE-apr-util.txt ${place}/NOTICE-apr-util.txt ${place}/COPYING-expat.txt
       ${place}/COPYING-mingw-w64-runtime.txt bin/rztool.exe)
endif()
foreach(file IN LISTS files)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
if(WITH_LOG4CXX)
  string(REPLACE "/" "\\" config "Z:${prefix}/share/ReZididAzi/sample.logcfg")
  string(REPLACE "/" "\\" logs "Z:${WORK_DIR}")
  run(${CMAKE_COMMAND} -E env QV_LOG_CONFIG=${config} RZ_LOG_DIR=${logs}
      ${emulator} ${prefix}/bin/rztool.exe log Installed INFO "from the installed folder")
  file(READ ${WORK_DIR}/ReZididAzi.log log)
  if(NOT log MATCHES "INFO  [^\n]*\\[Installed\\] from the installed folder")
    message(FATAL_ERROR "the installed rztool logged: ${log}")
  endif()
endif()

# The toolchain finds packages below the target's root only: the package's
# folder is named directly.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DReZididAzi_DIR=${prefix}/lib/cmake/ReZididAzi)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
# Windows finds a DLL in the program's own folder.
file(COPY ${prefix}/bin/ReZididAzi.dll DESTINATION ${WORK_DIR}/build)
file(GLOB program ${WORK_DIR}/build/*.exe)
list(LENGTH program programs)
if(NOT programs EQUAL 1)
  message(FATAL_ERROR "expected one consumer program, found: ${program}")
endif()
run(${emulator} ${program})
if(NOT last_output MATCHES "^TIMEOUT: gave up after 500 ms\r?\n$")
  message(FATAL_ERROR "the consumer printed: ${last_output}")
endif()
