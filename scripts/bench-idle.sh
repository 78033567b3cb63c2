#!/usr/bin/env bash
# The player's CPU use while it waits: before Play, and after a film was
# played and stopped. Whole processes under Xvfb, CPU time (user + system
# from /proc/PID/stat) over a window of seconds, side by side with a baseline
# built from another commit.
#
#   scripts/bench-idle.sh [--baseline REF] [seconds]   (default: main, 10 s)
#
# The baseline is exported from git (git archive) into build/bench-idle/REF's
# commit and built there once; later runs reuse it. Each program starts with a
# fresh store holding a user name, so the video window opens at start. Play
# and Stop are clicked on the panel as a user would (800 x 135 px at the
# bottom centre; Play at panel pixels 568..622 x 0..25, Stop at 568..624 x
# 40..58); Return answers the keep question that Stop puts.
set -euo pipefail
cd "$(dirname "$0")/.."

baseline=main
seconds=10
while [[ $# -gt 0 ]]; do
  case $1 in
    --baseline) baseline=$2; shift 2 ;;
    *[!0-9]* | '') echo "usage: $0 [--baseline REF] [seconds]" >&2; exit 2 ;;
    *) seconds=$1; shift ;;
  esac
done

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "bench-idle: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vevizevi sample-disc >/dev/null

# The baseline's program.
commit=$(git rev-parse --verify "$baseline^{commit}")
base_dir=$PWD/build/bench-idle/$commit
if [[ ! -x $base_dir/build/vevizevi ]]; then
  mkdir -p "$base_dir/src"
  git archive "$commit" | tar -x -C "$base_dir/src"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$base_dir/src" -B "$base_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$base_dir/build" --target vevizevi >/dev/null
fi

disc=$PWD/build/sample-disc
screen_w=1280
screen_h=1024
source scripts/virtual-screen.sh

start_virtual_screen "$screen_w" "$screen_h"
export DVD_DEVICE=$disc

# Run as root, the players run as nobody (as_user), who must reach the work
# folder.
[[ $(id -u) -eq 0 ]] && chmod 755 "$work"

# CPU ticks (user + system) of a process so far.
ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}
# Percent of one core used over the measuring window.
idle_percent() {
  local pid=$1 before after
  before=$(ticks "$pid")
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || { echo "bench-idle: the player ended while measured" >&2; exit 1; }
  after=$(ticks "$pid")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
click() {
  xdotool mousemove "$1" "$2" click 1
}

# Runs one program: idle before Play, Play for a few seconds, Stop, idle.
# Prints "before after" in percent of a core.
measure_program() {
  local program=$1 name=$2 home=$work/$2
  mkdir -p "$home/.config"
  scripts/seed-store.sh "$home/.config"
  [[ $(id -u) -eq 0 ]] && chmod -R 777 "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config as_user "$program" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { echo "bench-idle: $name ended before showing a window:" >&2; cat "$work/$name.log" >&2; exit 1; }
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2  # let the windows settle
  local before after
  before=$(idle_percent "$pid")
  local panel_x=$(((screen_w - 800) / 2)) panel_y=$((screen_h - 135))
  click $((panel_x + 595)) $((panel_y + 12))
  sleep 4
  click $((panel_x + 596)) $((panel_y + 49))
  sleep 1
  xdotool key Return  # keeps the place
  sleep 2
  after=$(idle_percent "$pid")
  kill "$pid"
  echo "$before $after"
}

read -r base_before base_after < <(measure_program "$base_dir/build/vevizevi" baseline)
read -r ours_before ours_after < <(measure_program "$PWD/build/vevizevi" player)

echo "idle CPU over ${seconds} s under Xvfb, percent of one core (baseline: ${baseline} ${commit:0:7})"
printf '%-10s %12s %12s\n' "" "before Play" "after Stop"
printf '%-10s %12s %12s\n' baseline "$base_before" "$base_after" player "$ours_before" "$ours_after"
echo "goal: at most 0.50 each for the player"
