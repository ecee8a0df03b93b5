#!/usr/bin/env bash
# Regenerates the reading-order corpus in tests/fixtures/reading-order/: draws every page
# description (layouts/*.json) with pagora-ocrpages, reads the picture with the OCR engine
# (Persian and English) and keeps its words as the page JSON the client reads, with the engine's
# own word order as the expected reading order. The pictures stay in a temporary folder.
#
#   scripts/reading-order-corpus.sh [BUILD_DIR]       (default: ./build)
#
# Needs tesseract-ocr, tesseract-ocr-fas and tesseract-ocr-eng (scripts/install-deps.sh).
# The tests read only the committed results; they never run the engine.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
CORPUS="$ROOT/tests/fixtures/reading-order"
DRAW="$BUILD/tools/ocrpages/pagora-ocrpages"

command -v tesseract >/dev/null || { echo "reading-order-corpus: tesseract is missing (scripts/install-deps.sh)" >&2; exit 1; }
if [ ! -x "$DRAW" ]; then
  cmake --build "$BUILD" --target pagora-ocrpages
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for layout in "$CORPUS"/layouts/*.json; do
  name="$(basename "$layout" .json)"
  "$DRAW" "$layout" "$WORK/$name.png"
  read -r width height < <(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d.get("width",1700), d.get("height",2200))' "$layout")
  # One thread each: the results do not depend on the machine's load.
  OMP_THREAD_LIMIT=1 tesseract "$WORK/$name.png" "$WORK/$name" -l fas+eng --psm 3 hocr 2>/dev/null
  python3 "$ROOT/tools/readingorder/hocr_to_page.py" "$WORK/$name.hocr" "$width" "$height" \
    "$CORPUS/$name.page.json" "$CORPUS/$name.expected.txt"
  echo "reading-order-corpus: $name ($(wc -l < "$CORPUS/$name.expected.txt") words)"
done
