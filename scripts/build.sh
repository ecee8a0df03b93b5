#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pagora-ccache}"
export CCACHE_BASEDIR="$PWD"
# Debug builds would otherwise key every object on the checkout's folder, and a fresh clone
# elsewhere would rebuild everything.
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
# JOBS caps the compilers when several builds share one machine.
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" "$@"
