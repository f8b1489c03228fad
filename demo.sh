#!/usr/bin/env bash
# Builds the library alone, installs it into build/stage, builds and installs
# rztool against that install, and runs the showcase: each command is shown
# as a shell reads it, after one line saying what it shows. The build's
# output goes to build/demo.log (its end is shown when the build fails).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_ensure_packages

stage=$PWD/build/stage
log=$PWD/build/demo.log
rztool=build/stage/bin/rztool

# The library without tests, benchmarks or the in-tree rztool, then rztool
# on its own against the installed package, as a user's program would be.
build() {
  mkdir -p build
  : >"$log"
  echo "building the library and rztool into build/stage (output in build/demo.log)"
  if ! {
    rz_configure build/demo -DREZIDIDAZI_WERROR=ON -DREZIDIDAZI_TESTS=OFF \
      -DREZIDIDAZI_BENCH=OFF -DREZIDIDAZI_TOOLS=OFF &&
      cmake --build build/demo &&
      cmake --install build/demo --prefix "$stage" &&
      cmake -S tools/rztool -B build/demo-rztool -G Ninja -DCMAKE_PREFIX_PATH="$stage" &&
      cmake --build build/demo-rztool &&
      cmake --install build/demo-rztool --prefix "$stage"
  } >>"$log" 2>&1; then
    echo "the build failed; the end of build/demo.log:"
    tail -n 40 "$log"
    exit 1
  fi
}

# quote WORD: the word as a shell reads it back, single-quoted when needed.
quote() {
  local word=$1
  if [[ $word =~ ^[A-Za-z0-9_./:=@%+,-]+$ ]]; then
    printf '%s' "$word"
  else
    printf "'%s'" "${word//\'/\'\\\'\'}"
  fi
}

# step TEXT: the line before a step, saying what it shows.
step() {
  echo
  echo "# $*"
}

# show [NAME=VALUE...] COMMAND [ARGS...]: prints the command with its
# environment assignments, quoted, then runs it. A non-zero exit is shown,
# not fatal: some steps show a refusal or a diagnosis.
show() {
  local assignments=()
  while [[ $# -gt 0 && $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    assignments+=("$1")
    shift
  done
  local line='$' word
  for word in "${assignments[@]}"; do line+=" ${word%%=*}=$(quote "${word#*=}")"; done
  for word in "$@"; do line+=" $(quote "$word")"; done
  echo "$line"
  local rc=0
  env "${assignments[@]}" "$@" 2>&1 || rc=$?
  [ $rc -eq 0 ] || echo "(exit status $rc)"
}

build
echo "ReZididAzi installed in build/stage; rztool runs from there without LD_LIBRARY_PATH"

step "the subcommands, and the version of the library rztool was built with"
show "$rztool" --help
show "$rztool" --version

step "a code reads back through Result: 0x1E is TIMEOUT; leading zeros stay decimal"
show "$rztool" result 0x1E
show "$rztool" result 030

step "259 is the platform's pending code, reported as 0xFFFF"
show "$rztool" result 259

step "bits above the low 16 are masked off"
show "$rztool" result 0x10003

step "a wrong call says why, shows the usage and exits 2"
show "$rztool" result 4294967296

step "splitting: empty tokens are kept, a separator is matched left to right"
show "$rztool" split "a,,b" ","
show "$rztool" split "aaa" "aa"

step "environment references: \$(NAME) and \${NAME} both expand"
show HOME_DIR='C:\u' "$rztool" env '$(HOME_DIR)/x and ${HOME_DIR}'

step "what the library knows of the computer, and whether this shell runs"
show "$rztool" os $$

step "a worker below normal priority: its id, its exit code (its body's result); a timer's lateness"
show "$rztool" threads 2

logs=$(mktemp -d /tmp/rzdemo.XXXXXX)
trap 'rm -rf "$logs"' EXIT
sample=$stage/share/ReZididAzi/sample.logcfg

step "without a configuration file logging is off, and doctor says why"
show "$rztool" doctor

step "the installed sample configuration: console and a file below \$(RZ_LOG_DIR)"
show QV_LOG_CONFIG="$sample" RZ_LOG_DIR="$logs" "$rztool" doctor

# Two of the mistakes doctor names, kept beside rztool for the demo and memcheck.
broken=$PWD/tools/rztool/broken.logcfg
step "a configuration with two mistakes: a misspelt appender class, and a # that cuts a pattern short"
show cat "$broken"
show QV_LOG_CONFIG="$broken" "$rztool" doctor

step "records through a Logger, on the console and in the file the sample configures"
show QV_LOG_CONFIG="$sample" RZ_LOG_DIR="$logs" "$rztool" log Demo INFO "camera 1 connected"
show QV_LOG_CONFIG="$sample" RZ_LOG_DIR="$logs" "$rztool" log Demo.Stream WARN \
  "frame 42: 3 packets resent"
show QV_LOG_CONFIG="$sample" RZ_LOG_DIR="$logs" "$rztool" log Demo.Stream ERROR \
  "stream stopped: 100% of the buffers are full"

step "the same records in the file (the sample quiets the start's own lines)"
show grep Demo "$logs/ReZididAzi.log"

data=build/demo-data
mkdir -p "$data"

step "MD5 digests, printed exactly as md5sum prints them"
show "$rztool" md5 README.md demo.sh
show md5sum README.md demo.sh

step "a test pattern of 100000 bytes from start 0x5A passes the check; after two bytes change it fails"
show "$rztool" lfsr generate 100000 0x5A "$data/pattern"
show "$rztool" lfsr validate "$data/pattern"
printf 'XY' | dd of="$data/pattern" bs=1 seek=5000 conv=notrunc 2>/dev/null
show "$rztool" lfsr validate "$data/pattern"

step "Blowfish over a file of whole blocks; the prompt reads the password (here < $data/password)"
head -c 4096 README.md >"$data/plain"
echo "camera secret" >"$data/password"
show "$rztool" bf encrypt "$data/plain" "$data/sealed" <"$data/password"
echo
show "$rztool" bf decrypt "$data/sealed" "$data/opened" <"$data/password"
echo
step "cmp finds no difference: the file came back whole"
show cmp "$data/plain" "$data/opened"
