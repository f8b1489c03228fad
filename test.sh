#!/usr/bin/env bash
# Builds and runs every suite: a plain build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, the concurrency suites under
# ThreadSanitizer, a 64-bit Windows build (MinGW-w64) whose tests run under
# Wine, each fuzz target for a few seconds, and the API reference with
# Doxygen's warnings as errors. Checks formatting. The plain build uses g++,
# the sanitizer and fuzz builds clang. Exits non-zero on any failure.
#
# It prints one line per build (name, time, tests passed/failed/skipped);
# for a failure, the failing tests and the end of their output, or the end
# of the build's log. The whole logs are build/NAME/build.log (configure
# and compile) and build/NAME/ctest.log. The last line is the summary.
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
[ ${#builds[@]} -gt 0 ] || builds=(format plain asan tsan windows fuzz docs)
jobs=$(nproc)
failed=()
read -r -a ctest_args <<<"${CTEST_ARGS:-}"
total_passed=0 total_failed=0 total_skipped=0
# How much of a failing test's output, or of a failed build's log, to show.
tail_lines=25

# The logs of the build being run, and what its last step said.
log_dir="" build_log="" ctest_log="" outcome=""

check_format() {
  local drift
  drift=$(git ls-files -co --exclude-standard -- '*.h' '*.cpp' |
    xargs -r clang-format --dry-run 2>&1 | grep -o '^[^: ]*:[0-9]*:' | cut -d: -f1 | sort -u)
  if [ -n "$drift" ]; then
    printf 'files that drift from .clang-format (run: clang-format -i FILE):\n%s\n' "$drift" \
      >>"$build_log"
    outcome="drift in $(wc -l <<<"$drift") file(s)"
    return 1
  fi
  echo "format: clean" >>"$build_log"
  outcome="clean"
}

# compile NAME [cmake options...]: configures and builds build/NAME.
compile() {
  local name=$1
  shift
  if ! rz_configure "build/$name" -DREZIDIDAZI_WERROR=ON "$@" >>"$build_log" 2>&1 ||
    ! cmake --build "build/$name" -j "$jobs" >>"$build_log" 2>&1; then
    outcome="build failed"
    return 1
  fi
}

# run_tests NAME [ctest options...]
run_tests() {
  local name=$1
  shift
  (cd "build/$name" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@" "${ctest_args[@]}") \
    >"$ctest_log" 2>&1
}

# count_tests: reads ctest.log into passed/failed/skipped and the outcome.
count_tests() {
  local total failures skipped
  total=$(sed -n 's/.*tests failed out of \([0-9]*\)$/\1/p' "$ctest_log" | tail -1)
  failures=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$ctest_log" | tail -1)
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$ctest_log" | grep -c '(Skipped)')
  if [ -z "$total" ]; then
    if grep -q '^No tests were found' "$ctest_log"; then
      total=0 failures=0
    else
      outcome="ctest did not finish"
      return
    fi
  fi
  failures=${failures:-0}
  local passed=$((total - failures - skipped))
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failures))
  total_skipped=$((total_skipped + skipped))
  outcome="$passed passed, $failures failed, $skipped skipped"
}

# show_failures NAME: each failing test's name, ctest's reason and the end
# of its output.
show_failures() {
  scripts/ctest-failures.sh "$ctest_log" "build/$1/Testing/Temporary/LastTest.log" "$tail_lines"
}

# run_build NAME LABEL-FILTER [cmake options...]
run_build() {
  local name=$1 labels=$2
  shift 2
  compile "$name" "$@" || return 1
  local filter=()
  [ -n "$labels" ] && filter=(-L "$labels")
  run_tests "$name" "${filter[@]}"
  local code=$?
  count_tests
  return $code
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
    rz_start_wine "$PWD/build/windows/wine" >>"$build_log" 2>&1 || exit 1
    trap '"$rz_wine_bin/wineserver" -k' EXIT
    run_tests windows --repeat until-pass:2
  )
  local code=$?
  count_tests
  return $code
}

# The API reference: Doxygen over the public headers, any warning an error.
run_docs_build() {
  if ! rz_configure build/docs -DREZIDIDAZI_DOCS_STRICT=ON -DREZIDIDAZI_TESTS=OFF \
    -DREZIDIDAZI_BENCH=OFF -DREZIDIDAZI_TOOLS=OFF -DREZIDIDAZI_EXAMPLES=OFF >>"$build_log" 2>&1 ||
    ! cmake --build build/docs --target docs >>"$build_log" 2>&1; then
    outcome="Doxygen warned (build/docs/docs/warnings.log)"
    return 1
  fi
  outcome="no warning; build/docs/docs/html/index.html"
}

for build in "${builds[@]}"; do
  case "$build" in
  format | plain | asan | tsan | windows | fuzz | docs) ;;
  *) echo "unknown build: $build (format, plain, asan, tsan, windows, fuzz, docs)" >&2; exit 2 ;;
  esac
done

for build in "${builds[@]}"; do
  started=$SECONDS
  log_dir="build/$build"
  mkdir -p "$log_dir"
  build_log="$log_dir/build.log" ctest_log="$log_dir/ctest.log" outcome=""
  : >"$build_log"
  rm -f "$ctest_log"
  code=0
  case "$build" in
  format) check_format || code=1 ;;
  plain) run_build plain "" || code=1 ;;
  # The sanitizer builds use clang, so that both compilers build warning-free.
  asan) run_build asan "" -DREZIDIDAZI_SANITIZE=address -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang || code=1 ;;
  # The ThreadSanitizer build runs the concurrency suites, and checks its
  # export list as every build does.
  tsan) run_build tsan 'concurrency|exports' -DREZIDIDAZI_SANITIZE=thread -DREZIDIDAZI_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang || code=1 ;;
  windows) run_windows_build || code=1 ;;
  # The libFuzzer targets, REZIDIDAZI_FUZZ_SECONDS each from their seeds.
  fuzz) run_build fuzz fuzz "${rz_fuzz_options[@]}" || code=1 ;;
  docs) run_docs_build || code=1 ;;
  esac
  status=passed
  [ $code -eq 0 ] || status=FAILED
  printf '%-8s %4d s  %-6s  %s\n' "$build" $((SECONDS - started)) "$status" "$outcome"
  if [ $code -ne 0 ]; then
    failed+=("$build")
    if [ -f "$ctest_log" ] && grep -q '^The following tests FAILED:' "$ctest_log"; then
      show_failures "$build"
    elif [ -f "$ctest_log" ]; then
      tail -n "$tail_lines" "$ctest_log" | sed 's/^/    /'
    else
      tail -n "$tail_lines" "$build_log" | sed 's/^/    /'
    fi
    logs=("$build_log")
    [ -f "$ctest_log" ] && logs+=("$ctest_log")
    echo "  whole logs: ${logs[*]}"
  fi
done

echo "tests: $total_passed passed, $total_failed failed, $total_skipped skipped"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all builds passed: ${builds[*]}"
