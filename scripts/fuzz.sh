#!/usr/bin/env bash
# Runs the fuzz targets for as long as asked, and reports per target the
# executions and this run's findings (inputs that crashed or failed a check,
# kept in build/fuzz/fuzz-findings/<target>/). What a run adds to a corpus stays in
# build/fuzz/fuzz/corpus/<target>/ and is read again by the next run.
#
#   scripts/fuzz.sh                      every target, 60 seconds each
#   scripts/fuzz.sh 600                  every target, 10 minutes each
#   scripts/fuzz.sh 30 split utf8_to_wide  the named targets only
#   FUZZ_JOBS=4 scripts/fuzz.sh 600      four targets at a time
#
# Exits non-zero when any target found something.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
rz_ensure_packages || exit 1

seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
dir=build/fuzz
rz_configure "$dir" -DREZIDIDAZI_WERROR=ON "${rz_fuzz_options[@]}" || exit 1
cmake --build "$dir" -j "${FUZZ_JOBS:-6}" || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

run_target() {
  local name=$1
  local grown=$dir/fuzz/corpus/$name findings=$dir/fuzz-findings/$name
  mkdir -p "$grown" "$findings"
  "$dir/bin/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$grown" "fuzz/corpus/$name" >"$dir/fuzz-$name.log" 2>&1
}

report() {
  local name=$1
  local runs count
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "$dir/fuzz-$name.log" | grep -o '[0-9]*$')
  count=$(find "$dir/fuzz-findings/$name" -type f -newer "$stamp" | wc -l)
  printf '%-30s %12s executions  %s findings\n' "$name" "${runs:-?}" "$count"
  [ "$count" -eq 0 ] && [ -n "$runs" ]
}

stamp=$dir/fuzz-started
touch "$stamp"
running=0
for name in "${targets[@]}"; do
  [ -x "$dir/bin/${name}_fuzzer" ] || { echo "no fuzz target: $name" >&2; exit 2; }
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "${FUZZ_JOBS:-6}" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${targets[@]}"; do report "$name" || failed=1; done
[ "$failed" -eq 0 ] || echo "findings: see $dir/fuzz-findings/ and $dir/fuzz-<target>.log"
exit "$failed"
