#!/usr/bin/env bash
# Builds the release bench in build-bench/ and prints one table: whole jobs
# against the pacing floor, both fixtures against one, UI lateness, the
# gauge's paint, start-up and memory against a minimal Qt window, the custom
# pass's delete rate, the yield summary over a year of records. Takes a few
# minutes; extra arguments go to the bench (--quick: one short run of each,
# to check the bench itself).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh libx11-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISK_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target brisk_bench brisk_records_bench

# Start-up is measured on a virtual display of its own.
screen=:$((190 + RANDOM % 100))
Xvfb "$screen" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=$screen xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

machine="$(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores, $(uname -sr)"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
table=$(QT_QPA_PLATFORM=offscreen build-bench/bin/brisk_bench --display "$screen" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)) \
    || status=$?
quick=()
for arg in "$@"; do [[ $arg == --quick ]] && quick=(--quick); done
records=$(build-bench/bin/brisk_records_bench "${quick[@]}") || status=$?
echo
echo "Measured $(date +%F) on $machine; load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
echo
# The records' row goes before the last one, which sums up the jobs.
echo "$table" | head -n -1
echo "$records"
echo "$table" | tail -n 1
exit $status
