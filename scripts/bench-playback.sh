#!/usr/bin/env bash
# Plays the sample disc with the player and with VLC itself on a virtual
# screen, taking turns run by run, and reports the CPU time and peak memory of
# each side (min / median / max over the runs) and the ratio of the medians.
#
#   scripts/bench-playback.sh [--tool] [--runs N] [seconds] [player...]
#                                          (default: 3 runs of 30 s, build/vevizevi)
#
# Both sides get the same libvlc, disc and start options, the same audio
# outputs (the player's choice: a sound server or none when the machine has no
# sound card) and a picture window of the same size: cvlc draws into a plain
# window (bench/barewindow) as large as the window the player's engine draws
# into (ENGINE_W x ENGINE_H, by default the one of a 16:9 title in a video
# window 1024 px wide), as libvlc draws into the player's. The CPU
# time is taken over the same stretch of playing on both sides: from 2 s after
# the picture started for the given seconds.
#
# By default it starts the player program and clicks Play on its control
# panel as a user would: the panel is 800 x 135 px at the bottom centre of the
# screen, the Play hotspot at panel pixels x 568..622, y 0..25. The player
# starts from a store that knows the disc, so no new-disc dialog lies over the
# picture. More players (say the build of another commit) take their turns
# too. With --tool it measures the DVD component alone, in a plain window
# (build/tests/dvdplay).
set -euo pipefail
cd "$(dirname "$0")/.."

target=player
seconds=30
runs=3
players=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --tool) target=tool; shift ;;
    --runs) runs=$2; shift 2 ;;
    *[!0-9]*) players+=("$1"); shift ;;
    '') echo "usage: $0 [--tool] [--runs N] [seconds] [player...]" >&2; exit 2 ;;
    *) seconds=$1; shift ;;
  esac
