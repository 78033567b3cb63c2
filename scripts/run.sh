#!/usr/bin/env bash
# Installs what the project needs, builds the player and starts it.
# Without an optical drive (and without DVD_DEVICE set) it plays the sample disc.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vevizevi sample-disc
if [[ -z ${DVD_DEVICE:-} && ! -e /dev/dvd && ! -e /dev/sr0 ]]; then
  export DVD_DEVICE=$PWD/build/sample-disc
fi
exec ./build/vevizevi "$@"
