#!/usr/bin/env bash
# Plays the sample disc for a while with the player and with VLC itself
# (cvlc: same disc, same libvlc, same outputs, same start options) on a
# virtual screen, and reports the CPU time and peak memory of both processes
# and their ratio, from one run.
#
#   scripts/bench-playback.sh [--tool] [seconds]     (default 30 s)
#
# By default it starts the player program and clicks Play on its control
# panel as a user would: the panel is 800 x 135 px at the bottom centre of the
# screen, the Play hotspot at panel pixels x 568..622, y 0..25. With --tool it
# measures the DVD component alone, in a plain window (build/tests/dvdplay).
set -euo pipefail
cd "$(dirname "$0")/.."

target=player
seconds=30
for arg in "$@"; do
  case $arg in
    --tool) target=tool ;;
    *[!0-9]* | '') echo "usage: $0 [--tool] [seconds]" >&2; exit 2 ;;
    *) seconds=$arg ;;
  esac
done

for tool in Xvfb xdotool cvlc; do
  command -v "$tool" >/dev/null || { echo "bench-playback: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vevizevi dvdplay sample-disc >/dev/null

disc=$PWD/build/sample-disc
screen_w=1280
screen_h=1024
source scripts/virtual-screen.sh

start_virtual_screen "$screen_w" "$screen_h"

# Both processes get a home of their own: no VLC configuration, and for the
# player a user name and a video window as wide as the screen, so the picture
# is drawn as large as cvlc draws it.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"
scripts/seed-store.sh "$XDG_CONFIG_HOME" $((1024 * 15))
export DVD_DEVICE=$disc

# Run as root, both run as nobody (as_user), who must reach the work folder
# and the home. Started in the background, as_user replaces its subshell, so
# $! is the program.
[[ $(id -u) -eq 0 ]] && chmod 755 "$work" && chmod -R 777 "$HOME"

# CPU seconds (user + system) and peak resident memory (MiB) of a process.
measure() {
  local pid=$1 ticks stat
  ticks=$(getconf CLK_TCK)
  stat=$(<"/proc/$pid/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a fields <<<"$stat"
  awk -v u="${fields[11]}" -v s="${fields[12]}" -v t="$ticks" \
      -v kb="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")" 'BEGIN { printf "%.2f %.1f\n", (u + s) / t, kb / 1024 }'
}

# The player, or the component alone, until Play has run for the time asked.
if [[ $target == player ]]; then
  as_user ./build/vevizevi >"$work/player.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { echo "bench-playback: the player ended before showing a window:" >&2; cat "$work/player.log" >&2; exit 1; }
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2  # let the windows settle
  panel_x=$(((screen_w - 800) / 2))
  panel_y=$((screen_h - 135))
  xdotool mousemove $((panel_x + 595)) $((panel_y + 12)) click 1
else
  as_user ./build/tests/dvdplay >"$work/player.log" 2>&1 &
  pid=$!
  pids+=("$pid")
fi
sleep "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "bench-playback: the $target ended early:" >&2; cat "$work/player.log" >&2; exit 1; }
read -r ours_cpu ours_mem < <(measure "$pid")
kill "$pid"

# VLC with the options the DVD component gives libvlc.
as_user cvlc --no-dvdnav-menu --no-video-title-show "dvd://$disc" >"$work/vlc.log" 2>&1 &
vlc_pid=$!
pids+=("$vlc_pid")
sleep "$seconds"
kill -0 "$vlc_pid" 2>/dev/null || { echo "bench-playback: cvlc ended early:" >&2; cat "$work/vlc.log" >&2; exit 1; }
read -r vlc_cpu vlc_mem < <(measure "$vlc_pid")
kill "$vlc_pid"

echo "playing the sample disc for ${seconds} s under Xvfb (${target} vs cvlc)"
printf '%-8s %10s %14s\n' "" "CPU s" "peak MiB"
printf '%-8s %10s %14s\n' "$target" "$ours_cpu" "$ours_mem" "cvlc" "$vlc_cpu" "$vlc_mem"
awk -v a="$ours_cpu" -v b="$vlc_cpu" -v c="$ours_mem" -v d="$vlc_mem" \
    'BEGIN { printf "ratio    %10.2f %14.2f   (goal: at most 1.10 each)\n", a / b, c / d }'
