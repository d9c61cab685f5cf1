#!/usr/bin/env bash
# Sets up, builds and runs the revolve list benchmarks (offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"
QT_QPA_PLATFORM=offscreen "$build/bench/revolve_bench" "$@"
