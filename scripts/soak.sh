#!/usr/bin/env bash
# The seeded soak for minutes instead of the suite's 20 seconds: paging and annotating while
# pagora-store's faults switch at random, then the local copy and the service must agree.
#   scripts/soak.sh [SECONDS [SEED]]      (defaults: 300 seconds, a random seed, printed)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
export PAGORA_SOAK_SECONDS="${1:-300}"
export PAGORA_SOAK_SEED="${2:-$(( (RANDOM << 15) | RANDOM ))}"
echo "soak: $PAGORA_SOAK_SECONDS s, seed $PAGORA_SOAK_SEED (run again with: scripts/soak.sh $PAGORA_SOAK_SECONDS $PAGORA_SOAK_SEED)"
ctest --test-dir "$BUILD_DIR" -R '^controllers\.tst_soak$' --output-on-failure --timeout $(( PAGORA_SOAK_SECONDS * 3 + 300 ))
