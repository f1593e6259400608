#!/usr/bin/env bash
# Builds the tool, lays out a fresh demo station in demo/ and starts the tool
# there. Without a display it runs on a virtual one, drives one whole job on
# each fixture at the same time, prints both handsets before and after, saves
# demo/screenshot.png and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
tools/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target brisklon2 devmode schemecheck
tools/demo-station.sh demo
cd demo
if [ -n "${DISPLAY:-}" ]; then
    exec "$top/build-release/bin/brisklon2"
fi
exec "$top/tools/drive-demo.sh" "$top/build-release/bin/brisklon2"
