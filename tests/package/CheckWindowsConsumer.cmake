# Script run by ctest in the Windows build: install, check the package's
# Windows files, build the README's consumer against the installed CMake
# package with MinGW and run it under Wine beside the installed DLL.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/ReZididAzi.dll lib/libReZididAzi.dll.a include/ReZididAzi/ReZididAzi.h
             lib/cmake/ReZididAzi/ReZididAziConfig.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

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
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
run(${emulator} ${program})
if(NOT last_output MATCHES "^TIMEOUT: gave up after 500 ms\r?\n$")
  message(FATAL_ERROR "the consumer printed: ${last_output}")
endif()
