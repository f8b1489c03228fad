# log4cxx on Linux: the system's own, found at configure time.
# log4cxx: its file through the soname link, which survives package updates.
find_package(log4cxx CONFIG REQUIRED)
get_target_property(_rz_log4cxx_configs log4cxx IMPORTED_CONFIGURATIONS)
list(GET _rz_log4cxx_configs 0 _rz_log4cxx_config)
get_target_property(_rz_log4cxx_location log4cxx IMPORTED_LOCATION_${_rz_log4cxx_config})
get_target_property(_rz_log4cxx_soname log4cxx IMPORTED_SONAME_${_rz_log4cxx_config})
get_filename_component(_rz_log4cxx_dir ${_rz_log4cxx_location} DIRECTORY)
if(_rz_log4cxx_soname AND EXISTS ${_rz_log4cxx_dir}/${_rz_log4cxx_soname})
  set(REZIDIDAZI_LOG4CXX_FILE ${_rz_log4cxx_dir}/${_rz_log4cxx_soname})
else()
  file(REAL_PATH ${_rz_log4cxx_location} REZIDIDAZI_LOG4CXX_FILE)
endif()
set_property(GLOBAL PROPERTY REZIDIDAZI_LOG4CXX_FILE ${REZIDIDAZI_LOG4CXX_FILE})
message(STATUS "log4cxx for the fixed place: ${REZIDIDAZI_LOG4CXX_FILE}")

# The binding module: the only code linked against log4cxx. Loaded by its
# path only, so it has no soname, no run path, and nothing links to it.
rz_add_binding_module()
set_target_properties(rz_log4cxx_binding PROPERTIES
  OUTPUT_NAME ReZididAziLog4cxx PREFIX lib SUFFIX .so
  SKIP_BUILD_RPATH ON INSTALL_RPATH "")

# The fixed place in the build tree: <lib>/log4cxx/x64/Release/liblog4cxx.so,
# a link to the system's log4cxx, so that programs run from the tree log.
set(_rz_place ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/log4cxx/x64/Release)
add_custom_target(rz_log4cxx_place
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_rz_place}
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${REZIDIDAZI_LOG4CXX_FILE} ${_rz_place}/liblog4cxx.so
  VERBATIM)
add_dependencies(ReZididAzi rz_log4cxx_binding rz_log4cxx_place)

# The same in the install tree, beside the installed library.
install(TARGETS rz_log4cxx_binding LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime)
install(CODE "
  set(_place \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/log4cxx/x64/Release\")
  file(MAKE_DIRECTORY \"\${_place}\")
  message(STATUS \"Installing: \${_place}/liblog4cxx.so -> ${REZIDIDAZI_LOG4CXX_FILE}\")
  file(CREATE_LINK \"${REZIDIDAZI_LOG4CXX_FILE}\" \"\${_place}/liblog4cxx.so\" SYMBOLIC)
" COMPONENT runtime)
