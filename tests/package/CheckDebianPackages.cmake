# Script run by ctest: builds the Debian packages as the README says (a
# build for the prefix /usr, then cpack), checks their names, fields and
# contents, unpacks them into a temporary root with dpkg-deb -x and builds
# and runs the README's consumer against that root. The packaging build
# folder is kept between runs, so that a second run only relinks.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)
unset(ENV{LD_LIBRARY_PATH})
set(build ${WORK_DIR}/build)
set(root ${WORK_DIR}/root)
file(GLOB _rz_old_packages ${build}/*.deb)
file(REMOVE_RECURSE ${root} ${WORK_DIR}/consumer ${_rz_old_packages})

# No build type, as the README has none (-U forgets one that an earlier run
# of this folder kept): the packages must still be optimised.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -UCMAKE_BUILD_TYPE
    -DCMAKE_INSTALL_PREFIX=/usr -DREZIDIDAZI_TESTS=OFF -DREZIDIDAZI_BENCH=OFF
    -DCMAKE_CXX_COMPILER=${CXX})
file(STRINGS ${build}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES "=RelWithDebInfo$")
  message(FATAL_ERROR "the packages' build is not optimised: ${build_type}")
endif()
run(${CMAKE_COMMAND} --build ${build})
execute_process(COMMAND cpack -G DEB WORKING_DIRECTORY ${build} RESULT_VARIABLE code
  OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()

# Names by Debian's rules: the library package after its soname, the
# development package without the number; name_version-release_arch.deb.
set(runtime librezididazi1)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb_version ${VERSION}-1)
function(check_field package field expected)
  run(dpkg-deb -f ${build}/${package}_${deb_version}_${arch}.deb ${field})
  if(NOT last_output MATCHES "${expected}")
    message(FATAL_ERROR "${package}: ${field} is \"${last_output}\", expected ${expected}")
  endif()
endfunction()
check_field(${runtime} Section "^libs\n$")
check_field(${runtime} Depends "liblog4cxx15")
check_field(librezididazi-dev Section "^libdevel\n$")
check_field(librezididazi-dev Depends "^${runtime} \\(= ${deb_version}\\)\n$")
# rztool needs the library of the same build and the C++ runtime it links.
check_field(rezididazi-tools Depends "^${runtime} \\(= ${deb_version}\\), .*libstdc\\+\\+6")

# Each file in the package it belongs to, and in no other.
function(check_contents package)
  set(deb ${build}/${package}_${deb_version}_${arch}.deb)
  run(dpkg-deb -c ${deb})
  set(listing "${last_output}")
  cmake_parse_arguments(ARG "" "" "HAS;LACKS" ${ARGN})
  foreach(pattern IN LISTS ARG_HAS)
    if(NOT listing MATCHES "${pattern}")
      message(FATAL_ERROR "${package} has no ${pattern}:\n${listing}")
    endif()
  endforeach()
  foreach(pattern IN LISTS ARG_LACKS)
    if(listing MATCHES "${pattern}")
      message(FATAL_ERROR "${package} holds ${pattern}:\n${listing}")
    endif()
  endforeach()
  run(dpkg-deb -x ${deb} ${root})
endfunction()
set(libdir "usr/lib/[^ ]*")
check_contents(${runtime}
  HAS "${libdir}/libReZididAzi\\.so\\.1 -> " "${libdir}/libReZididAzi\\.so\\.${VERSION}\n"
      "${libdir}/libReZididAziLog4cxx\\.so\n"
      "${libdir}/log4cxx/x64/Release/liblog4cxx\\.so -> /usr/lib/[^ ]*liblog4cxx\\.so"
  LACKS "include/" "libReZididAzi\\.so -> " "cmake/" "pkgconfig/" "bin/")
check_contents(librezididazi-dev
  HAS "usr/include/ReZididAzi/ReZididAzi\\.h\n" "usr/include/ReZididAzi/LogMacros\\.h\n"
      "${libdir}/libReZididAzi\\.so -> libReZididAzi\\.so\\.1\n"
      "${libdir}/cmake/ReZididAzi/ReZididAziConfig\\.cmake\n" "${libdir}/pkgconfig/ReZididAzi\\.pc\n"
  LACKS "libReZididAzi\\.so\\.1\\.")
check_contents(rezididazi-tools HAS "usr/bin/rztool\n" "usr/share/ReZididAzi/sample\\.logcfg\n"
  LACKS "include/" "\\.so")

# The README's consumer, built against the unpacked root.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${root}/usr -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/app)
if(NOT last_output STREQUAL "TIMEOUT: gave up after 500 ms\n")
  message(FATAL_ERROR "the consumer printed: ${last_output}")
endif()
# The packaged rztool finds the packaged library beside it, with the
# project's version.
run(${root}/usr/bin/rztool --version)
if(NOT last_output STREQUAL "ReZididAzi ${VERSION}\n")
  message(FATAL_ERROR "the packaged rztool says: ${last_output}")
endif()
