#!/usr/bin/env bash
# Installs what the project needs, builds it and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The same tests once more, built with the address and undefined-behaviour
# sanitizers (float-to-int overflow included); the first report fails the
# run. Leaks are not checked: the only ones reported come from libvlc's
# unloaded plugins and D-Bus.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVVZ_SANITIZE=ON >/dev/null
cmake --build build-asan
(cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)")
