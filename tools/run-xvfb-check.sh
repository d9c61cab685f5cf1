#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built shell on a real X server (Xvfb) as a trader would start it:
# it must start, map its "策略交易" window and quit cleanly (exit code 0) on
# SIGTERM. Its application data goes to a temporary directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
xvfb_pid=
shell_pid=
cleanup() {
  [ -n "$shell_pid" ] && kill -KILL "$shell_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "xvfb check: $*" >&2
  [ -f "$work/shell.log" ] && sed 's/^/  shell: /' "$work/shell.log" >&2
  exit 1
}

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
  "$build/strategy-host" >"$work/shell.log" 2>&1 &
shell_pid=$!

shown=
for _ in $(seq 1 150); do
  kill -0 "$shell_pid" 2>/dev/null || fail "the shell ended before it showed its window"
  if xwininfo -name "策略交易" 2>/dev/null | grep -q "Map State: IsViewable"; then
    shown=yes
    break
  fi
  sleep 0.2
done
[ -n "$shown" ] || fail "no window \"策略交易\" appeared on $DISPLAY"
echo "xvfb check: window \"策略交易\" is mapped on $DISPLAY"

kill -TERM "$shell_pid"
rc=0
wait "$shell_pid" || rc=$?
shell_pid=
[ "$rc" -eq 0 ] || fail "the shell exited with $rc on SIGTERM"
grep -q "strategy-host: closed" "$work/shell.log" || fail "the shell did not close its windows and store"
[ -f "$work/data/strategytrade/strategy-host/strategytrades.db" ] || fail "no trade database was written"
echo "xvfb check: the shell quit cleanly on SIGTERM"
