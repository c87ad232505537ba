#!/usr/bin/env bash
# The whole test suite on 64-bit ARM, under user-mode emulation: installs what
# is missing, builds the native content pipeline (build/), fills an ARM64
# sysroot with Debian's libraries (build-arm64/sysroot), cross-builds into
# build-arm64/ and runs every case under qemu-user.
# Usage: scripts/test-arm64.sh   (QB_JOBS: parallel jobs, all cores by default)
#
# The ARM64 libraries go into a folder of their own rather than into the
# machine through multiarch: some of their -dev packages (SDL2_mixer's) cannot
# be installed beside the native ones, and the machine's packages stay as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$root/build
out=$root/build-arm64
sysroot=$out/sysroot
apt_dir=$out/sysroot-apt
jobs=${QB_JOBS:-$(nproc)}
mirror=${QB_DEBIAN_MIRROR:-http://deb.debian.org}
start=$SECONDS

# The ARM64 libraries the game, the engine and the tests link.
sysroot_packages=(
  libstdc++-12-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libexpat1-dev zlib1g-dev
  libcurl4-openssl-dev libmbedtls-dev rapidjson-dev libmp3lame-dev
  libgtest-dev libgmock-dev
  openjdk-17-jre-headless  # the JVM the bridge test loads the library into
)

"$root/scripts/install-packages.sh" g++-aarch64-linux-gnu qemu-user-static debian-archive-keyring
# The native build: its assetgen and levelgen make the resources of both builds.
"$root/scripts/setup.sh" "$host" assetgen levelgen

fill_sysroot() {
  local stamp=$sysroot/.packages
  local want
  want=$(printf '%s\n' "${sysroot_packages[@]}")
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  echo "Filling the ARM64 sysroot $sysroot"
  # A private apt state for arm64 alone: the machine's own apt set-up is not touched.
  mkdir -p "$apt_dir"/lists/partial "$apt_dir"/archives/partial "$apt_dir"/etc/apt.conf.d \
           "$apt_dir"/etc/preferences.d "$apt_dir"/etc/sources.list.d
  : > "$apt_dir/status"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat > "$apt_dir/etc/sources.list" <<EOF
deb [arch=arm64 signed-by=$keyring] $mirror/debian bookworm main
deb [arch=arm64 signed-by=$keyring] $mirror/debian bookworm-updates main
deb [arch=arm64 signed-by=$keyring] $mirror/debian-security bookworm-security main
EOF
  cat > "$apt_dir/apt.conf" <<EOF
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
APT::Install-Recommends "false";
APT::Sandbox::User "root";
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
Dir::Etc "$apt_dir/etc";
EOF
  export APT_CONFIG=$apt_dir/apt.conf
  apt-get update -qq
  rm -f "$apt_dir"/archives/*.deb
  apt-get install -y -qq --download-only "${sysroot_packages[@]}"
  unset APT_CONFIG
  rm -rf "$sysroot"
  mkdir -p "$sysroot"
  find "$apt_dir/archives" -maxdepth 1 -name '*.deb' -print0 |
    xargs -0 -P"$jobs" -I{} dpkg-deb -x {} "$sysroot"
  # Absolute links (libz.so -> /lib/...) would point into the build machine.
  find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfnr "$sysroot$(readlink "$link")" "$link"
  done
  echo "$want" > "$stamp"
}
fill_sysroot

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
      -DQB_ARM64_SYSROOT="$sysroot" -DQB_HOST_TOOLS="$host" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_WERROR=ON -DQB_BUILD_BENCH=OFF
cmake --build "$out" -j"$jobs"
built=$SECONDS
(cd "$out" && ctest --output-on-failure -j"$jobs")
echo "ARM64: set-up and build $((built - start)) s, tests under qemu $((SECONDS - built)) s"
