#!/bin/sh
# `make play`: starts a game server on a free loopback port (its SQLite file in
# the player's preference folder), runs the game against it, and stops the
# server when the game ends, so nothing is left running.
# Usage: server/play-local.sh BUILD_DIR [game flags...]
set -eu
build=$1
shift
prefs=${OSTREVALE_PREFS:-${XDG_DATA_HOME:-$HOME/.local/share}/Orvelka/Ostrevale}
mkdir -p "$prefs"
first=$(mktemp)
"$build/server/ostrevale-server" --listen 127.0.0.1:0 --store "sqlite:$prefs/server.db" \
    >"$first" 2>>"$prefs/server.log" &
server=$!
stop() {
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$first"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The first line the server prints names its address.
url=""
tries=0
while [ -z "$url" ] && [ $tries -lt 300 ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "play: the game server did not start, see $prefs/server.log" >&2
        exit 1
    fi
    url=$(sed -n 's/^listening on //p' "$first")
    [ -n "$url" ] || sleep 0.1
    tries=$((tries + 1))
done
if [ -z "$url" ]; then
    echo "play: the game server printed no address, see $prefs/server.log" >&2
    exit 1
fi
echo "play: game server at $url (log: $prefs/server.log)"
"$build/host/desktop/ostrevale" --data "$build/data" --server "$url" "$@"
