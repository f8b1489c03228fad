# Script run by ctest in the Windows build: makes the Windows archive with
# cpack, checks what it holds, unpacks it with unzip and builds the README's
# consumer against it with MinGW, finding the package through
# CMAKE_PREFIX_PATH as users first try; then runs the consumer and the
# archive's rztool under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root})

run(cpack -G ZIP -B ${WORK_DIR}/out --config ${BUILD_DIR}/CPackConfig.cmake)
set(zip ${WORK_DIR}/out/ReZididAzi-${VERSION}-win64.zip)
if(NOT EXISTS ${zip})
  file(GLOB made ${WORK_DIR}/out/*)
  message(FATAL_ERROR "no ${zip}; cpack made: ${made}")
endif()
run(unzip -q ${zip} -d ${root})

set(expected bin/ReZididAzi.dll bin/rztool.exe lib/libReZididAzi.dll.a
    include/ReZididAzi/ReZididAzi.h include/ReZididAzi/LogMacros.h
    lib/cmake/ReZididAzi/ReZididAziConfig.cmake)
# The binding and log4cxx exist only in a build that was given log4cxx.
if(HAS_LOG4CXX)
  list(APPEND expected bin/ReZididAziLog4cxx.dll bin/log4cxx/x64/Release/log4cxx.dll)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the archive has no ${file}")
  endif()
endforeach()
# log4cxx's license texts travel with log4cxx.dll.
if(HAS_LOG4CXX)
  file(GLOB_RECURSE licenses ${root}/*LICENSE* ${root}/*NOTICE* ${root}/*COPYING*)
  if(NOT licenses)
    message(FATAL_ERROR "the archive holds log4cxx.dll but no license file")
  endif()
endif()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_PREFIX_PATH=${root})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(COPY ${root}/bin/ReZididAzi.dll DESTINATION ${WORK_DIR}/build)
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
run(${emulator} ${WORK_DIR}/build/app.exe)
if(NOT last_output MATCHES "^TIMEOUT: gave up after 500 ms\r?\n$")
  message(FATAL_ERROR "the consumer printed: ${last_output}")
endif()
run(${emulator} ${root}/bin/rztool.exe --version)
if(NOT last_output MATCHES "^ReZididAzi ${VERSION}\r?\n$")
  message(FATAL_ERROR "the archive's rztool says: ${last_output}")
endif()
