#!/usr/bin/env bash
# The load suites in their long form: 64 threads x 100,000 cycles on one
# Mutex, and as many on one named Mutex from 4 processes; 32 threads x
# 10,000 loggers made and destroyed while sinks come and go; 8 threads x
# 10,000 timer start and cancel cycles; a Thread started and stopped 10,000
# times. ./test.sh runs the same suites in their short form.
#
#   scripts/load.sh            builds build/plain and runs them
#   scripts/load.sh BUILD_DIR  runs them from a build that has them
#
# Prints each suite's "load: ..." figures; exits 1 when any suite fails.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  cd "$here" || exit 1
  . scripts/deps.sh
  rz_build_plain || exit 1
  build=$here/build/plain
fi

failed=0
for suite in mutex_load_tests logger_load_tests timer_load_tests thread_load_tests; do
  out=$(mktemp)
  if RZ_LOAD=long "$build/bin/$suite" >"$out" 2>&1; then
    grep '^load: ' "$out"
  else
    failed=1
    echo "load: $suite FAILED"
    cat "$out"
  fi
  rm -f "$out"
done
exit "$failed"
