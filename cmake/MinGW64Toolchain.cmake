# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX-threads
# flavour, so that std::thread and std::mutex work). Programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_rz_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_rz_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_rz_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_rz_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_rz_triple})
# Prefixes named in CMAKE_PREFIX_PATH (an installed or unpacked ReZididAzi)
# are roots of the target too, so that their packages are found where they
# are rather than only below /usr/${_rz_triple}.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" _rz_env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${_rz_env_prefixes})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread are linked in, so that no MinGW DLL
# has to be found beside a program or the library.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# Tests and tools run through 64-bit Wine, in a prefix of the build's own
# (the project sets the emulator once it knows its build folder).
find_program(REZIDIDAZI_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
