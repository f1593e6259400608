#!/usr/bin/env bash
# Runs 200 jobs back to back on both fixtures at once against the shipped
# library, twice: in the release build (build-bench/), where memory growth is
# judged, and under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-soak/), where the sanitizers report. Prints the verdicts, memory,
# descriptors, threads and sanitizer reports. Extra arguments go to the soak
# (--rounds N).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISK_BENCH=ON >/dev/null
cmake --build build-bench -j "$jobs" --target brisk_soak devmode
cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISK_BENCH=ON -DBRISK_SANITIZE=ON >/dev/null
cmake --build build-soak -j "$jobs" --target brisk_soak devmode

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
export QT_QPA_PLATFORM=offscreen

echo "== release build" >&2
build-bench/bin/brisk_soak "$@" >"$work/release" 2> >(grep -v XDG_RUNTIME_DIR >&2) || status=1

echo "== under ASan + UBSan" >&2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$(pwd)/tools/lsan.supp \
    build-soak/bin/brisk_soak --sanitized "$@" >"$work/sanitized" 2>"$work/log" || status=1
grep -v XDG_RUNTIME_DIR "$work/log" >&2 || true
reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/log" || true)

echo
echo "Measured $(date +%F) on $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores."
echo
echo "Release build:"
echo
cat "$work/release"
echo
echo "Under ASan + UBSan:"
echo
cat "$work/sanitized"
if [ "$reports" -eq 0 ]; then
    echo "| sanitizer reports | none | none | yes |"
else
    echo "| sanitizer reports | $reports (see above) | none | **no** |"
    status=1
fi
exit $status
