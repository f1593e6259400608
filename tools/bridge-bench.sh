#!/usr/bin/env bash
# The Wine bridge's figures (bench/BridgeBench.cpp): a release build in
# build-bench/ (or the folder in BUILD_DIR), the stand-in library behind the
# bridge in a Wine prefix made once in that folder, and one table. Takes a
# few minutes; --runs N sets the runs of each job figure (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build-bench}
tools/deps.sh libx11-dev
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DBRISK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target brisk_bridge_bench
prefix=$root/$build/winebridge-test/prefix
src/winebridge/tests/make-prefix.sh "$prefix"

# The bridge's settings as the operator's own, so every station folder the
# bench makes finds them.
home=$(mktemp -d)
xvfb=
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/.config/brisklon2"
printf '[bridge]\nlibrary=%s\nprefix=%s\n' "$root/$build/winebridge-test/devmode-standin.dll" "$prefix" \
    > "$home/.config/brisklon2/devmode-bridge.ini"

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 number <&"$display_fd"

machine="$(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores, $(uname -sr)"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
env -u XDG_CONFIG_HOME HOME="$home" LD_LIBRARY_PATH="$root/$build/bin/bridge" QT_QPA_PLATFORM=offscreen \
    "$build/bin/brisk_bridge_bench" --display ":$number" --emulated "$root/$build/bin/libdevmode.so" \
    --bin "$root/$build/bin" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2) || status=$?
echo
echo "Measured $(date +%F) on $machine; load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
exit $status
