#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus for a
# bounded time.   scripts/fuzz.sh [build-dir] [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
secs=${2:-20}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DZOLTAM_FUZZ=ON -DZOLTAM_TESTS=OFF \
    -DZOLTAM_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0
for f in "$dir"/tests/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f"); name=${name#fuzz_}
    corpus=tests/fuzz/corpus/$name
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "-- fuzz $name (${secs}s)"
    log=$work.log
    if ! "$(realpath "$f")" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 \
        "$work" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz target $name failed"
        exit 1
    fi
    tail -n 1 "$log"
    rm -f "$log"
    rm -rf "$work"
done
