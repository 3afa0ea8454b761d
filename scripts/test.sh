#!/usr/bin/env bash
# Builds everything in the given folder and runs the test suite.
#   scripts/test.sh [build-dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
# Twice as many tests as cores: the stage runs spend most of their time waiting
# on the wall clock (menus, fades), and their figures do not hang on the load.
ctest --test-dir "$dir" -j "$((2 * $(nproc)))" --output-on-failure --timeout 300
