#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs the host shell with the sample profile. Arguments go
# to the shell; without a display it writes screenshots to out/ and exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set -- --screenshot "$root/out"
fi
exec "$build/strategy-host" "$@"
