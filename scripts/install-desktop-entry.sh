#!/usr/bin/env bash
# Registers the client as the handler of "pagora:" links for the current user: writes
# ~/.local/share/applications/pagora.desktop (MimeType=x-scheme-handler/pagora;) pointing at the
# given executable, with any further arguments placed before the link.
# Usage: scripts/install-desktop-entry.sh [path/to/pagora] [client options...]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="${1:-${BUILD_DIR:-build}/src/app/pagora}"
shift || true
BIN="$(realpath -m "$BIN")"
APPS="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$APPS"

# Desktop-entry quoting: every argument in double quotes, with \ " ` $ escaped.
quote() {
  local s="$1"
  s="${s//\\/\\\\\\\\}"
  s="${s//\"/\\\\\"}"
  s="${s//\`/\\\\\`}"
  s="${s//\$/\\\\\$}"
  printf '"%s"' "$s"
}
EXEC="$(quote "$BIN")"
for arg in "$@"; do EXEC="$EXEC $(quote "$arg")"; done

TMP="$(mktemp "$APPS/.pagora.desktop.XXXXXX")"
# sed replacement: escape & and the delimiter
ESCAPED="$(printf '%s' "$EXEC" | sed -e 's/[\\&|]/\\&/g')"
sed -e "s|@EXEC@|$ESCAPED|" packaging/pagora.desktop.in > "$TMP"
mv -f "$TMP" "$APPS/pagora.desktop"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$APPS/pagora.desktop" || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$APPS" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default pagora.desktop x-scheme-handler/pagora >/dev/null 2>&1 || true
fi
echo "install-desktop-entry: pagora: links open $BIN"
