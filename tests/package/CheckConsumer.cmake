# Script run by ctest: install, then build and run the README's consumer two
# ways, each finding the library at run time through its run path alone.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
unset(ENV{LD_LIBRARY_PATH})

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Through the CMake package, with warnings as errors.
# A sanitized library needs its runtime linked into the program.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/app)
set(expected "TIMEOUT: gave up after 500 ms\n")
if(NOT last_output STREQUAL expected)
  message(FATAL_ERROR "consumer (CMake package) printed: ${last_output}")
endif()

# Through pkg-config, with the run path the README gives.
file(GLOB pcdir ${prefix}/lib*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs ReZididAzi)
string(STRIP "${last_output}" flags)
if(flags MATCHES "//")
  message(FATAL_ERROR "pkg-config paths are not clean: ${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(pkg-config --variable=libdir ReZididAzi)
string(STRIP "${last_output}" libdir)
separate_arguments(sanitize UNIX_COMMAND "${SANITIZE_FLAGS}")
run(${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror ${sanitize} ${CONSUMER_DIR}/main.cpp ${flags}
    -Wl,-rpath,${libdir} -o ${WORK_DIR}/app-pc)
run(${WORK_DIR}/app-pc)
if(NOT last_output STREQUAL expected)
  message(FATAL_ERROR "consumer (pkg-config) printed: ${last_output}")
endif()
