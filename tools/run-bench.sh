#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs the benchmarks (offscreen): the revolve stock list
# and the strategy setting dialog against their plain-Qt baselines, then the
# white-list import, then the grid order preview, then the trade manager
# against a model/view table and against itself at 5 trades, then the grid
# back-test engine over a million minute bars, then the back-test window from
# a million-line minute file to its painted result, then the parameter sweep
# on every core against one thread. Arguments go to each
# benchmark program (e.g. --benchmark_filter=FirstFrame). The list and dialog
# programs end with a table of their target figures: kit, baseline, ratio and
# whether the target is met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"
for bench in revolve_bench dialog_bench import_bench preview_bench manager_bench backtest_bench backtest_window_bench sweep_bench; do
  QT_QPA_PLATFORM=offscreen "$build/bench/$bench" "$@"
done
