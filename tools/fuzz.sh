#!/usr/bin/env bash
# Fuzzes cfg.ini for a bounded time under AddressSanitizer, starting from the
# seeds in src/config/fuzz/corpus: the text engine (reader, writer, list
# splitter), then each input as a real file read into the fixture settings,
# the scheme list and a Scheme, and written through the temporary file and the
# replace or the rewrite in place. The seeds are copied, so new inputs never
# land in the source tree; the files go to a folder of the run's own, in memory
# where the system offers it, removed at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
seconds=${FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target config_fuzz

work=$(mktemp -d)
files=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$files"' EXIT
export BRISK_FUZZ_DIR="$files"
cp -r src/config/fuzz/corpus "$work/corpus"
mkdir -p "$work/artifacts"
if ! build-fuzz/bin/config_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="$work/artifacts/" "$work/corpus"; then
    mkdir -p build-fuzz/crashes
    cp "$work"/artifacts/* build-fuzz/crashes/ 2>/dev/null || true
    echo "fuzzing found a failing input: see build-fuzz/crashes/" >&2
    exit 1
fi
