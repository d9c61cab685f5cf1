#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the project builds with, when any is missing.
# Runs apt-get as root directly, otherwise through sudo. Arguments name further
# packages that one job needs (the sanitizer build's compiler and symbolizer).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qtbase5-dev libqt5sql5-sqlite
  qttranslations5-l10n  # Qt's own dialogs in Chinese (qtbase_zh_CN.qm)
  libboost-dev liblog4cxx-dev
  googletest libgtest-dev libbenchmark-dev
  libfreexl-dev libzip-dev libxlsxwriter-dev libsqlite3-dev
  libqwt-qt5-dev  # the shell's back-test charts
  fonts-wqy-microhei
  xvfb x11-utils xdotool  # tools/run-xvfb-check.sh: a real X server, its windows and keys
  python3  # tools/check-includes.py, the include-layers test
  dpkg-dev file  # the Debian package: dpkg-shlibdeps and the ELF check of CPack
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
