#!/usr/bin/env bash
# Installs what building, playing, testing and packaging need on Debian.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config clang libclang-rt-dev file \
    libsdl2-dev libmikmod-dev libgtest-dev libbenchmark-dev >/dev/null
