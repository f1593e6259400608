#!/usr/bin/env bash
# The launcher and the Wine set-up beside it: the set-up runs, in the station
# folder, only when it says it is needed (the bridge chosen, this operator
# not set up yet), with a line while it works; what it finds missing stops
# the start with those lines. Stand-ins take the place of the tool and of the
# set-up and note how they were run.
set -euo pipefail
packaging=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/usr
mkdir -p "$prefix/bin" "$prefix/share/brisklon2"
cp "$packaging/brisklon2-station" "$prefix/bin/"
cp -R "$packaging/station" "$prefix/share/brisklon2/station"
cat > "$prefix/bin/brisklon2" <<'STUB'
#!/bin/sh
echo "tool $(pwd)" >> "$BRISK_TEST_RUNS"
exit 0
STUB
cat > "$prefix/bin/brisklon2-wine-setup" <<'STUB'
#!/bin/sh
echo "setup $(pwd) $*" >> "$BRISK_TEST_RUNS"
# Needed until a run has made the prefix.
if [ "${1:-}" = --needed ]; then
    [ "$BRISK_TEST_NEEDED" = 0 ] && [ ! -e "$BRISK_TEST_RUNS.prefix" ] && exit 0
    exit 1
fi
echo "ok      the i386 architecture"
case $BRISK_TEST_READY in
    1) exit 0 ;;
    prefix)
        : > "$BRISK_TEST_RUNS.prefix"
        echo "missing library /x.dll: not found"
        exit 1 ;;
esac
echo "missing wine32: install it with 'apt-get install wine32:i386'"
echo "missing library /x.dll: not found"
exit 1
STUB
chmod +x "$prefix/bin/brisklon2" "$prefix/bin/brisklon2-wine-setup"

fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}
home=$work/home
station=$home/.local/share/brisklon2/station
mkdir -p "$home"
# needed: the set-up's answer to --needed; ready: 1 when it finds nothing
# missing, prefix when it makes the prefix but finds the library missing.
launch() {
    : > "$work/runs"
    rm -f "$work/runs.prefix"
    status=0
    env -i PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen BRISK_TEST_RUNS="$work/runs" \
        BRISK_TEST_NEEDED="$1" BRISK_TEST_READY="$2" \
        "$prefix/bin/brisklon2-station" > "$work/out" 2> "$work/err" || status=$?
}

launch 1 1
check "not needed: only asked, and the tool starts" \
    '[ "$status" -eq 0 ] && [ "$(cat "$work/runs")" = "setup $station --needed
tool $station" ] && [ ! -s "$work/err" ]'

launch 0 1
check "needed: run once in the station folder with a line while it works, then the tool starts" \
    '[ "$status" -eq 0 ] && [ "$(cat "$work/runs")" = "setup $station --needed
setup $station 
tool $station" ] && grep -qx "brisklon2-station: Preparing Wine for the device-mode library; this takes some seconds." "$work/err"'

launch 0 0
check "no prefix made: the start stops with the missing lines, the tool is not run" \
    '[ "$status" -eq 1 ] && ! grep -q "^tool" "$work/runs" && grep -q "Wine could not be prepared" "$work/err" && grep -qx "wine32: install it with '"'"'apt-get install wine32:i386'"'"'" "$work/err" && grep -qx "library /x.dll: not found" "$work/err" && ! grep -q "i386 architecture" "$work/err"'

launch 0 prefix
check "the prefix made, the library missing: told, and the tool starts" \
    '[ "$status" -eq 0 ] && grep -q "^tool $station" "$work/runs" && grep -q "a job cannot start yet" "$work/err" && grep -qx "library /x.dll: not found" "$work/err"'

[ "$fails" -eq 0 ]
