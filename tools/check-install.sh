#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix, then checks what a host gets
# from it: the consumer project in tests/consumer/ finds the CMake package,
# builds and opens an exported widget offscreen; the installed shell writes its
# screenshots from the installed profile. Expects a finished build in build/
# (or $BUILD_DIR); tools/run-tests.sh makes one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
cmake -S "$root/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/consumer.log"
cmake --build "$work/consumer" -j"$(nproc)" >> "$work/consumer.log" || { cat "$work/consumer.log"; exit 1; }
QT_QPA_PLATFORM=offscreen "$work/consumer/strategytrade_consumer"

# The installed tree can move: its RPATH and the shell's way to its profile
# are relative to the executable.
mv "$work/prefix" "$work/moved"
QT_QPA_PLATFORM=offscreen HOME="$work/home" "$work/moved/bin/strategy-host" --screenshot "$work/shots" > "$work/shell.log"
for shot in strategy-host CGridTradeParamWidget CStrategySettingDialog; do
  [ -s "$work/shots/$shot.png" ] || { echo "check-install: the installed shell wrote no $shot.png"; exit 1; }
done
# A binary workbook is read by the installed reader program beside the library.
QT_QPA_PLATFORM=offscreen HOME="$work/home" "$work/moved/bin/strategy-host" --screenshot "$work/shots-xls" \
  --import "$root/tests/data/import/list-xlwt.xls" > "$work/shell-xls.log"
grep -q 'list-xlwt.xls: 提示: 导入的白名单' "$work/shell-xls.log" || {
  echo "check-install: the installed shell did not import list-xlwt.xls:"; grep 'list-xlwt' "$work/shell-xls.log"; exit 1; }
echo "check-install: the consumer and the installed shell ($(ls "$work/shots" | wc -l) screenshots) ran"
