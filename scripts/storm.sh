#!/usr/bin/env bash
# Storms of killed holders on named objects; each prints its figures and the
# script exits non-zero when a check failed.
#
#   scripts/storm.sh [CYCLES [CONTENDERS]]   a named Mutex and a named Semaphore,
#                                            CYCLES kills each (1000 unless given),
#                                            SIGKILL, in the plain build
#   scripts/storm.sh windows [CYCLES]        a named Mutex in the Windows build
#                                            under Wine, TerminateProcess
#                                            (200 unless given)
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
rz_ensure_packages || exit 1

# The Windows build's storm, under a wineserver of the build's own prefix
# that persists for the run and is stopped afterwards.
windows_storm() {
  local cycles=$1
  rz_configure build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64Toolchain.cmake || return 1
  cmake --build build/windows -j 6 --target mutex_process_tests mutex_scenario >/dev/null || return 1
  rz_start_wine "$PWD/build/windows/wine" || return 1
  trap '"$rz_wine_bin/wineserver" -k' EXIT
  RZ_STORM_CYCLES=$cycles "$rz_wine_bin/wine64" build/windows/bin/mutex_process_tests.exe \
    --gtest_filter='MutexStorm.*'
}

if [ "${1:-}" = windows ]; then
  windows_storm "${2:-200}"
  exit
fi
cycles=${1:-1000}
contenders=${2:-3}
rz_configure build/plain >/dev/null || exit 1
cmake --build build/plain -j 6 --target named_storm >/dev/null || exit 1
failed=0
for kind in mutex semaphore; do
  build/plain/bin/named_storm "$kind" "$cycles" "$contenders" || failed=1
done
exit $failed
