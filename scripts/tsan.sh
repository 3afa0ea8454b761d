#!/usr/bin/env bash
# Builds the clock, sound and stage tests with ThreadSanitizer and runs them: the
# tick thread (weather, mixing) against the main loop and its sound calls.
#   scripts/tsan.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-tsan}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cmake -S . -B "$dir" -G Ninja -DZOLTAM_TSAN=ON -DZOLTAM_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target test_sound test_flow
"$dir"/tests/test_sound
"$dir"/tests/test_flow --gtest_filter='Game.NewGameThroughShopStageStatisticsAndChain:Game.StagesIn320x200MenusIn640x480:*Demo*'
