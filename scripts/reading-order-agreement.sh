#!/usr/bin/env bash
# Prints the next-word agreement of the reading order with the OCR engine's order, page by page
# and overall, on the corpus in tests/fixtures/reading-order (tools/readingorder/agreement.py says
# how it is counted). Exits non-zero when a page is under 97 % or the whole under 99 %.
#
#   scripts/reading-order-agreement.sh [BUILD_DIR] [--show]     (default: ./build)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then BUILD="$1"; shift; fi
TOOL="$BUILD/tools/pagelayout/pagora-pagelayout"
if [ ! -x "$TOOL" ]; then
  cmake --build "$BUILD" --target pagora-pagelayout
fi
exec python3 "$ROOT/tools/readingorder/agreement.py" "$TOOL" "$ROOT/tests/fixtures/reading-order" "$@"
