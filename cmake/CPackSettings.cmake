# Packages, their version that of the project (the one place it is set):
#   Linux: cpack -G DEB, from a build configured with
#     -DCMAKE_INSTALL_PREFIX=/usr, gives Debian's library package pair,
#     librezididazi1 (the shared library, the log4cxx binding and the link
#     at the fixed place) and librezididazi-dev (headers, the .so link, the
#     CMake package and the .pc file), and rezididazi-tools (rztool and the
#     sample configuration);
#   Windows: cpack -G ZIP gives one archive of the whole install.
set(CPACK_PACKAGE_NAME ReZididAzi)
set(CPACK_PACKAGE_VENDOR "ReZididAzi")
set(CPACK_PACKAGE_CONTACT "ReZididAzi maintainers <maintainers@rezididazi.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "base utility library of a camera SDK: results, text, logging, locks, threads, files, data")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ReZididAzi-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime dev tools)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(_rz_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  # A library package is named after the soname and its major version.
  set(_rz_runtime_package librezididazi${PROJECT_VERSION_MAJOR})

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${_rz_runtime_package})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  # The binding module links log4cxx: dpkg-shlibdeps names its package.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # MD5 loads libcrypto.so.3 at run time only.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS libssl3)
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "The shared library, the log4cxx binding and the link to log4cxx at the library's fixed place.")

  set(CPACK_DEBIAN_DEV_PACKAGE_NAME librezididazi-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${_rz_runtime_package} (= ${_rz_deb_version})")
  set(CPACK_COMPONENT_DEV_DESCRIPTION
    "The headers, the CMake package and the pkg-config file for building against ReZididAzi.")

  set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME rezididazi-tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${_rz_runtime_package} (= ${_rz_deb_version})")
  # rztool links the C++ runtime too: dpkg-shlibdeps names those packages,
  # finding the library itself in the build tree.
  set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "rztool, the library's showcase and diagnosis tool (rztool doctor), and a sample log configuration.")
endif()
include(CPack)
