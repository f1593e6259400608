#!/usr/bin/env bash
# brisklon2-wine-setup on a fresh home: it makes the settings file, the
# 32-bit prefix and the port links, and checks the fixtures' ports; a second
# run changes nothing; a port gone loses its link; a library missing or
# lacking an operation, and a fixture on a port with no device, end with
# status 1 and the line that says so. The serial ports are a tree of their
# own (--tty-class, --dev-dir), as the COM dialog's would list them.
set -euo pipefail
setup=$1
cc=${2:-}
if [ -z "$cc" ] || ! command -v wine >/dev/null 2>&1; then
    echo "skipped: needs wine and i686-w64-mingw32-gcc"
    exit 77
fi
work=$(mktemp -d)
trap 'WINEPREFIX=$work/home/.local/share/brisklon2/wine wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}

# Two libraries exported by ordinal only: the ten operations, and all but
# DevConnectMeta (196).
echo 'int op(void) { return 0; }' > "$work/op.c"
library() {
    { echo "LIBRARY $1.dll"; echo EXPORTS; for o in $2; do echo "    op$o=op @$o NONAME"; done; } > "$work/$1.def"
    "$cc" -shared -o "$work/$1.dll" "$work/op.c" "$work/$1.def"
}
library ten "183 130 196 198 168 105 104 106 166 131"
library nine "183 130 198 168 105 104 106 166 131"

# Ports: ttyS0 and ttyS2 have a UART (COM1, COM3), ttyS1 is the kernel's
# placeholder and is not listed.
sys=$work/sys dev=$work/dev
port() { mkdir -p "$sys/ttyS$1" "$dev"; echo "$2" > "$sys/ttyS$1/type"; [ "$2" = 0 ] || : > "$dev/ttyS$1"; }
port 0 4; port 1 0; port 2 4
station=$work/station
mkdir -p "$station"
printf '[f1_setting]\r\nenable=1\r\ncom=1\r\n[f2_setting]\r\nenable=1\r\ncom=3\r\n' > "$station/cfg.ini"

home=$work/home
settings=$home/.config/brisklon2/devmode-bridge.ini
prefix=$home/.local/share/brisklon2/wine
run() {
    status=0
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u WINEPREFIX HOME="$home" \
        "$setup" --tty-class "$sys" --dev-dir "$dev" --station "$station" "$@" > "$work/out" 2>&1 || status=$?
    sed 's/^/    | /' "$work/out"
}
has() { grep -qxF -- "$1" "$work/out"; }
# What the prefix holds, with each file's size, time and link target.
snapshot() { find "$prefix" -printf '%p %s %T@ %l\n' | sort; }

echo "== a fresh home"
run --library "$work/ten.dll"
check "exit status 0" '[ "$status" -eq 0 ]'
check "the settings file made, naming the library and the prefix" \
    'has "made    settings $settings" && grep -qx "library=$work/ten.dll" "$settings" && grep -qx "prefix=$prefix" "$settings"'
check "a 32-bit prefix made" 'has "made    prefix $prefix (32-bit)" && grep -qx "#arch=win32" "$prefix/system.reg"'
check "the library's ten operations found" 'has "ok      library $work/ten.dll exports the ten operations"'
check "COM1 and COM3 linked to their devices, the placeholder port left out" \
    'has "made    COM1 -> $dev/ttyS0" && has "made    COM3 -> $dev/ttyS2" && [ "$(readlink "$prefix/dosdevices/com1")" = "$dev/ttyS0" ] && [ "$(readlink "$prefix/dosdevices/com3")" = "$dev/ttyS2" ] && ! grep -q "ttyS1" "$work/out"'
check "the ports are in the prefix's port key, which Wine makes its links from" \
    'grep -qxF "\"COM1\"=\"$dev/ttyS0\"" "$prefix/system.reg" && grep -qxF "\"COM3\"=\"$dev/ttyS2\"" "$prefix/system.reg"'
check "both fixtures' ports found" 'has "ok      fixture 1 on COM1 -> $dev/ttyS0" && has "ok      fixture 2 on COM3 -> $dev/ttyS2"'

echo "== run again"
snapshot > "$work/before"
cp "$settings" "$work/settings.before"
run --library "$work/nine.dll"
check "exit status 0, every line ok" '[ "$status" -eq 0 ] && ! grep -qv "^ok " "$work/out"'
check "the settings file kept as it was, whatever the options say" 'cmp -s "$settings" "$work/settings.before"'
check "nothing in the prefix changed" 'snapshot | diff "$work/before" - >/dev/null'

echo "== a port gone"
rm -r "$sys/ttyS2" "$dev/ttyS2"
ln -s /dev/null "$prefix/dosdevices/com9"
printf '[f1_setting]\r\nenable=1\r\ncom=1\r\n[f2_setting]\r\nenable=0\r\ncom=3\r\n' > "$station/cfg.ini"
run
check "exit status 0" '[ "$status" -eq 0 ]'
check "its link and its entry removed" \
    'has "removed COM3 -> $dev/ttyS2 (the port is gone)" && [ ! -L "$prefix/dosdevices/com3" ] && ! grep -qF "\"COM3\"=" "$prefix/system.reg"'
check "the other port and a link not made by the set-up kept" \
    '[ "$(readlink "$prefix/dosdevices/com1")" = "$dev/ttyS0" ] && [ "$(readlink "$prefix/dosdevices/com9")" = /dev/null ]'

echo "== what keeps a station from starting a job"
run --settings "$work/missing.ini" --library "$work/absent.dll"
check "a library not found: status 1 and the line" \
    '[ "$status" -eq 1 ] && has "missing library $work/absent.dll: not found; put the line'"'"'s DLL there, or name it in $work/missing.ini"'
run --settings "$work/nine.ini" --library "$work/nine.dll"
check "a library lacking an operation: status 1 and the line" \
    '[ "$status" -eq 1 ] && has "missing library $work/nine.dll: it lacks ordinal 196 (DevConnectMeta)"'
# Prefixes the set-up must not touch: a 64-bit one, and another user's.
mkdir -p "$work/wide" "$work/theirs"
printf 'WINE REGISTRY Version 2\n#arch=win64\n' > "$work/wide/system.reg"
cp "$work/wide/system.reg" "$work/wide.before"
run --settings "$work/wide.ini" --library "$work/ten.dll" --prefix "$work/wide"
check "a 64-bit prefix: status 1, the line, and the prefix left as it was" \
    '[ "$status" -eq 1 ] && has "missing prefix $work/wide: it is not a 32-bit prefix; move it away and run the set-up again" && cmp -s "$work/wide/system.reg" "$work/wide.before"'
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$work/theirs"
    run --settings "$work/theirs.ini" --library "$work/ten.dll" --prefix "$work/theirs"
    check "another user's prefix: status 1, the line, and nothing made in it" \
        '[ "$status" -eq 1 ] && has "missing prefix $work/theirs: it belongs to another user, and Wine runs only a prefix its user owns" && [ -z "$(ls -A "$work/theirs")" ]'
fi
printf '[f1_setting]\r\nenable=1\r\ncom=7\r\n' > "$station/cfg.ini"
run
check "a fixture on a port with no device: status 1 and the line" \
    '[ "$status" -eq 1 ] && has "missing fixture 1 on COM7: no such serial port here (the COM dialog lists COM1)"'

[ "$fails" -eq 0 ]
