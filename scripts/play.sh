#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Without a display it runs headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DTEKKO_TESTS=OFF -DTEKKO_BENCH=OFF
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless for 500 frames as a new player, your saved progress left alone (pass your own options to change that)."
  [ ${#args[@]} -gt 0 ] || args=(--frames 500)
  args=(--headless "${args[@]}")
fi
exec "$root/build/src/main/tekko" "${args[@]}"
