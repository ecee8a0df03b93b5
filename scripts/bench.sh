#!/usr/bin/env bash
# Builds the benchmarks and pagora-store, runs every benchmark once on this machine and prints
# one table: each figure beside its baseline (measured in the same run, or the goal where
# nothing can be measured alongside) and their ratio. The screens run under a virtual X server
# (xvfb-run), as a desktop would draw them.
#
#   scripts/bench.sh            everything (the first run also generates the demo catalogue)
#   BENCH_OUT=dir scripts/bench.sh   keep the raw outputs in dir (default: a temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
export BUILD_DIR

BENCHES=(bench_idle_cpu bench_startup bench_book_open bench_reader_pages bench_layout
         bench_recordstore bench_reader_stall bench_book_store)
scripts/build.sh --target pagora-store "${BENCHES[@]}"

OUT="${BENCH_OUT:-$(mktemp -d)}"
mkdir -p "$OUT"
BIN="$BUILD_DIR/bench"
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")
export PAGORA_STORE_BIN="$BUILD_DIR/server/app/pagora-store"
export QT_QUICK_CONTROLS_STYLE=Material

step() { printf '%s\n' "-- $*" >&2; }

# Google Benchmark programs: JSON for the table, the console output beside it.
gbench() {
  local name=$1; shift
  step "$name"
  "$@" "$BIN/$name" --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >"$OUT/$name.log" 2>&1 \
    || echo "$name failed (see $OUT/$name.log)" >&2
}
# Programs that print table lines of their own, under the virtual X server.
plain() {
  local name=$1; shift
  step "$name $*"
  "${XVFB[@]}" "$BIN/$name" "$@" >>"$OUT/$name.log" 2>&1 || echo "$name failed (see $OUT/$name.log)" >&2
}

# The full demo catalogue (its 320-page book), generated once into the temporary folder; the
# book benchmarks share it.
CATALOGUE="${TMPDIR:-/tmp}/pagora-bench-catalogue-v3"
if [ ! -f "$CATALOGUE/catalogue.json" ]; then
  step "generating the demo catalogue into $CATALOGUE"
  GEN=$(mktemp -d)
  "$PAGORA_STORE_BIN" --data-dir "$GEN/data" --catalogue-dir "$CATALOGUE" --port 0 --port-file "$GEN/port" --quiet \
    >"$GEN/log" 2>&1 &
  GEN_PID=$!
  while [ ! -s "$GEN/port" ] && kill -0 $GEN_PID 2>/dev/null; do sleep 0.5; done
  kill $GEN_PID 2>/dev/null || true
  wait $GEN_PID 2>/dev/null || true
  rm -rf "$GEN"
fi
export PAGORA_BENCH_CATALOGUE="$CATALOGUE"

: >"$OUT/bench_idle_cpu.log"
for screen in home library book reader minimised; do
  plain bench_idle_cpu "$screen" 10
done
: >"$OUT/bench_startup.log"
plain bench_startup
: >"$OUT/bench_book_open.log"
plain bench_book_open
gbench bench_reader_pages env QT_QPA_PLATFORM=offscreen
gbench bench_layout
gbench bench_recordstore
gbench bench_reader_stall env QT_QPA_PLATFORM=offscreen
step bench_book_store
QT_QPA_PLATFORM=offscreen "$BIN/bench_book_store" >"$OUT/bench_book_store.log" 2>&1 \
  || echo "bench_book_store failed (see $OUT/bench_book_store.log)" >&2

echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2/1048576}' /proc/meminfo)," \
     "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Raw outputs: $OUT"
echo
python3 bench/table.py "$OUT"
