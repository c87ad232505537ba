#!/usr/bin/env bash
# Set-up, build, then run the whole test suite; then the same suite again
# under the address and undefined-behaviour sanitizers (QB_SKIP_SANITIZE=1 skips that pass).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
jobs=$(nproc)
"$root/scripts/setup.sh" "$build"
(cd "$build" && ctest --output-on-failure -j"$jobs")

if [ "${QB_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "Sanitizer pass (address, undefined behaviour)"
  asan=$root/build-asan
  generator=()
  [ -f "$asan/CMakeCache.txt" ] || generator=(-G Ninja)
  # -O1 and line tables alone: a third of the compile time of -O2 -g under the
  # sanitizers, and their reports still name file and line at every frame.
  cmake -S "$root" -B "$asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_WERROR=ON -DQB_SANITIZE=ON -DQB_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  cmake --build "$asan" -j"$jobs"
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp \
     ctest --output-on-failure -j"$jobs")
fi
