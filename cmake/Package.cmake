# Install: headers, the library, the CMake package and the pkg-config file,
# in three components: "runtime" (what a program needs to run), "dev" (what
# building against the library needs) and "tools" (rztool).
include(CMakePackageConfigHelpers)

install(TARGETS ReZididAzi EXPORT ReZididAziTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY include/ReZididAzi DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

set(REZIDIDAZI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ReZididAzi)
install(EXPORT ReZididAziTargets NAMESPACE ReZididAzi:: DESTINATION ${REZIDIDAZI_CMAKE_DIR}
  COMPONENT dev)
configure_package_config_file(cmake/ReZididAziConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ReZididAziConfig.cmake INSTALL_DESTINATION ${REZIDIDAZI_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ReZididAziConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ReZididAziConfig.cmake
              ${PROJECT_BINARY_DIR}/ReZididAziConfigVersion.cmake
        DESTINATION ${REZIDIDAZI_CMAKE_DIR} COMPONENT dev)

# The .pc file is written at install time, when the real prefix is known.
install(CODE "
  set(PC_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/ReZididAzi.pc.in\")
  set(PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WritePkgConfig.cmake\")
" COMPONENT dev)

include(cmake/CPackSettings.cmake)
