# log4cxx on Windows: no build of it comes with the system, so the project
# builds one (scripts/windows-log4cxx.sh, cached under ~/.cache/rezididazi)
# unless one for the target is given as its CMake package:
#   -Dlog4cxx_DIR=<folder of log4cxxConfig.cmake>
# With REZIDIDAZI_BUILD_LOG4CXX=OFF and none given the library builds and
# runs with logging off, and the binding DLL is not built.
option(REZIDIDAZI_BUILD_LOG4CXX "Build log4cxx.dll from Debian's sources when none is given" ON)
# A log4cxx_DIR that this configure set itself earlier is looked up again.
if(REZIDIDAZI_BUILD_LOG4CXX AND
   (NOT log4cxx_DIR OR log4cxx_DIR STREQUAL "${REZIDIDAZI_BUILT_LOG4CXX_DIR}"))
  message(STATUS "log4cxx for the target: scripts/windows-log4cxx.sh")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-log4cxx.sh
    OUTPUT_VARIABLE _rz_log4cxx_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _rz_log4cxx_status)
  if(NOT _rz_log4cxx_status EQUAL 0)
    message(FATAL_ERROR "scripts/windows-log4cxx.sh failed (${_rz_log4cxx_status}); "
      "-DREZIDIDAZI_BUILD_LOG4CXX=OFF builds without logging")
  endif()
  # The cache entry is keyed by what it is made of, so its folder changes
  # with the script or the toolchain: looked up again at every configure.
  set(log4cxx_DIR ${_rz_log4cxx_prefix}/lib/cmake/log4cxx CACHE PATH "log4cxx's CMake package" FORCE)
  set(REZIDIDAZI_BUILT_LOG4CXX_DIR ${log4cxx_DIR} CACHE INTERNAL "")
  set(_rz_log4cxx_licenses ${_rz_log4cxx_prefix}/licenses)
endif()
find_package(log4cxx CONFIG QUIET)
if(NOT log4cxx_FOUND)
  message(STATUS "log4cxx for the target: not given; the binding DLL is not built")
  return()
endif()
get_target_property(_rz_log4cxx_configs log4cxx IMPORTED_CONFIGURATIONS)
list(GET _rz_log4cxx_configs 0 _rz_log4cxx_config)
get_target_property(REZIDIDAZI_LOG4CXX_FILE log4cxx IMPORTED_LOCATION_${_rz_log4cxx_config})
set_property(GLOBAL PROPERTY REZIDIDAZI_LOG4CXX_FILE ${REZIDIDAZI_LOG4CXX_FILE})
message(STATUS "log4cxx for the fixed place: ${REZIDIDAZI_LOG4CXX_FILE}")

# The binding DLL beside the library; it imports log4cxx.dll by name, which
# the loader matches against the copy already loaded from the fixed place.
rz_add_binding_module()
set_target_properties(rz_log4cxx_binding PROPERTIES
  OUTPUT_NAME ReZididAziLog4cxx PREFIX "" SUFFIX .dll
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# The fixed place in the build tree: <bin>\log4cxx\x64\Release\log4cxx.dll.
set(_rz_place ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/log4cxx/x64/Release)
add_custom_target(rz_log4cxx_place
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_rz_place}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REZIDIDAZI_LOG4CXX_FILE} ${_rz_place}/log4cxx.dll
  VERBATIM)
add_dependencies(ReZididAzi rz_log4cxx_binding rz_log4cxx_place)

install(TARGETS rz_log4cxx_binding LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${REZIDIDAZI_LOG4CXX_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR}/log4cxx/x64/Release
  RENAME log4cxx.dll)
# The license texts of what log4cxx.dll holds (log4cxx, APR, APR-util, expat,
# the MinGW-w64 runtime), beside it.
if(_rz_log4cxx_licenses)
  install(DIRECTORY ${_rz_log4cxx_licenses}/ DESTINATION ${CMAKE_INSTALL_BINDIR}/log4cxx/x64/Release)
endif()
