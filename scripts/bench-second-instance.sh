#!/usr/bin/env bash
# Times a second instance of the player from its start until it has ended,
# while a first instance runs on the same store: whole processes, taking
# turns run by run with a baseline (/bin/true: starting any process), min,
# median and max in ms. More players (say the
# build of another commit) take their turns too, each beside a first
# instance of its own, for a before and after on the same load.
#   usage: scripts/bench-second-instance.sh [runs] [player...]   (50 runs of build/vevizevi)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
shift || true
players=("$@")
[[ ${#players[@]} -gt 0 ]] || players=(build/vevizevi)
for program in "${players[@]}"; do
  [[ -x $program ]] || { echo "build the player first (cmake --build build)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

python3 - "$runs" "$work" "${players[@]}" <<'PY'
import os, statistics, subprocess, sys, time

runs, work, players = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
firsts, envs = [], {}
for i, player in enumerate(players):
    env = dict(os.environ, XDG_CONFIG_HOME=f"{work}/config-{i}", HOME=work)
    subprocess.run(["scripts/seed-store.sh", env["XDG_CONFIG_HOME"]], check=True, stdout=subprocess.DEVNULL)
    first = subprocess.Popen([player], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lock = f"{env['XDG_CONFIG_HOME']}/vevizevi/hkcu.sqlite3"
    # The first instance has its store open once its lock and store are there.
    deadline = time.time() + 30
    while not os.path.exists(lock + "-wal") and time.time() < deadline:
        time.sleep(0.05)
    time.sleep(1)
    firsts.append(first)
    envs[player] = env

def once(argv, env):
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    code = child.wait()
    return (time.perf_counter() - start) * 1000, code

baseline = "/bin/true"
times = {p: [] for p in players + [baseline]}
for _ in range(runs):
    for p in players + [baseline]:
        ms, code = once([p], envs.get(p, os.environ))
        if code != 0:
            sys.exit(f"{p} ended with {code}: is the first instance running?")
        times[p].append(ms)
for p in players + [baseline]:
    t = times[p]
    print(f"{p}: {runs} runs, ms min {min(t):.1f} median {statistics.median(t):.1f} max {max(t):.1f}")
for first in firsts:
    if first.poll() is not None:
        sys.exit("a first instance ended early")
    first.terminate()
    first.wait()
PY
