#!/bin/sh
# Writes the golden images of tests/golden anew from the current rendering, with the test that compares
# them (run it only when the rendering changed on purpose, and look at the images before committing).
# Uses the build folder given as the first argument, by default build/ at the repository's root.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$here/build"}
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 4)" --target vxm_tests
VXM_GOLDEN_UPDATE=1 "$build/tests/vxm_tests" --gtest_filter='*Golden*'
git -C "$here" status --short -- tests/golden
