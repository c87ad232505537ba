#!/usr/bin/env bash
# Prepares build/levels-tiled/, where the level sources open in Tiled with
# their pictures, and opens one level there when Tiled is installed.
# Usage: tools/levelgen/open-in-tiled.sh [build-dir] [level-number]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
level=${2:-1}
dir=$build/levels-tiled

cmake --build "$build" --target assetgen levelgen >/dev/null
"$build/tools/assetgen/assetgen" --out "$dir/assets" --content "$root/content" --no-mask --threads 4 >/dev/null
"$build/tools/levelgen/levelgen" --tiled "$dir" --assets "$dir/assets" --levels "$root/content/levels"
echo "Levels ready in $dir (a scratch copy: changes there do not reach content/levels)"
if command -v tiled >/dev/null 2>&1 && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  tiled "$dir/level$level.tmx" >/dev/null 2>&1 &
else
  echo "Open $dir/level$level.tmx in Tiled (apt-get install tiled)"
fi
