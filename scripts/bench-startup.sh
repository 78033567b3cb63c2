#!/usr/bin/env bash
# Times the player's start-up until its panel is on screen, side by side with
# a baseline: a bare Qt window of the panel's size (bench/barewindow.cpp).
# Whole processes under Xvfb, taking turns run by run, min / median / max of
# each. The time ends with the X server's map event of the window, which
# bench/mapwatch waits for on one connection, so nothing polls meanwhile. More
# players (say the build of another commit) take their turns too, for a
# before and after on the same load of the machine. Each run of a player uses
# a settings store with a user name in it, so the video window follows the
# panel as on a normal start.
#   usage: scripts/bench-startup.sh [runs] [player...]   (15 runs of build/vevizevi)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
shift || true
players=("$@")
[[ ${#players[@]} -gt 0 ]] || players=(build/vevizevi)
baseline=build/bench/barewindow
mapwatch=build/bench/mapwatch
for program in "${players[@]}" "$baseline" "$mapwatch"; do
  [[ -x $program ]] || { echo "build the player and its benchmarks first (cmake --build build)" >&2; exit 1; }
done

source scripts/virtual-screen.sh
start_virtual_screen 1024 768

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
scripts/seed-store.sh "$XDG_CONFIG_HOME"

# "WALL CPU": milliseconds from the start of the program to its window titled
# $2 mapped, and the CPU time (user + system) the program had used by then. On
# a busy machine the CPU time wavers less than the wall time.
time_until_shown() {
  "$mapwatch" "$2" "$1" || { echo "bench-startup: $1 showed no window titled $2" >&2; exit 1; }
}

# "min median max" of the numbers given.
spread() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int(NR / 2) + 1], v[NR] }'; }

declare -A wall_times cpu_times
for ((i = 0; i < runs; i++)); do
  for program in "${players[@]}" "$baseline"; do
    # The panel is the only window titled with the program's name.
    title='Vevizevi RAR Avarud'
    [[ $program == "$baseline" ]] && title='Bare Qt window'
    time_until_shown "$program" "$title" >"$work/result"
    read -r wall cpu <"$work/result"
    wall_times[$program]+="$wall " cpu_times[$program]+="$cpu "
  done
done
for program in "${players[@]}" "$baseline"; do
  # shellcheck disable=SC2086
  echo "$program, $runs runs (ms): ${wall_times[$program]}"
  echo "  until shown (min / median / max) $(spread ${wall_times[$program]}) ms, CPU time by then $(spread ${cpu_times[$program]}) ms"
done
