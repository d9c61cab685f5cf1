#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the module and the shell for /usr into
# build-deb/ (or $DEB_BUILD_DIR) and prints the path of the .deb.
#   sudo apt install ./build-deb/strategytrade_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEB_BUILD_DIR:-$root/build-deb}
"$root/tools/setup-debian.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DSTRATEGYTRADE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && rm -f ./*.deb && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/*.deb
