#!/usr/bin/env bash
# Builds the picture generator and redraws every built-in picture into
# resources/pictures/. The output is deterministic: running it again on the
# same system gives the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S resources/generator -B build-generator -G Ninja >/dev/null
cmake --build build-generator
mkdir -p resources/pictures
QT_QPA_PLATFORM=offscreen ./build-generator/drawpictures resources/pictures
