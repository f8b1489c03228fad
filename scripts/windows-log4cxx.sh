#!/usr/bin/env bash
# Builds log4cxx.dll for 64-bit Windows from Debian's sources with the
# project's MinGW-w64 toolchain: one self-contained DLL with APR, APR-util,
# expat and the C++ runtime linked in, importing only system DLLs (a DLL
# loaded by its full path has its own dependencies searched beside the
# program, not beside it).
#
#   scripts/windows-log4cxx.sh            prints the folder of the result
#   scripts/windows-log4cxx.sh --sources  only fetches and checks the sources,
#                                         and prints their folder
#
# The result is cached under ${XDG_CACHE_HOME:-~/.cache}/rezididazi/, keyed
# by the sources' hashes, the toolchain and this script with its patches, so
# that a rerun costs nothing; several builds may ask at once (a lock, a
# private temporary folder, a rename into place). The folder holds
# bin/log4cxx.dll, the import library and headers with log4cxx's CMake
# package under lib/ and include/, and licenses/ with the license files of
# everything linked in. Everything the script prints but the folder goes to
# standard error. Sources come through apt with a private configuration
# below the cache folder, derived from the machine's own sources (which stay
# untouched). A cached source file that is not the pinned one (cut short, or
# damaged) is fetched again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
patches=$here/windows-log4cxx
toolchain=$project/cmake/MinGW64Toolchain.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/rezididazi
jobs=${REZIDIDAZI_LOG4CXX_JOBS:-$(nproc)}

# The sources, pinned: name, file, sha256. The .dsc files pin the rest of
# their packages (dpkg-source checks the files against them, and so does
# this script).
sources=(
  "apr=1.7.2-3+deb12u1 apr_1.7.2-3+deb12u1.dsc b1ed0103f7016e008e97f758a2fa2a796d1ac2ae880a7357a00ae2dddcb1a66b"
  "apr-util=1.6.3-1+deb12u1 apr-util_1.6.3-1+deb12u1.dsc 80ddd39ee305158055729b83c53e7030b63508cdb8fdfe5b0f4ebab947077866"
  "expat=2.5.0-1+deb12u2 expat_2.5.0-1+deb12u2.dsc 6fc87dbd01f49999ed368cfb37c08d35e41348dda2281d60642f3aa14cb77e32"
  # Debian unstable's: only its original tarball can be had, so it is
  # checked here and used as it stands.
  "log4cxx=1.5.0-1 log4cxx_1.5.0.orig.tar.gz aa23f47c3164aa2cf848c2258b4b4bc372e7964d4a3ed47c2b4a4a915c5dfa37"
)

say() { echo "windows-log4cxx: $*" >&2; }

sources_only=false
case "${1:-}" in
--sources) sources_only=true ;;
"") ;;
*)
  say "unknown option: $1 (only --sources)"
  exit 2
  ;;
esac

