#!/usr/bin/env bash
# Builds the programs and the data set (not the tests) and starts the game from
# its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target ZOLTAM setup install_program joypad gamedata gamedemos
cd build/game
exec ./ZOLTAM "$@"
