#!/usr/bin/env bash
# The library's export list, kept in src/ReZididAzi.symbols in the manner of
# a Debian symbols file: one mangled name a line with the version that first
# exported it; a Windows build's (ReZididAzi.dll, whose names differ: 64-bit
# long is int there, and classes export their vtables) in
# src/ReZididAzi.windows.symbols.
#
#   scripts/update-symbols.sh BUILD_DIR          rewrites the list from the build
#   scripts/update-symbols.sh --check BUILD_DIR  exits 1 and shows the difference
#                                                when the build exports otherwise
#
# Run the first after adding, renaming or removing an exported class, member
# or function; a symbol new to the list takes the build's project version.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--check] BUILD_DIR" >&2; exit 2; }
build=$1
if [ -e "$build/bin/ReZididAzi.dll" ]; then
  soname=ReZididAzi.dll
  library=$build/bin/$soname
  list=$here/src/ReZididAzi.windows.symbols
else
  soname=libReZididAzi.so.1
  library=$build/lib/$soname
  list=$here/src/ReZididAzi.symbols
fi
[ -e "$library" ] || { echo "no library at $library (build first)" >&2; exit 2; }

# The names the built library exports, sorted.
exported() {
  if [ "$soname" = ReZididAzi.dll ]; then
    x86_64-w64-mingw32-objdump -p "$library" |
      sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | LC_ALL=C sort -u
  else
    nm -D --defined-only "$library" | awk '{ print $NF }' | LC_ALL=C sort -u
  fi
}

# The names the list holds, sorted.
listed() {
  [ -e "$list" ] || return 0
  grep '^ ' "$list" | sed 's/^ //; s/@Base .*//' | LC_ALL=C sort -u
}

if [ $check -eq 1 ]; then
  if ! difference=$(diff <(listed) <(exported)); then
    echo "the library's exports differ from ${list#"$here"/}"
    echo "(< only in the list: removed; > only in the library: added):"
    echo "$difference"
    echo "if the change is meant, run: scripts/update-symbols.sh $build"
    exit 1
  fi
  echo "exports match ${list#"$here"/} ($(exported | wc -l) symbols)"
  exit 0
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 2; }
previous=$(mktemp)
trap 'rm -f "$previous"' EXIT
if [ -e "$list" ]; then grep "^ " "$list" >"$previous" || true; fi
{
  echo "# The exported symbols of $soname. Regenerate: scripts/update-symbols.sh BUILD_DIR"
  echo "$soname librezididazi1 #MINVER#"
  exported | awk -v version="$version" '
    FILENAME == ARGV[1] { sub(/^ /, ""); split($0, part, "@Base "); known[part[1]] = part[2]; next }
    { print " " $0 "@Base " ($0 in known ? known[$0] : version) }' "$previous" -
} >"$list"
echo "wrote $list ($(exported | wc -l) symbols)"
