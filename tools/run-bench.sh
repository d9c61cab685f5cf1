#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks (offscreen): the revolve list, then
# the white-list import, then the grid order preview. Arguments go to each
# benchmark program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"
for bench in revolve_bench import_bench preview_bench; do
  QT_QPA_PLATFORM=offscreen "$build/bench/$bench" "$@"
done
