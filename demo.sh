#!/usr/bin/env bash
# Builds the library, installs it into build/stage, builds rztool against the
# installed package, and runs the showcase.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_ensure_packages

stage=$PWD/build/stage
rz_configure build/plain -DREZIDIDAZI_WERROR=ON
cmake --build build/plain -j "$(nproc)"
cmake --install build/plain --prefix "$stage" >/dev/null
cmake -S tools/rztool -B build/demo-rztool -G Ninja -DCMAKE_PREFIX_PATH="$stage" \
  -DCMAKE_INSTALL_RPATH="$stage/lib" -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON >/dev/null
cmake --build build/demo-rztool
rztool=build/demo-rztool/rztool

show() {
  echo
  echo "\$ rztool $*"
  "$rztool" "$@"
}

echo "ReZididAzi installed in $stage"
show --help
show result 0x1E
show result 259
show result 0x10003
show split "a,,b" ","
show split "aaa" "aa"
HOME_DIR='C:\u' show env '$(HOME_DIR)/x and ${HOME_DIR}'
show os $$

# Logging: off without a configuration file; on through the sample one, whose
# file appender writes below $(RZ_LOG_DIR).
show doctor
sample=$stage/share/ReZididAzi/sample.logcfg
logs=$(mktemp -d)
rztool=$(realpath "$rztool")
(
  cd "$logs"
  export QV_LOG_CONFIG=$sample RZ_LOG_DIR=$logs
  show doctor
  show log Demo INFO "camera 1 connected"
  show log Demo.Stream WARN "frame 42: 3 packets resent"
  show log Demo.Stream ERROR "stream stopped: 100% of the buffers are full"
)
echo
echo "\$ cat \$RZ_LOG_DIR/ReZididAzi.log"
cat "$logs/ReZididAzi.log"
rm -rf "$logs"
