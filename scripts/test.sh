#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit, controller, ui, server and e2e tests,
# then the fuzz targets for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/build.sh
scripts/fuzz.sh
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
