#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
# Usage: scripts/setup.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libpng-dev libexpat1-dev zlib1g-dev
  libcurl4-openssl-dev libmbedtls-dev rapidjson-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core libmp3lame-dev
  googletest libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  python3 xvfb xdotool tiled
  libtiled-dev qtbase5-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_WERROR=ON
cmake --build "$build" -j"$(nproc)"
