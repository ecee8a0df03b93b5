#!/bin/sh
# Runs a test program against a gnome-keyring of its own: unlocked with a throwaway password, its
# keyring files and control socket in a temporary folder, so that neither the developer's own
# keyring nor another run of the suite on this machine (another checkout, the sanitizer build)
# shares its entries. Meant to run inside dbus-run-session.
#   with-private-keyring.sh GNOME_KEYRING_DAEMON PROGRAM [ARGS...]
set -eu
daemon=$1
shift
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
echo pagora-throwaway | "$daemon" --unlock --components=secrets >/dev/null
"$@"
