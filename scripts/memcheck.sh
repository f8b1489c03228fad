#!/usr/bin/env bash
# valgrind's memcheck over rztool's commands, as the demo runs them: each
# must end with no error and no leak (definitely, indirectly or possibly
# lost; what log4cxx keeps reachable until the process ends is not a leak).
#
#   scripts/memcheck.sh                 builds build/plain, runs every command
#   scripts/memcheck.sh RZTOOL          every command, with that rztool
#   scripts/memcheck.sh --short RZTOOL  three commands (./test.sh runs this)
#
# Prints one line per command and a summary; exits 1 when any is not clean.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
short=0
if [ "${1:-}" = "--short" ]; then
  short=1
  shift
fi
rztool=${1:-}
if [ -z "$rztool" ]; then
  cd "$here" || exit 1
  . scripts/deps.sh
  rz_build_plain rztool rz_log4cxx_binding || exit 1
  rztool=$here/build/plain/bin/rztool
fi

work=$(mktemp -d /tmp/rzmemcheck.XXXXXX)
trap 'rm -rf "$work"' EXIT
sample=$here/src/log/sample.logcfg
broken=$here/tools/rztool/broken.logcfg

commands=0
failed=0
# check NAME [VAR=VALUE...] -- ARGS...: one rztool command under memcheck.
check() {
  local name=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do
    env+=("$1")
    shift
  done
  shift
  local log=$work/$name.valgrind
  commands=$((commands + 1))
  env -u QV_LOG_CONFIG "${env[@]}" RZ_LOG_DIR="$work" valgrind --quiet --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --log-file="$log" \
    "$rztool" "$@" >/dev/null 2>&1
  local status=$?
  # --error-exitcode counts memcheck's errors and the leaks above; other
  # remarks of valgrind (a system call it does not know) are shown only.
  if [ "$status" -eq 99 ]; then
    failed=$((failed + 1))
    echo "memcheck: $name: NOT clean (rztool $*)"
    cat "$log"
  else
    echo "memcheck: $name: clean (exit $status)"
    [ -s "$log" ] && sed 's/^/  valgrind: /' "$log"
  fi
}

check result-masked -- result 0x10003
check log-info QV_LOG_CONFIG="$sample" -- log Demo INFO "camera 1 connected"
check threads -- threads 2
if [ "$short" -eq 0 ]; then
  check help -- --help
  check version -- --version
  check result-hex -- result 0x1E
  check result-leading-zero -- result 030
  check result-pending -- result 259
  check result-out-of-range -- result 4294967296
  check split-empty-token -- split "a,,b" ","
  check split-overlap -- split "aaa" "aa"
  check env HOME_DIR='C:\u' -- env '$(HOME_DIR)/x and ${HOME_DIR}'
  check os -- os $$
  check doctor-no-configuration -- doctor
  check doctor-sample QV_LOG_CONFIG="$sample" -- doctor
  check doctor-broken QV_LOG_CONFIG="$broken" -- doctor
  check log-warn QV_LOG_CONFIG="$sample" -- log Demo.Stream WARN "frame 42: 3 packets resent"
  check log-error QV_LOG_CONFIG="$sample" -- log Demo.Stream ERROR \
    "stream stopped: 100% of the buffers are full"
  check log-off -- log Demo INFO "logging off"
fi
echo "memcheck: $commands commands, $((commands - failed)) clean, $failed not clean"
[ "$failed" -eq 0 ]
