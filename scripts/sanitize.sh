#!/usr/bin/env bash
# Debug build with the address and undefined-behaviour sanitizers in its own folder
# (SANITIZE_DIR, default build-sanitize/), then the whole test suite on it. A continuation left to
# a destroyed context asserts in a Debug build, and memory errors stop the test that made them,
# so a green run here means neither happened in any test.
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZE_DIR="${SANITIZE_DIR:-build-sanitize}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pagora-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [ ! -f "$SANITIZE_DIR/build.ninja" ]; then
  cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$SANITIZE_DIR" --parallel "${JOBS:-$(nproc)}" "$@"
# Qt and the system libraries are not built with the sanitizers: leaks they keep until exit are
# not ours to report, everything else is.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$SANITIZE_DIR" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 1800 \
  ${CTEST_ARGS:-}
