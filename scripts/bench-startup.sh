#!/usr/bin/env bash
# Times the player's start-up until its panel is on screen: whole processes
# under Xvfb, several runs, median. Each run uses a fresh settings store with a
# user name in it, so the video window follows the panel as on a normal start.
#   usage: scripts/bench-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
player=build/vevizevi
[[ -x $player ]] || { echo "build the player first (cmake --build build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
display=:97
Xvfb $display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 0.5

export DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
scripts/seed-store.sh "$XDG_CONFIG_HOME"

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$player" >/dev/null 2>&1 &
  pid=$!
  # The panel is the only window titled with the program's name.
  until xdotool search --onlyvisible --name '^Vevizevi RAR Avarud$' >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  times+=($(((end - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to panel shown, $runs runs (ms): ${times[*]}"
echo "median: ${sorted[$((runs / 2))]} ms"
