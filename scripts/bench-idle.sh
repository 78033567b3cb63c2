#!/usr/bin/env bash
# The player's CPU use while it waits: before Play, while a film is paused,
# and after the film was stopped. Whole processes under Xvfb, CPU time (user +
# system from /proc/PID/stat) over a window of seconds, side by side with a
# baseline built from another commit, taking turns run by run, min / median /
# max of each.
#
#   scripts/bench-idle.sh [--baseline REF] [--runs N] [seconds]
#                         (default: the commit this branch left main at, 3 runs, 10 s)
#
# The baseline is exported from git (git archive) into build/bench-idle/REF's
# commit and built there once, with the build type of build/ so that both
# programs are built alike; later runs reuse it. Each program starts with a
# fresh store holding a user name and the sample disc's title, so the video
# window opens at start and no new-disc dialog opens. Play, Pause and Stop are
# clicked on the panel as a user would (800 x 135 px at the bottom centre;
# Play at panel pixels 568..622 x 0..25, Pause at 568..625 x 23..42, Stop at
# 568..624 x 40..58); Return answers the keep question that Stop puts.
set -euo pipefail
cd "$(dirname "$0")/.."

baseline=$(git merge-base HEAD main)
seconds=10
runs=3
while [[ $# -gt 0 ]]; do
  case $1 in
    --baseline) baseline=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *[!0-9]* | '') echo "usage: $0 [--baseline REF] [--runs N] [seconds]" >&2; exit 2 ;;
    *) seconds=$1; shift ;;
  esac
done

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "bench-idle: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vevizevi vevizevi-discinfo sample-disc >/dev/null
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build/CMakeCache.txt)

# The baseline's program.
commit=$(git rev-parse --verify "$baseline^{commit}")
base_dir=$PWD/build/bench-idle/$commit-${build_type:-none}
if [[ ! -x $base_dir/build/vevizevi ]]; then
  mkdir -p "$base_dir/src"
  git archive "$commit" | tar -x -C "$base_dir/src"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$base_dir/src" -B "$base_dir/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" >/dev/null
  cmake --build "$base_dir/build" --target vevizevi >/dev/null
fi

disc=$PWD/build/sample-disc
disc_id=$(build/vevizevi-discinfo "$disc" | awk '$1 == "id" { print $2 }')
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

# Runs one program: idle before Play, Play for a few seconds, Pause, idle,
# Stop, idle. Prints "before paused after" in percent of a core.
measure_program() {
  local program=$1 name=$2 home=$work/$2
  rm -rf "$home"
  mkdir -p "$home/.config"
  scripts/seed-store.sh "$home/.config" 9825 "$disc_id"
  [[ $(id -u) -eq 0 ]] && chmod -R 777 "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config as_user "$program" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for_window "$pid" "$work/$name.log"
  local before paused after
  before=$(idle_percent "$pid")
  local panel_x=$(((screen_w - 800) / 2)) panel_y=$((screen_h - 135))
  click $((panel_x + 595)) $((panel_y + 12))
  sleep 4
  click $((panel_x + 596)) $((panel_y + 33))
  sleep 2
  paused=$(idle_percent "$pid")
  click $((panel_x + 596)) $((panel_y + 49))
  sleep 1
  xdotool key Return  # keeps the place
  sleep 2
  after=$(idle_percent "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$before $paused $after"
}

declare -A results
for ((run = 0; run < runs; run++)); do
  # Each run starts with the other program.
  order=(baseline player)
  ((run % 2)) && order=(player baseline)
  for name in "${order[@]}"; do
    program=$PWD/build/vevizevi
    [[ $name == baseline ]] && program=$base_dir/build/vevizevi
    measure_program "$program" "$name" >"$work/result"
    read -r b p a <"$work/result"
    results[$name.before]+="$b " results[$name.paused]+="$p " results[$name.after]+="$a "
  done
done

# "min/median/max" of the numbers given.
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s/%s/%s", v[1], v[int(NR / 2) + 1], v[NR] }'; }
echo "idle CPU over ${seconds} s under Xvfb, percent of one core, min/median/max of $runs runs in turns"
echo "(baseline: $baseline ${commit:0:7}, built as ${build_type:-no build type} like build/)"
printf '%-10s %20s %20s %20s\n' "" "before Play" "paused" "after Stop"
for name in baseline player; do
  # shellcheck disable=SC2086
  printf '%-10s %20s %20s %20s\n' "$name" "$(spread ${results[$name.before]})" "$(spread ${results[$name.paused]})" \
    "$(spread ${results[$name.after]})"
done
echo "goal: at most 0.50 each for the player"
