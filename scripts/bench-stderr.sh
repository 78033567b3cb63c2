#!/usr/bin/env bash
# Counts the lines the player writes to stderr while it plays the sample disc
# on a virtual screen: Play clicked on its panel as a user would, then the
# given time of playback (default 60 s). The lines are kept in the file named
# by the second argument, if one is given, for a look at what they say.
#
#   scripts/bench-stderr.sh [seconds] [log file]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
keep=${2:-}
player=${VVZ_PLAYER:-build/vevizevi}
[[ -x $player ]] || { echo "build the player first (cmake --build build)" >&2; exit 1; }
cmake --build build --target sample-disc >/dev/null

screen_w=1024
screen_h=768
source scripts/virtual-screen.sh

start_virtual_screen "$screen_w" "$screen_h"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run DVD_DEVICE=$PWD/build/sample-disc
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
scripts/seed-store.sh "$XDG_CONFIG_HOME"

"$player" 2>"$work/stderr" >/dev/null &
pid=$!
pids+=("$pid")
until xdotool search --onlyvisible --name '^Vevizevi RAR Avarud$' >/dev/null 2>&1; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended before showing its panel:" >&2; cat "$work/stderr" >&2; exit 1; }
  sleep 0.05
done
sleep 1
# The Play hotspot of the panel, which lies at the bottom centre of the screen.
xdotool mousemove $(((screen_w - 800) / 2 + 595)) $((screen_h - 135 + 12)) click 1
sleep "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "the player ended early:" >&2; tail -20 "$work/stderr" >&2; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
[[ -n $keep ]] && cp "$work/stderr" "$keep"
echo "stderr lines in ${seconds} s of playback: $(wc -l <"$work/stderr")"
