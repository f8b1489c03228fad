# GoogleTest and GoogleMock built for the target from the sources that
# Debian's googletest package installs; they define the GTest:: names that
# find_package gives on the host.
set(REZIDIDAZI_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${REZIDIDAZI_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
