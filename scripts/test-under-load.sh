#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) on a busy machine, as a developer's
# CI may be: run it before landing a change to tests, waits, timers or
# processes. Not part of CI.
#
#   test-under-load.sh [--cores N] [--runs N]
#
# Without --cores, a busy loop spins on every core beside the tests. With
# --cores N, the tests and N busy loops all run on the first N cores only
# (taskset), as on an N-core machine that is busy with something else.
# --runs N runs the command N times in a row (default 1). Prints the time of
# each run and ends with the status of the first run that failed.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=""
runs=1
while (($#)); do
  case $1 in
    --cores) cores=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: $(basename "$0") [--cores N] [--runs N]" >&2; exit 2 ;;
  esac
done

pin=()
loops=$(nproc)
if [[ -n $cores ]]; then
  ((cores >= 1 && cores <= $(nproc))) || { echo "test-under-load: --cores takes 1 to $(nproc)" >&2; exit 2; }
  pin=(taskset -c "0-$((cores - 1))")
  loops=$cores
fi

busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_load EXIT
for _ in $(seq "$loops"); do
  "${pin[@]}" bash -c 'while :; do :; done' &
  busy+=($!)
done
if [[ -n $cores ]]; then
  echo "test-under-load: tests and ${loops} busy loops on ${cores} of $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
else
  echo "test-under-load: ${loops} busy loops beside the tests, one on every core; load $(cut -d' ' -f1-3 /proc/loadavg)"
fi

status=0
for run in $(seq "$runs"); do
  start=$SECONDS
  run_status=0
  "${pin[@]}" ./scripts/test.sh || run_status=$?
  took=$((SECONDS - start))
  printf 'test-under-load: run %d of %d %s in %dm%02ds; load %s\n' "$run" "$runs" \
    "$([[ $run_status -eq 0 ]] && echo passed || echo "FAILED (status $run_status)")" \
    $((took / 60)) $((took % 60)) "$(cut -d' ' -f1-3 /proc/loadavg)"
  ((status == 0)) && status=$run_status
done
exit "$status"
