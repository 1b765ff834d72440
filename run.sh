#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window where a display exists,
# otherwise a headless autoplay of a mission that prints what happens. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/rescue "$@"
else
  echo "No display found: playing one mission headless with the autopilot."
  exec build/release/rescue --headless --autoplay "$@"
fi
