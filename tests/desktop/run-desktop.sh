#!/usr/bin/env bash
# Runs a desktop test program on a virtual X server of its own, with openbox
# as the window manager, and tears both down afterwards.
#   run-desktop.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

program=$1
shift

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  local pid
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it accepts clients.
# It never resets: a server resets when its last client leaves and drops the
# clients that connect meanwhile.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 60 number <"$work/display"; then
  echo "run-desktop: the X server did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

# openbox with its stock settings, not the user's.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
if ! "$program" --wait-for-window-manager; then
  echo "run-desktop: openbox did not take over the screen" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

status=0
"$program" "$@" || status=$?
# A server or window manager that went away midway explains the failures.
if ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "run-desktop: the X server $DISPLAY ended while the tests ran" >&2
  cat "$work/xvfb.log" >&2
  status=1
elif ! kill -0 "$wm_pid" 2>/dev/null; then
  echo "run-desktop: openbox ended while the tests ran" >&2
  cat "$work/openbox.log" >&2
  status=1
fi
exit "$status"
