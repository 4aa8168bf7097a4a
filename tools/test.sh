#!/bin/sh
# Installs what is missing, then builds and runs every test twice: a normal build with warnings as
# errors, and a build under AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz target
# a fixed, short number of times (tools/fuzz.sh, its own clang build).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh"
jobs=$(nproc 2>/dev/null || echo 4)
for kind in release asan; do
  dir="$here/build-test-$kind"
  san=OFF
  [ "$kind" = asan ] && san=ON
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXM_WERROR=ON -DVXM_SANITIZE=$san >/dev/null
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
"$here/tools/fuzz.sh"
echo "all tests passed"
