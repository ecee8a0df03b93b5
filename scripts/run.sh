#!/usr/bin/env bash
# Builds the client and the demo service, starts pagora-store with its demo catalogue on a free
# loopback port and opens the client against it. The service stops when the client closes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/build.sh --target pagora pagora-store
DATA="${PAGORA_DEMO_DIR:-$HOME/.local/share/pagora-store}"
mkdir -p "$DATA"
PORT_FILE=$(mktemp)
"$BUILD_DIR/server/app/pagora-store" --data-dir "$DATA" --port 0 --port-file "$PORT_FILE" --demo-code 123456 &
STORE_PID=$!
trap 'kill $STORE_PID 2>/dev/null || true; rm -f "$PORT_FILE"' EXIT
for _ in $(seq 1 600); do
  [ -s "$PORT_FILE" ] && break
  kill -0 $STORE_PID 2>/dev/null || { echo "pagora-store did not start"; exit 1; }
  sleep 0.5
done
PORT=$(cat "$PORT_FILE")
echo "pagora-store listens on http://127.0.0.1:$PORT"
# "pagora:" links (the payment return) reach this client through its desktop entry.
scripts/install-desktop-entry.sh "$BUILD_DIR/src/app/pagora" --service-url "http://127.0.0.1:$PORT" || true
"$BUILD_DIR/src/app/pagora" --service-url "http://127.0.0.1:$PORT" "$@"
