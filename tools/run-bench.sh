#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks (offscreen): the revolve stock list
# and the strategy setting dialog against their plain-Qt baselines. Arguments
# go to both programs (e.g. --benchmark_filter=FirstFrame). Each program ends
# with a table of its target figures: kit, baseline, ratio and whether the
# target is met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"
for program in revolve_bench dialog_bench; do
  QT_QPA_PLATFORM=offscreen "$build/bench/$program" "$@"
done
