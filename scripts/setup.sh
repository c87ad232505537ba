#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
# Usage: scripts/setup.sh [build-dir [target...]]   (every target without any;
# QB_JOBS: parallel build jobs, all cores by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
targets=("${@:2}")

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libpng-dev libexpat1-dev zlib1g-dev
  libcurl4-openssl-dev libmbedtls-dev rapidjson-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core libmp3lame-dev
  googletest libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  python3 xvfb xdotool tiled
  libtiled-dev qtbase5-dev
)
"$root/scripts/install-packages.sh" "${packages[@]}"

# Ninja for a new build folder: less of the build's time goes to the build
# tool than with Makefiles. A folder already configured keeps its generator.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_WERROR=ON
cmake --build "$build" -j"${QB_JOBS:-$(nproc)}" ${targets[@]+--target "${targets[@]}"}
