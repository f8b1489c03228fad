#!/usr/bin/env bash
# The storm of killed holders on a named Mutex and a named Semaphore, CYCLES
# kills each (1000 unless given), in the plain build; prints each storm's
# figures and exits non-zero when a check failed.
#
#   scripts/storm.sh [CYCLES [CONTENDERS]]
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
rz_ensure_packages || exit 1
cycles=${1:-1000}
contenders=${2:-3}
rz_configure build/plain >/dev/null || exit 1
cmake --build build/plain -j 6 --target named_storm >/dev/null || exit 1
failed=0
for kind in mutex semaphore; do
  build/plain/bin/named_storm "$kind" "$cycles" "$contenders" || failed=1
done
exit $failed
