#!/usr/bin/env bash
# Times the huge texts beside normal ones: a film record whose stored values
# are 10 million characters long opened in "Meine Filme", the resume question
# with a 10-million-character title, and the arrow keys in a design list with
# a 100-million-character line. Each case runs with a 20-character value as
# its baseline.
#   usage: scripts/bench-hugetexts.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/hugetexts_bench
[[ -x $bench ]] || { echo "build the benchmarks first (cmake --build build)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen /usr/bin/time -f "whole run: %e s, peak memory %M KB" "$bench" --benchmark_counters_tabular=true
