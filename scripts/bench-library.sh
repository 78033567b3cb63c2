#!/usr/bin/env bash
# Times "Meine Filme" opening in the player with libraries of 10 to 20,000
# titled discs: from the click on the panel's hotspot until the X server maps
# the window (bench/mapwatch sends the click and waits for the map event).
# Whole processes under Xvfb; the players (say the build of another commit)
# take turns library by library, min / median / max of the openings.
#
#   scripts/bench-library.sh [runs] [player...]   (5 openings each, build/vevizevi)
#
# The panel is 800 x 135 px at the bottom centre of the screen, the library's
# hotspot at panel pixels 728..792 x 72..88; the library window is centred on
# the screen, its OK button at window pixels 224..424 x 328..352.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
players=("$@")
[[ ${#players[@]} -gt 0 ]] || players=(build/vevizevi)
mapwatch=build/bench/mapwatch
for program in "${players[@]}" "$mapwatch"; do
  [[ -x $program ]] || { echo "build the player and its benchmarks first (cmake --build build)" >&2; exit 1; }
done
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "bench-library: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

screen_w=1280
screen_h=1024
source scripts/virtual-screen.sh
start_virtual_screen "$screen_w" "$screen_h"
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

hotspot=("$(((screen_w - 800) / 2 + 760))" "$((screen_h - 135 + 80))")
ok=("$(((screen_w - 432) / 2 + 324))" "$(((screen_h - 361) / 2 + 340))")

# A store with a user name and that many titled discs, each with statistics.
seed_library() {
  local config=$1 discs=$2
  scripts/seed-store.sh "$config"
  sqlite3 "$config/vevizevi/hkcu.sqlite3" <<SQL
INSERT OR IGNORE INTO key VALUES ('Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $discs - 1)
INSERT INTO key SELECT 'Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\' || (4711000000000000 + i) FROM n;
INSERT INTO value SELECT path, '', 1, CAST('Film ' || ((CAST(substr(path, -6) AS INTEGER) * 7919) % $discs) AS BLOB)
  FROM key WHERE path LIKE 'Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\%';
INSERT INTO value SELECT path, 'Running Time', 1, CAST('12' AS BLOB)
  FROM key WHERE path LIKE 'Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\%';
SQL
}

declare -A times
for discs in 10 1000 10000 20000; do
  for program in "${players[@]}"; do
    config=$work/config
    rm -rf "$config"
    seed_library "$config" "$discs"
    XDG_CONFIG_HOME=$config "$program" >"$work/player.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_for_window "$pid" "$work/player.log"
    for ((i = 0; i < runs; i++)); do
      "$mapwatch" "Meine Filme" xdotool mousemove "${hotspot[@]}" click 1 >"$work/result" ||
        { echo "bench-library: the library window did not open" >&2; exit 1; }
      read -r ms _ <"$work/result"
      times[$program.$discs]+="$ms "
      xdotool mousemove "${ok[@]}" click 1
      sleep 0.5
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done

# "min / median / max" of the numbers given.
spread() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int(NR / 2) + 1], v[NR] }'; }
echo "click to \"Meine Filme\" mapped, ms (min / median / max of $runs openings)"
for program in "${players[@]}"; do
  for discs in 10 1000 10000 20000; do
    # shellcheck disable=SC2086
    printf '%-34s %6s discs  %s\n' "$program" "$discs" "$(spread ${times[$program.$discs]})"
  done
done
