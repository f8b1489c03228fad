#!/usr/bin/env bash
# The sources of the Windows build's log4cxx.dll, cached: a cached file that
# is damaged is fetched again rather than failing every later build. A
# private cache holds copies of the machine's cached sources, each case
# damaged; apt-get is stood in for by one that serves those copies.
#
#   CheckLog4cxxSources.sh SCRIPT WORK_DIR
set -euo pipefail
script=$1 work=$2
# The configure has filled the machine's cache: this costs nothing.
mirror=$("$script" --sources)

rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
# "update" does nothing; "source --download-only NAME=VERSION..." copies
# NAME_* from $RZ_MIRROR into the current folder.
for word in "$@"; do [ "$word" = update ] && exit 0; done
names=false
for word in "$@"; do
  if $names; then cp "$RZ_MIRROR/${word%%=*}"_* .; fi
  [ "$word" = --download-only ] && names=true
done
exit 0
STUB
chmod +x "$work/bin/apt-get"

# name|damage: a file that a .dsc names with a byte changed, and the pinned
# tarball cut short.
cases=(
  "apr_1.7.2.orig.tar.bz2|byte"
  "log4cxx_1.5.0.orig.tar.gz|short"
)
failed=0
for entry in "${cases[@]}"; do
  file=${entry%%|*} damage=${entry##*|}
  cache=$work/cache-$damage
  mkdir -p "$cache/rezididazi/sources"
  cp "$mirror"/* "$cache/rezididazi/sources/"
  target=$cache/rezididazi/sources/$file
  case "$damage" in
  byte) printf 'X' | dd of="$target" bs=1 seek=1000 conv=notrunc status=none ;;
  short) truncate -s 1000 "$target" ;;
  esac
  if ! RZ_MIRROR=$mirror PATH=$work/bin:$PATH XDG_CACHE_HOME=$cache "$script" --sources \
    >"$work/$damage.out" 2>&1; then
    echo "$file ($damage): the script failed:"
    cat "$work/$damage.out"
    failed=1
  elif ! cmp -s "$target" "$mirror/$file"; then
    echo "$file ($damage): not fetched again"
    failed=1
  fi
done
exit $failed
