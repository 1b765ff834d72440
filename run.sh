#!/usr/bin/env bash
# Installs what is missing, builds, starts the maker's configuration server on a free loopback
# port with the demo content (content/), and runs the game against it: in a window where a
# display exists, otherwise a headless autoplay of a mission that prints what happens. The server
# stops when the game ends, and its request log is shown.
#   ./run.sh             the game against the local configuration server
#   ./run.sh --offline   the game with its built-in documents alone, no server
# Other arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh release

offline=0
args=()
for a in "$@"; do
  if [ "$a" = "--offline" ]; then offline=1; else args+=("$a"); fi
done

mode=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing one mission headless with the autopilot."
  mode=(--headless --autoplay)
fi

if [ "$offline" = 1 ]; then
  exec build/release/rescue "${mode[@]}" --offline "${args[@]}"
fi

log="$(mktemp)"
build/release/server/rescue-config-server --content content --port 0 >"$log" 2>&1 &
server=$!
stop_server() {
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  if [ -s "$log" ]; then
    echo "Configuration server's request log:"
    sed 's/^/  /' "$log"
  fi
  rm -f "$log"
}
trap stop_server EXIT

url=""
for _ in $(seq 200); do
  url="$(sed -n 's/^listening on //p' "$log")"
  [ -n "$url" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "The configuration server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$url" ]; then
  echo "The configuration server did not say where it listens." >&2
  exit 1
fi
echo "Configuration server with content/ at $url"

status=0
build/release/rescue "${mode[@]}" --config-host "$url" "${args[@]}" || status=$?
exit "$status"
