#!/usr/bin/env bash
# Set-up, build, then start the game: in a window where there is a display,
# headless (with screenshots) where there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/setup.sh" "$build"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/desktop/quimbarra" "$@"
fi
shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots"/*.png
echo "No display found: running the game headless; screenshots go to $shots"
# The splash, then the world map; then the first level a few seconds in.
for frames in 30 240; do
  "$build/desktop/quimbarra" --headless --frames "$frames" --screenshot "$shots/frame_$frames.png" "$@"
done
"$build/desktop/quimbarra" --headless --level 1 --frames 420 --screenshot "$shots/level1.png" "$@"
echo "Wrote: $(ls "$shots" | tr '\n' ' ')"
