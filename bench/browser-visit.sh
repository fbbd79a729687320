#!/usr/bin/env bash
# One visit to the web build in Debian's Chromium on the current display and sound server, as a
# viewer makes it: the site served on the loopback address, the page full screen, a click on it
# once the program has loaded (until the sound device opens), then the whole demo, until the page
# closes its sound device at the end. bench/dropouts.sh starts it in place of the demo program.
# Needs chromium, node, xdotool, pulseaudio-utils; DISPLAY and PULSE_SERVER set.
# Usage: bench/browser-visit.sh SITE-FOLDER [LOG-FOLDER]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "$1")
logs=${2:-$(mktemp -d)}
mkdir -p "$logs"
[ -f "$site/index.html" ] || { echo "browser-visit: no web build in $site (tools/build-web.sh)" >&2; exit 1; }
ready_s=120  # loading the page and the program, on a busy machine
run_s=300    # the demo's minute, on a busy machine

server_pid=""
browser_pid=""
stop() {
    [ -z "$browser_pid" ] || { kill -TERM "$browser_pid" 2>/dev/null || true; wait "$browser_pid" 2>/dev/null || true; }
    [ -z "$server_pid" ] || { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
}
trap stop EXIT

# The tests' static server (tools/lib/site-server.mjs), on a port of its own that it prints.
node --input-type=module -e 'const { serveSite } = await import(process.argv[1]);
    console.log((await serveSite(process.argv[2])).url);' "$root/tools/lib/site-server.mjs" "$site" \
    >"$logs/http.log" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 100); do
    url=$(grep -m1 '^http://' "$logs/http.log" || true)
    [ -z "$url" ] || break
    sleep 0.1
done
[ -n "$url" ] || { echo "browser-visit: the web server did not start" >&2; exit 1; }

# Software WebGL 2 (SwiftShader through ANGLE); no sandbox as root; nothing that reaches for a
# network this machine may not have.
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
chromium --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --user-data-dir="$logs/profile" \
    --no-first-run --no-default-browser-check --disable-background-networking --disable-component-update \
    --disable-sync --disable-quic --kiosk --window-position=0,0 --window-size="${screen/x/,}" \
    "$url" >"$logs/chromium.log" 2>&1 &
browser_pid=$!

playing() {
    [ -n "$(pactl list sink-inputs short 2>/dev/null)" ]
}
# The page ignores a click until the program has loaded; the sound device opens with the start.
for _ in $(seq "$ready_s"); do
    xdotool mousemove "$(( ${screen%x*} / 2 ))" "$(( ${screen#*x} / 2 ))" click 1 2>/dev/null || true
    sleep 1
    playing && break
done
playing || { echo "browser-visit: the demo did not start within $ready_s s" >&2; exit 1; }
for _ in $(seq $((run_s * 10))); do
    playing || exit 0
    sleep 0.1
done
echo "browser-visit: the demo still played after $run_s s" >&2
exit 1
