#!/bin/sh
# Installs the Debian packages that the build and the tests need, and only those that are missing.
# Run as root or with sudo available. The list of font packages lives in tests/fonts/packages.txt.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
# libsdl2-ttf-dev serves only the benchmark that compares text drawing with SDL_ttf; clang and its
# runtime libraries (libFuzzer and the sanitizers, not installed with clang without recommends) build
# the fuzz targets.
pkgs="g++ cmake make pkg-config binutils libfreetype-dev libpng-dev libgtest-dev libbenchmark-dev libsdl2-ttf-dev
clang libclang-rt-dev"
if [ -f "$here/tests/fonts/packages.txt" ]; then
  pkgs="$pkgs $(sed 's/#.*//' "$here/tests/fonts/packages.txt" | tr -s ' \t\n' ' ')"
fi
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
