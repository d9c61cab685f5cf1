#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built shell on a real X server (Xvfb) as a trader would start it:
# it must start and map its "策略交易" window; Ctrl+N must open the dialog
# "新建策略交易", where Return is "确定" (with no account chosen it stays open
# and shows the tip that asks for one) and Esc closes it; the shell must quit
# cleanly (exit code 0) on SIGTERM. Keys go through xdotool (XTEST), as a
# keyboard's do. Its application data goes to a temporary directory.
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

# The sample profile from a copy: the shell keeps its window layout in the
# configuration folder the profile names, which is not to be the tree's.
cp -r "$root/profiles" "$work/profiles"
rm -f "$work/profiles/config/strategy-host.ini"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
  "$build/strategy-host" --profile "$work/profiles/sample.json" >"$work/shell.log" 2>&1 &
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

# The window that has the name, once it is mapped; empty after 10 s.
mapped() {
  for _ in $(seq 1 50); do
    if xwininfo -name "$1" 2>/dev/null | grep -q "Map State: IsViewable"; then
      xdotool search --name "^$1\$" | head -n1
      return
    fi
    sleep 0.2
  done
}
visible_windows() { xdotool search --onlyvisible --pid "$shell_pid" 2>/dev/null | wc -l; }

manager=$(mapped "策略交易")
xdotool windowfocus --sync "$manager"
xdotool key ctrl+n
dialog=$(mapped "新建策略交易")
[ -n "$dialog" ] || fail "Ctrl+N opened no dialog \"新建策略交易\""
xdotool windowfocus --sync "$dialog"
sleep 0.5
before=$(visible_windows)
xdotool key Return
sleep 1
xwininfo -id "$dialog" | grep -q "Map State: IsViewable" || fail "Return closed the new trade without an account"
after=$(visible_windows)
[ "$after" -gt "$before" ] || fail "Return in the dialog did not run 确定 (no tip asking for an account)"
echo "xvfb check: Return in \"新建策略交易\" runs 确定"
sleep 3.5 # the tip goes away
xdotool windowfocus --sync "$dialog"
xdotool key Escape
for _ in $(seq 1 25); do
  xwininfo -id "$dialog" 2>/dev/null | grep -q "Map State: IsViewable" || break
  sleep 0.2
done
xwininfo -id "$dialog" 2>/dev/null | grep -q "Map State: IsViewable" && fail "Esc did not close the dialog"
echo "xvfb check: Esc closes the untouched dialog"

kill -TERM "$shell_pid"
rc=0
wait "$shell_pid" || rc=$?
shell_pid=
[ "$rc" -eq 0 ] || fail "the shell exited with $rc on SIGTERM"
grep -q "strategy-host: closed" "$work/shell.log" || fail "the shell did not close its windows and store"
[ -f "$work/profiles/config/strategy-host.ini" ] || fail "the window's layout was not kept on SIGTERM"
[ -f "$work/data/strategytrade/strategy-host/strategytrades.db" ] || fail "no trade database was written"
echo "xvfb check: the shell quit cleanly on SIGTERM"
