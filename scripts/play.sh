#!/usr/bin/env bash
# Builds everything (programs and data set) and starts the game from its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
cd build/game
exec ./ZOLTAM "$@"
