# Sourced by test.sh and demo.sh: installs the Debian packages the build
# needs, running apt-get update only when something is missing.
REZIDIDAZI_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev liblog4cxx-dev libssl-dev python3
  # memcheck over rztool's commands (scripts/memcheck.sh)
  valgrind
  # The reference (Doxygen) and the packages: Debian's package tools, and
  # unzip to unpack the Windows archive.
  doxygen dpkg-dev unzip
  # The Windows build: MinGW-w64 with POSIX threads, GoogleTest's sources
  # for the target, and Wine to run the tests.
  g++-mingw-w64-x86-64-posix googletest wine wine64
  # log4cxx.dll for the Windows build from Debian's sources
  # (scripts/windows-log4cxx.sh): unpacking and patching them.
  dpkg-dev patch bzip2 xz-utils
  # The C interface's MSVC-ABI test: clang-cl (from clang), lld-link and
  # llvm-dlltool, which makes the DLL's MSVC import library.
  lld llvm
)

rz_ensure_packages() {
  local missing=()
  local package
  for package in "${REZIDIDAZI_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The fuzz build: the library with ASan + UBSan and libFuzzer's coverage,
# and the fuzz targets only.
rz_fuzz_options=(
  -DREZIDIDAZI_FUZZ=ON -DREZIDIDAZI_TESTS=OFF -DREZIDIDAZI_BENCH=OFF -DREZIDIDAZI_TOOLS=OFF
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
)

# rz_configure DIR [cmake options...]: configures a build folder once; later
# runs reuse it.
rz_configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# rz_build_plain [TARGETS...]: the packages, then build/plain configured and
# built (every target when none is named), with six jobs at the most.
rz_build_plain() {
  rz_ensure_packages || return 1
  rz_configure build/plain || return 1
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build/plain -j 6 "${targets[@]}" >/dev/null
}

rz_wine_bin=/usr/lib/wine

# rz_start_wine PREFIX: exports WINEPREFIX (and WINEDEBUG=-all) and starts a
# wineserver for that prefix that persists until `wineserver -k` of the same
# prefix, which the caller traps (a process then starts in about 50 ms
# instead of seconds). The prefix's services start here, away from the
# caller's output: started by a test, they would keep its output open and it
# would never end. A new prefix is laid out first, once.
rz_start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  "$rz_wine_bin/wineserver" -p || return 1
  local boot=()
  [ -f "$WINEPREFIX/system.reg" ] || boot=(--init)
  WINEDLLOVERRIDES="mscoree,mshtml=" "$rz_wine_bin/wine64" wineboot "${boot[@]}" >/dev/null 2>&1
  return 0
}
