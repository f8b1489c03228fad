# Included after log4cxx's project(): MinGW names DLLs lib<name>.dll, and the
# library imports exactly log4cxx.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")
