#!/bin/sh
# Requests per second and latency of ostrevale-server on SQLite beside nginx
# serving a file of the same answer size, with wrk at 64 connections: the
# version check, and a help text whose login is cached; then each of the two
# again at half the peak wrk found, paced by bench_server_load (wrk itself has
# no rate option). Prints one table.
# Usage: bench/server-wrk.sh [BUILD_DIR] [SECONDS]   (needs wrk and nginx)
set -eu
build=${1:-build/release}
seconds=${2:-10}
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill -TERM "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -f "$work/nginx.pid" ] && kill -QUIT "$(cat "$work/nginx.pid")" 2>/dev/null
    sleep 0.2
    rm -rf "$work"
}
trap cleanup EXIT

"$build/server/ostrevale-server" --listen 127.0.0.1:0 --store "sqlite:$work/bench.db" --workers 4 \
    >"$work/first" 2>/dev/null &
server=$!
url=""
while [ -z "$url" ]; do sleep 0.1; url=$(sed -n 's/^listening on //p' "$work/first"); done

body() { printf '%s' "$1" | "$build/tools/vxtool" codec encode --body >"$2"; }
role() { printf '%s_1_Guan Yu_0_1_3_120_120_120_120_120_120_120_120_120' "$1"
         i=15; while [ $i -le 50 ]; do if [ $i -eq 23 ]; then printf '_%s' "$2"; else printf '_0'; fi; i=$((i+1)); done
         printf '_'; }
roles="$(role 1 91)#$(role 2 24)#$(role 3 26)"
body "ops@ostrevale.example^48213957^Bench^7^id^119^0^0^3^0^0^$roles^Desktop" "$work/register"
curl -s -o /dev/null --data-binary @"$work/register" "${url}vx/createarmy"
body "7^4^600^3^5^2^119^1^27^300^119-7-20261224115959-12345^90^^^^3^^^Desktop" "$work/version"
body "ops@ostrevale.example^48213957^Bench^7^id^119^25^0^600^90^3" "$work/help"
curl -s -o "$work/answer" --data-binary @"$work/version" "${url}vx/chk_ver"

mkdir -p "$work/www"
cp "$work/answer" "$work/www/answer"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http { access_log off; server { listen 127.0.0.1:$port; root $work/www; } }
CONF
nginx -c "$work/nginx.conf" -p "$work"

post() { cat >"$work/$1.lua" <<LUA
wrk.method = "POST"
local f = io.open("$work/$1", "rb"); wrk.body = f:read("*a"); f:close()
wrk.headers["Content-Type"] = "application/json; charset=utf-8"
LUA
}
post version
post help
run() { wrk -t 4 -c 64 -d "${seconds}s" --latency "$@" 2>&1; }
row() {
    rps=$(printf '%s\n' "$2" | awk '/Requests\/sec/ {print $2}')
    p50=$(printf '%s\n' "$2" | awk '$1 == "50%" {print $2}')
    p99=$(printf '%s\n' "$2" | awk '$1 == "99%" {print $2}')
    printf '| %s | %s | %s | %s |\n' "$1" "$rps" "$p50" "$p99"
}
nginx_out=$(run "http://127.0.0.1:$port/answer")
version_out=$(run -s "$work/version.lua" "${url}vx/chk_ver")
help_out=$(run -s "$work/help.lua" "${url}vx/message")

# Open loop at half the peak: latency counts from each request's planned start.
server_port=${url##*:}
half() { printf '%s\n' "$1" | awk '/Requests\/sec/ {printf "%d", $2 / 2}'; }
paced() { "$build/bench/bench_server_load" paced --port "${server_port%/}" --target "$1" --body "$2" \
              --rate "$(half "$3")" --connections 64 --seconds "$seconds"; }
version_paced=$(paced /vx/chk_ver "$work/version" "$version_out")
help_paced=$(paced /vx/message "$work/help" "$help_out")
rss=$(ps -o rss= -p "$server")
value() { printf '%s\n' "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
paced_row() { printf '| %s | %s | %s | %s |\n' "$1" "$(value achieved "$2")" "$(value p50 "$2")" "$(value p99 "$2")"; }

echo "| what | requests/s | p50 | p99 |"
echo "|---|---|---|---|"
row "nginx, the same answer as a file" "$nginx_out"
row "server, version check" "$version_out"
row "server, help text (login cached)" "$help_out"
paced_row "server, version check at half its peak" "$version_paced"
paced_row "server, help text at half its peak" "$help_paced"
echo "server resident memory after the runs: $((rss / 1024)) MiB"
printf '%s\n%s\n' "$version_paced" "$help_paced"
worst=$(printf '%s\n%s\n' "$(value p99 "$version_paced")" "$(value p99 "$help_paced")" | sed 's/ms$//' | sort -g | tail -1)
echo "goal, p99 at most 10 ms at half the peak: $(awk -v p="$worst" 'BEGIN { print (p <= 10 ? "met" : "missed") }')"
