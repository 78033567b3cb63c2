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
# run. The tests give the sanitizers their options themselves
# (tests/CMakeLists.txt), with the leaks of libraries listed in
# tests/sanitizers/lsan.supp. The desktop suite is left out: it plays real
# video drawn by Mesa's llvmpipe, which under the sanitizers falls behind the
# playing times its tests wait for.
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVVZ_SANITIZE=ON >/dev/null
cmake --build build-san
(cd build-san && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -LE desktop)
