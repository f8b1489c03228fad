#!/usr/bin/env bash
# Builds and runs every suite: a plain build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the concurrency suites under
# ThreadSanitizer, and runs each fuzz target for a few seconds. Checks
# formatting. The plain build uses g++, the sanitizer and fuzz builds clang.
# Exits non-zero on any failure.
#
#   ./test.sh                  everything
#   ./test.sh plain asan tsan  only the named builds
#   CTEST_ARGS="-R Mutex" ./test.sh plain   a subset of the tests
#   (scripts/fuzz.sh runs the fuzz targets for as long as asked)
set -uo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_ensure_packages || exit 1

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(format plain asan tsan fuzz)
jobs=$(nproc)
failed=()
read -r -a ctest_args <<<"${CTEST_ARGS:-}"

check_format() {
  echo "== format"
  local drift
  drift=$(git ls-files -co --exclude-standard -- '*.h' '*.cpp' |
    xargs -r clang-format --dry-run 2>&1 | grep -o '^[^: ]*:[0-9]*:' | cut -d: -f1 | sort -u)
  if [ -n "$drift" ]; then
    echo "files that drift from .clang-format (run: clang-format -i FILE):"
    echo "$drift"
    return 1
  fi
  echo "format: clean"
}

# run_build NAME LABEL-FILTER [cmake options...]
run_build() {
  local name=$1 labels=$2
  shift 2
  local dir=build/$name
  echo "== $name build"
  rz_configure "$dir" -DREZIDIDAZI_WERROR=ON "$@" || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  local filter=()
  [ -n "$labels" ] && filter=(-L "$labels")
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300 "${filter[@]}" "${ctest_args[@]}")
}

for build in "${builds[@]}"; do
  case "$build" in
  format) check_format || failed+=(format) ;;
  plain) run_build plain "" || failed+=(plain) ;;
  # The sanitizer builds use clang, so that both compilers build warning-free.
  asan) run_build asan "" -DREZIDIDAZI_SANITIZE=address -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang || failed+=(asan) ;;
  # The ThreadSanitizer build runs the concurrency suites, and checks its
  # export list as every build does.
  tsan) run_build tsan 'concurrency|exports' -DREZIDIDAZI_SANITIZE=thread -DREZIDIDAZI_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang || failed+=(tsan) ;;
  # The libFuzzer targets, REZIDIDAZI_FUZZ_SECONDS each from their seeds.
  fuzz) run_build fuzz fuzz "${rz_fuzz_options[@]}" || failed+=(fuzz) ;;
  *) echo "unknown build: $build (format, plain, asan, tsan, fuzz)" >&2; exit 2 ;;
  esac
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all builds passed: ${builds[*]}"
