#!/usr/bin/env bash
# Times the player's start-up until its panel is on screen, side by side with
# a baseline: a bare Qt window of the panel's size (bench/barewindow.cpp).
# Whole processes under Xvfb, the two taking turns run by run, median of each.
# Each run of the player uses a settings store with a user name in it, so the
# video window follows the panel as on a normal start.
#   usage: scripts/bench-startup.sh [runs] [player]   (15 runs of build/vevizevi)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
player=${2:-build/vevizevi}
baseline=build/bench/barewindow
for program in "$player" "$baseline"; do
  [[ -x $program ]] || { echo "build the player and its benchmarks first (cmake --build build)" >&2; exit 1; }
done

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

tick_ms=$((1000 / $(getconf CLK_TCK)))

# "WALL CPU": milliseconds from the start of the program to its window titled
# $2 shown, and the CPU time (user + system) the program had used by then. On
# a busy machine the CPU time wavers less than the wall time.
time_until_shown() {
  local start end pid stat
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  stat=($(sed 's/.*) //' "/proc/$pid/stat"))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000000)) $(((stat[11] + stat[12]) * tick_ms))"
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }

player_times=() player_cpu=() baseline_times=() baseline_cpu=()
for ((i = 0; i < runs; i++)); do
  # The panel is the only window titled with the program's name.
  read -r wall cpu < <(time_until_shown "$player" 'Vevizevi RAR Avarud')
  player_times+=("$wall") player_cpu+=("$cpu")
  read -r wall cpu < <(time_until_shown "$baseline" 'Bare Qt window')
  baseline_times+=("$wall") baseline_cpu+=("$cpu")
done
echo "start-up to panel shown, $runs runs (ms): ${player_times[*]}"
echo "bare Qt window shown, $runs runs (ms):    ${baseline_times[*]}"
echo "median: player $(median "${player_times[@]}") ms, bare Qt window $(median "${baseline_times[@]}") ms"
echo "median CPU time until shown: player $(median "${player_cpu[@]}") ms, bare Qt window $(median "${baseline_cpu[@]}") ms"
