#!/usr/bin/env bash
# Builds and runs every suite: a plain build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, the concurrency suites under
# ThreadSanitizer, a 64-bit Windows build (MinGW-w64) whose tests run under
# Wine, and each fuzz target for a few seconds. Checks formatting. The plain
# build uses g++, the sanitizer and fuzz builds clang. Exits non-zero on any
# failure.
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
[ ${#builds[@]} -gt 0 ] || builds=(format plain asan tsan windows fuzz)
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

# compile NAME [cmake options...]: configures and builds build/NAME.
compile() {
  local name=$1
  shift
  echo "== $name build"
  rz_configure "build/$name" -DREZIDIDAZI_WERROR=ON "$@" || return 1
  cmake --build "build/$name" -j "$jobs"
}

# run_tests NAME [ctest options...]
run_tests() {
  local name=$1
  shift
  (cd "build/$name" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@" "${ctest_args[@]}")
}

# run_build NAME LABEL-FILTER [cmake options...]
run_build() {
  local name=$1 labels=$2
  shift 2
  compile "$name" "$@" || return 1
  local filter=()
  [ -n "$labels" ] && filter=(-L "$labels")
  run_tests "$name" "${filter[@]}"
}

# run_windows_build: cross-builds, then runs ctest under a wineserver that
# persists for the run, in the build's private prefix; that server, and only
# it, is stopped afterwards, also when tests fail. On a loaded machine Wine
# now and then loses a test process's start (it ends at once, with no
# output), so a failed test runs once more; a fault of the library fails
# both runs, and ctest's log shows every repeat.
run_windows_build() {
  compile windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64Toolchain.cmake || return 1
  (
    rz_start_wine "$PWD/build/windows/wine" || exit 1
    trap '"$rz_wine_bin/wineserver" -k' EXIT
    run_tests windows --repeat until-pass:2
  )
}

times=()
for build in "${builds[@]}"; do
  started=$SECONDS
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
  windows) run_windows_build || failed+=(windows) ;;
  # The libFuzzer targets, REZIDIDAZI_FUZZ_SECONDS each from their seeds.
  fuzz) run_build fuzz fuzz "${rz_fuzz_options[@]}" || failed+=(fuzz) ;;
  *) echo "unknown build: $build (format, plain, asan, tsan, windows, fuzz)" >&2; exit 2 ;;
  esac
  times+=("$build $((SECONDS - started)) s")
done

printf 'time: %s\n' "${times[@]}"

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all builds passed: ${builds[*]}"
