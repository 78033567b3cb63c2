#!/usr/bin/env bash
# Installs what the project needs, builds the player and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vevizevi
exec ./build/vevizevi "$@"
