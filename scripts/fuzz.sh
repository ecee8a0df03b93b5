#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR="${FUZZ_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-20}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pagora-ccache}"
export CCACHE_BASEDIR="$PWD"
# Debug builds would otherwise key every object on the checkout's folder, and a fresh clone
# elsewhere would rebuild everything.
export CCACHE_NOHASHDIR=1
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CXX=clang++ CC=clang cmake -S . -B "$FUZZ_DIR" -G Ninja -DPAGORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$FUZZ_DIR" --parallel "${JOBS:-$(nproc)}"
shopt -s nullglob
for fuzzer in "$FUZZ_DIR"/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="tests/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${SECONDS_EACH}s"
  "$fuzzer" -max_total_time="$SECONDS_EACH" -print_final_stats=0 "$work" > "$work.log" 2>&1 || {
    tail -40 "$work.log"; echo "fuzz: $name FAILED"; exit 1; }
  rm -rf "$work" "$work.log"
done
