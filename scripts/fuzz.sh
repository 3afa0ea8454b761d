#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus for a
# bounded time, two at a time, with few file handles so that a reader leaking
# one fails at once.   scripts/fuzz.sh [build-dir] [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
secs=${2:-20}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DZOLTAM_FUZZ=ON -DZOLTAM_TESTS=OFF \
    -DZOLTAM_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzzers
export ASAN_OPTIONS=detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fuzz() { # target name
    local name=$1 corpus=tests/fuzz/corpus/$1 log=$work/$1.log
    mkdir "$work/$name"
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work/$name"/
    if ! (ulimit -n 256 && exec "$(realpath "$dir/tests/fuzz_$name")" -max_total_time="$secs" \
        -timeout=10 -rss_limit_mb=4096 "$work/$name" >"$log" 2>&1); then
        tail -n 40 "$log"
        echo "fuzz target $name failed"
        touch "$work/failed"
        return 1
    fi
    echo "-- fuzz $name (${secs}s): $(tail -n 1 "$log")"
}

for f in "$dir"/tests/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
    fuzz "${name#fuzz_}" &
done
wait
if [ -e "$work/failed" ]; then exit 1; fi
