#!/bin/sh
# Installs what is missing, builds the module and the host, and runs the host on its default input.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc 2>/dev/null || echo 4)" --target host
if [ $# -eq 0 ]; then set -- --rast "DejaVuSans.ttf#32," --text "Hello" rastfontsuppl vecfontsuppl texsuppl modelsuppl; fi
"$here/build/host/host" "$@"
