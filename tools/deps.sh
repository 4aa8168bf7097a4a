#!/bin/sh
# Installs the Debian packages that the build and the tests need, and only those that are missing.
# Run as root or with sudo available. The list of font packages lives in tests/fonts/packages.txt.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
# libsdl2-ttf-dev serves only the benchmark that compares text drawing with SDL_ttf, libglu1-mesa-dev only the one
# that compares triangulating glyph interiors with the GLU tessellator; clang and its runtime libraries
# (libFuzzer and the sanitizers, not installed with clang without recommends) build the fuzz targets.
pkgs="g++ cmake make pkg-config binutils libfreetype-dev libpng-dev libgtest-dev libbenchmark-dev libsdl2-ttf-dev
  libglu1-mesa-dev clang libclang-rt-dev"
if [ -f "$here/tests/fonts/packages.txt" ]; then
  pkgs="$pkgs $(sed 's/#.*//' "$here/tests/fonts/packages.txt" | tr -s ' \t\n' ' ')"
fi
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# node and npm run the glTF validator of the tests (and three.js for a benchmark's comparison); Debian's
# packages serve where the machine has none of its own.
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  echo "installing:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
fi
# The npm packages of tools/node, at the versions of its lock file, into tools/node/node_modules only.
node_dir="$here/tools/node"
if [ ! -f "$node_dir/node_modules/.package-lock.json" ] ||
  [ "$node_dir/package-lock.json" -nt "$node_dir/node_modules/.package-lock.json" ]; then
  echo "installing the npm packages of tools/node"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
