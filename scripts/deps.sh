#!/usr/bin/env bash
# Installs what building, playing, testing and packaging need on Debian.
set -euo pipefail
cd "$(dirname "$0")"
./apt-get.sh update -qq
./apt-get.sh install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-dev file \
    libsdl2-dev libmikmod-dev libgtest-dev libbenchmark-dev >/dev/null
