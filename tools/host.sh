#!/bin/sh
# Installs what is missing, builds the module and the host, and runs the host on its default input:
# "Hello, Vexmora!" in DejaVu Sans at 32 pixels drawn into a font texture, written as build/host-text.png.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc 2>/dev/null || echo 4)" --target host
if [ $# -eq 0 ]; then
  set -- --draw "DejaVuSans.ttf#32," --tex "320,64|" --pos 160,32 --align cm --colour 0,0,0,1 \
    --text "Hello, Vexmora!" --png "$here/build/host-text.png"
fi
"$here/build/host/host" "$@"