# The key: what the result is made of.
cache_key() {
  {
    printf '%s\n' "${sources[@]}"
    cat "$here/windows-log4cxx.sh" "$toolchain" "$patches"/*
    x86_64-w64-mingw32-gcc-posix --version
    x86_64-w64-mingw32-g++-posix --version
    x86_64-w64-mingw32-ld --version | head -1
    dpkg-query -W -f='${Package} ${Version}\n' mingw-w64-x86-64-dev 2>/dev/null || true
    cmake --version | head -1
  } | sha256sum | cut -c1-16
}

key=$(cache_key)
result=$cache/log4cxx-windows-$key
if ! $sources_only && [ -f "$result/bin/log4cxx.dll" ]; then
  echo "$result"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/log4cxx-windows.lock"
if ! flock -n 9; then
  say "another build is making it; waiting"
  flock 9
fi
# Another build may have filled it while this one waited.
if ! $sources_only && [ -f "$result/bin/log4cxx.dll" ]; then
  echo "$result"
  exit 0
fi

work=$(mktemp -d "$cache/log4cxx-windows-build.XXXXXX")
: >"$work/build.log"
finish() {
  local status=$?
  if [ $status -ne 0 ]; then
    say "failed; the end of its log:"
    tail -n 40 "$work/build.log" >&2 || true
  fi
  rm -rf "$work"
}
trap finish EXIT
started=$SECONDS

# ---- Sources ----

verified() {
  local file=$1 sum=$2
  [ -f "$file" ] && echo "$sum  $file" | sha256sum --quiet -c - >/dev/null 2>&1
}

# The machine's deb lines as deb-src lines, and the main archive once more
# for unstable, in a private list; apt's state for it lives in the cache.
write_apt_sources() {
  local apt=$1
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d"
  python3 - "$apt/sources.list" <<'EOF'
import glob, re, sys
entries = []  # (uri, suite, keyring)
for path in glob.glob('/etc/apt/sources.list') + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    for line in open(path, encoding='utf-8', errors='replace'):
        line = line.split('#', 1)[0].strip()
        m = re.match(r'deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)', line)
        if m:
            keyring = re.search(r'signed-by=(\S+?)[\s\]]', m.group(1) or '')
            entries.append((m.group(2), m.group(3), keyring.group(1) if keyring else ''))
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in re.split(r'\n\s*\n', open(path, encoding='utf-8', errors='replace').read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith('#') or ':' not in line:
                continue
            name, value = line.split(':', 1)
            fields[name.strip().lower()] = value.strip()
        if 'deb' not in fields.get('types', '').split() or fields.get('enabled', 'yes') == 'no':
            continue
        for uri in fields.get('uris', '').split():
            for suite in fields.get('suites', '').split():
                entries.append((uri, suite, fields.get('signed-by', '')))
lines = []
for uri, suite, keyring in entries:
    if suite in ('bookworm', 'bookworm-security'):
        lines.append((uri, suite, keyring))
    if suite == 'bookworm':
        lines.append((uri, 'sid', keyring))
if not any(s == 'sid' for _, s, _ in lines):
    sys.exit('no Debian 12 (bookworm) archive among the machine\'s apt sources')
keyring_default = '/usr/share/keyrings/debian-archive-keyring.gpg'
with open(sys.argv[1], 'w') as out:
    for uri, suite, keyring in lines:
        out.write('deb-src [signed-by=%s] %s %s main\n' % (keyring or keyring_default, uri, suite))
EOF
}

# The files a .dsc names, each as "sha256  name".
dsc_files() {
  awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f{print $1"  "$3}' "$1"
}

# Whether the pinned file and, for a .dsc, every file it names are there
# with their hashes; a file that is there but wrong is removed, so that apt
# fetches it again rather than each run failing on it.
complete() {
  local file=$1 sum=$2 line
  if ! verified "$file" "$sum"; then
    rm -f "$file"
    return 1
  fi
  [[ "$file" == *.dsc ]] || return 0
  local whole=0
  while read -r line; do
    local part=${line##* }
    if ! verified "$(dirname "$file")/$part" "${line%% *}"; then
      rm -f "$(dirname "$file")/$part"
      whole=1
    fi
  done < <(dsc_files "$file")
  return $whole
}

fetch_sources() {
  local downloads=$cache/sources
  mkdir -p "$downloads"
  local missing=()
  local entry name file sum
  for entry in "${sources[@]}"; do
    read -r name file sum <<<"$entry"
    complete "$downloads/$file" "$sum" || missing+=("$name")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local apt=$cache/apt
    write_apt_sources "$apt"
    local options=(
      -o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
      -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::Cache::archives=$apt/archives"
      -o "Dir::State::status=/dev/null" -o "Debug::NoLocking=1" -qq
    )
    # apt's download user cannot enter a cache below root's home.
    [ "$(id -u)" -ne 0 ] || options+=(-o "APT::Sandbox::User=root")
    say "fetching sources: ${missing[*]}"
    apt-get "${options[@]}" update >&2
    # log4cxx's .dsc cannot be had, so apt fails for it with the tarball
    # complete: the hashes below decide.
    (cd "$downloads" && apt-get "${options[@]}" source --download-only "${missing[@]}" >&2) || true
  fi
  for entry in "${sources[@]}"; do
    read -r name file sum <<<"$entry"
    if ! complete "$downloads/$file" "$sum"; then
      say "$name: could not be fetched whole (apt's messages above; no network?):" \
        "$file or a file it names is missing or not the pinned one"
      exit 1
    fi
  done
}

unpack() {
  local downloads=$cache/sources src=$work/src
  mkdir -p "$src"
  local entry name file sum
  for entry in "${sources[@]}"; do
    read -r name file sum <<<"$entry"
    case "$file" in
    *.dsc) (cd "$src" && dpkg-source --no-check -x "$downloads/$file" >/dev/null) ;;
    *.tar.gz) tar -xzf "$downloads/$file" -C "$src" ;;
    esac
  done
  patch -s -p0 -d "$src/apr-1.7.2" <"$patches/apr.patch"
  patch -s -p0 -d "$src/expat-2.5.0" <"$patches/expat.patch"
  patch -s -p0 -d "$src/apache-log4cxx-1.5.0" <"$patches/log4cxx.patch"
}

# ---- Build ----

# cmake_build NAME SOURCE [cmake options...]: configures and builds with the
# project's toolchain, the output in the work log.
cmake_build() {
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$work/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -Wno-dev "$@" >>"$work/build.log" 2>&1
}

build() {
  local src=$work/src stage=$work/stage
  mkdir -p "$stage/include" "$stage/lib" "$work/build/host"
  # The host's .pc files would otherwise leak into the cross configure.
  mkdir -p "$work/no-pkgconfig"
  export PKG_CONFIG_LIBDIR=$work/no-pkgconfig PKG_CONFIG_PATH=

  say "expat"
  cmake_build expat "$src/expat-2.5.0/expat" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
  cmake --build "$work/build/expat" -j "$jobs" >>"$work/build.log" 2>&1
  cmake --install "$work/build/expat" >>"$work/build.log" 2>&1

  # APR's static library only (its DLL's .rc pastes tokens that GNU windres
  # rejects). Its generic 64-bit atomics are not built on Windows, and the
  # builtins exist.
  say "apr"
  cc -O2 -o "$work/build/host/gen_test_char" "$src/apr-1.7.2/tools/gen_test_char.c"
  cmake_build apr "$src/apr-1.7.2" -DAPR_GEN_TEST_CHAR="$work/build/host/gen_test_char" \
    -DINSTALL_PDB=OFF -DCMAKE_C_FLAGS="-DCOM_NO_WINDOWS_H -DHAVE_ATOMIC_BUILTINS=1 -DHAVE_ATOMIC_BUILTINS64=1"
  cmake --build "$work/build/apr" -j "$jobs" --target apr-1 >>"$work/build.log" 2>&1
  cp "$src"/apr-1.7.2/include/*.h "$work/build/apr/apr.h" "$stage/include/"
  cp "$work/build/apr/libapr-1.a" "$stage/lib/"

  say "apr-util"
  cmake_build apr-util "$src/apr-util-1.6.3" -DAPR_INCLUDE_DIR="$stage/include" \
    -DAPR_LIBRARIES="$stage/lib/libapr-1.a" -DEXPAT_INCLUDE_DIR="$stage/include" \
    -DEXPAT_LIBRARY="$stage/lib/libexpat.a" -DAPU_HAVE_ODBC=OFF -DAPR_HAS_LDAP=OFF \
    -DINSTALL_PDB=OFF -DCMAKE_C_FLAGS="-DCOM_NO_WINDOWS_H"
  cmake --build "$work/build/apr-util" -j "$jobs" --target aprutil-1 >>"$work/build.log" 2>&1
  cp "$src"/apr-util-1.6.3/include/*.h "$work/build/apr-util"/*.h "$stage/include/"
  cp "$work/build/apr-util/libaprutil-1.a" "$stage/lib/"

  # log4cxx.dll: -static links the C++ runtime and winpthread in (the
  # toolchain's --whole-archive winpthread would bring winpthread's version
  # resource, which collides with log4cxx's own); -s strips it. Named
  # log4cxx.dll, without MinGW's lib prefix. The config programs of the
  # host's APR must not answer for the target.
  say "log4cxx"
  cmake_build log4cxx "$src/apache-log4cxx-1.5.0" -DCMAKE_INSTALL_PREFIX="$work/result" \
    -DCMAKE_PROJECT_INCLUDE="$patches/no-lib-prefix.cmake" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DLOG4CXX_INSTALL_PDB=OFF \
    -DLOG4CXX_ENABLE_ODBC=OFF -DLOG4CXX_ENABLE_ESMTP=OFF -DLOG4CXX_WITH_PKG_CONFIG=OFF \
    -DAPR_STATIC=ON -DAPU_STATIC=ON \
    -DAPR_CONFIG_EXECUTABLE=/nonexistent -DAPR_UTIL_CONFIG_EXECUTABLE=/nonexistent \
    -DAPR_INCLUDE_DIR="$stage/include" -DAPR_LIBRARIES="$stage/lib/libapr-1.a" \
    -DAPR_UTIL_INCLUDE_DIR="$stage/include" -DAPR_UTIL_LIBRARIES="$stage/lib/libaprutil-1.a" \
    -DEXPAT_INCLUDE_DIR="$stage/include" -DEXPAT_LIBRARY="$stage/lib/libexpat.a" \
    -DCMAKE_SHARED_LINKER_FLAGS="-static -s"
  cmake --build "$work/build/log4cxx" -j "$jobs" >>"$work/build.log" 2>&1
  cmake --install "$work/build/log4cxx" >>"$work/build.log" 2>&1
}

# The license texts of everything inside log4cxx.dll.
licenses() {
  local src=$work/src out=$work/result/licenses
  mkdir -p "$out"
  cp "$src/apache-log4cxx-1.5.0/LICENSE" "$out/LICENSE-log4cxx.txt"
  cp "$src/apache-log4cxx-1.5.0/NOTICE" "$out/NOTICE-log4cxx.txt"
  cp "$src/apr-1.7.2/LICENSE" "$out/LICENSE-apr.txt"
  cp "$src/apr-1.7.2/NOTICE" "$out/NOTICE-apr.txt"
  cp "$src/apr-util-1.6.3/LICENSE" "$out/LICENSE-apr-util.txt"
  cp "$src/apr-util-1.6.3/NOTICE" "$out/NOTICE-apr-util.txt"
  cp "$src/expat-2.5.0/expat/COPYING" "$out/COPYING-expat.txt"
  # winpthread, linked in, is part of the MinGW-w64 runtime.
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$out/COPYING-mingw-w64-runtime.txt"
}

# Only system DLLs: anything else would be searched beside the program.
check_imports() {
  local dll=$work/result/bin/log4cxx.dll imports
  imports=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  local name
  for name in $imports; do
    case "$name" in
    advapi32.dll | kernel32.dll | msvcrt.dll | mswsock.dll | rpcrt4.dll | shell32.dll | ws2_32.dll | user32.dll | ole32.dll) ;;
    *)
      say "log4cxx.dll imports $name, which is no system DLL"
      exit 1
      ;;
    esac
  done
}

fetch_sources
if $sources_only; then
  echo "$cache/sources"
  exit 0
fi
unpack
build
licenses
check_imports
printf '%s\n' "${sources[@]}" >"$work/result/SOURCES"
rm -rf "$result"
mv "$work/result" "$result"
say "built in $((SECONDS - started)) s: $result"
echo "$result"