done
[[ ${#players[@]} -gt 0 ]] || players=(build/vevizevi)
[[ $target == tool ]] && players=(build/tests/dvdplay)

for tool in Xvfb xdotool cvlc sqlite3; do
  command -v "$tool" >/dev/null || { echo "bench-playback: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vevizevi vevizevi-discinfo dvdplay barewindow sample-disc >/dev/null
for program in "${players[@]}"; do
  [[ -x $program ]] || { echo "bench-playback: no program $program" >&2; exit 1; }
done

disc=$PWD/build/sample-disc
disc_id=$(build/vevizevi-discinfo "$disc" | awk '$1 == "id" { print $2 }')
[[ -n $disc_id ]] || { echo "bench-playback: the sample disc cannot be read" >&2; exit 1; }
screen_w=1280
screen_h=1024
engine_w=${ENGINE_W:-1024}
engine_h=${ENGINE_H:-584}
source scripts/virtual-screen.sh

start_virtual_screen "$screen_w" "$screen_h"
export DVD_DEVICE=$disc

# The player's audio outputs: see AudioOutputOption in platform/vlc/vlclog.cpp.
vlc_audio=()
compgen -G '/dev/snd/pcmC*D*p' >/dev/null || vlc_audio=(--aout=pulse,dummy)

# Run as root, both run as nobody (as_user), who must reach the work folder.
[[ $(id -u) -eq 0 ]] && chmod 755 "$work"

# CPU ticks (user + system) of a process so far.
ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}
peak_mib() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# A process and all it started: the player's engine runs in a process of its
# own, and both count.
tree() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1"); do tree "$child"; done
}
tree_ticks() { local p sum=0; for p in $1; do sum=$((sum + $(ticks "$p"))); done; echo "$sum"; }
tree_peak_mib() { local p; for p in $1; do peak_mib "$p"; echo; done | awk '{ s += $1 } END { printf "%.1f", s }'; }

# "CPU PEAK" of a process and its children over the measured stretch, which
# starts now. Peaks are added up, so libraries the processes share count twice.
measure() {
  local pid=$1 name=$2 before after processes
  processes=$(tree "$pid")
  before=$(tree_ticks "$processes")
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || { echo "bench-playback: $name ended early:" >&2; cat "$work/$name.log" >&2; exit 1; }
  after=$(tree_ticks "$processes")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v m="$(tree_peak_mib "$processes")" 'BEGIN { printf "%.2f %s\n", t / hz, m }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# One run of a player from a fresh home: the window shown, Play clicked.
run_player() {
  local program=$1 name=$2 home=$work/home-$2
  rm -rf "$home"
  mkdir -p "$home/.config"
  scripts/seed-store.sh "$home/.config" $((1024 * 15)) "$disc_id"
  [[ $(id -u) -eq 0 ]] && chmod -R 777 "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config as_user "$program" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  if [[ $target == player ]]; then
    wait_for_window "$pid" "$work/$name.log"
    xdotool mousemove $(((screen_w - 800) / 2 + 595)) $((screen_h - 135 + 12)) click 1
  fi
  sleep 2
  # The disc is known: no new-disc dialog covers the picture.
  if xdotool search --onlyvisible --name '^DVD Titel und Themen$' >/dev/null 2>&1; then
    echo "bench-playback: the new-disc dialog opened for $name" >&2
    exit 1
  fi
  measure "$pid" "$name"
}

run_vlc() {
  rm -f "$work/xid"
  build/bench/barewindow "${engine_w}x${engine_h}" >"$work/xid" 2>/dev/null &
  local window=$!
  pids+=("$window")
  for _ in $(seq 100); do [[ -s $work/xid ]] && break; sleep 0.1; done
  [[ -s $work/xid ]] || { echo "bench-playback: no window for cvlc" >&2; exit 1; }
  HOME=$work/home-vlc as_user cvlc --no-dvdnav-menu --no-video-title-show "${vlc_audio[@]}" \
    --drawable-xid "$(<"$work/xid")" "dvd://$disc" >"$work/cvlc.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 2
  measure "$pid" cvlc
  kill "$window"
  wait "$window" 2>/dev/null || true
}

mkdir -p "$work/home-vlc"
[[ $(id -u) -eq 0 ]] && chmod 777 "$work/home-vlc"
declare -A cpu mem
sides=("${players[@]}" cvlc)
for ((run = 0; run < runs; run++)); do
  # Each run starts with the next side, so no side always comes first.
  for ((k = 0; k < ${#sides[@]}; k++)); do
    side=${sides[$(((run + k) % ${#sides[@]}))]}
    if [[ $side == cvlc ]]; then
      run_vlc >"$work/result"
    else
      run_player "$side" "p$k" >"$work/result"
    fi
    read -r c m <"$work/result"
    cpu[$side]+="$c " mem[$side]+="$m "
  done
done

# "min median max" of the numbers given.
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[1], v[int(NR / 2) + 1], v[NR] }'; }
echo "playing the sample disc under Xvfb: $runs runs in turns, CPU over ${seconds} s of playing each;"
echo "picture windows ${engine_w}x${engine_h} for cvlc; audio: ${vlc_audio[*]:-the default outputs}"
printf '%-34s %22s %24s\n' "" "CPU s (min med max)" "peak MiB (min med max)"
# shellcheck disable=SC2086
read -r _ vlc_cpu _ < <(spread ${cpu[cvlc]})
# shellcheck disable=SC2086
read -r _ vlc_mem _ < <(spread ${mem[cvlc]})
for side in "${sides[@]}"; do
  # shellcheck disable=SC2086
  read -r c0 c1 c2 < <(spread ${cpu[$side]})
  # shellcheck disable=SC2086
  read -r m0 m1 m2 < <(spread ${mem[$side]})
  awk -v s="$side" -v c0="$c0" -v c1="$c1" -v c2="$c2" -v m0="$m0" -v m1="$m1" -v m2="$m2" -v vc="$vlc_cpu" \
      -v vm="$vlc_mem" 'BEGIN { printf "%-34s %6.2f %6.2f %6.2f   %6.1f %6.1f %6.1f   ratio of medians %.3f CPU, %.2f memory\n",
                               s, c0, c1, c2, m0, m1, m2, c1 / vc, m1 / vm }'
done
echo "goal: CPU at most 1.03 x cvlc's"
