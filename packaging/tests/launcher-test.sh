#!/usr/bin/env bash
# The station launcher on its own, laid out as installed (bin/ beside
# share/brisklon2/station) with a stand-in for the tool that notes where it
# ran: the first start makes the station folder from the sample, later starts
# keep the operator's folder as it is, and a folder that cannot be made is
# told clearly. Then the launcher beside the real tool (the program, its
# device-mode library and the library folder as the build's install rules lay
# them out, given as arguments): a library that cannot be loaded, or no
# display, is told on stderr and in a dialog, which shows on a virtual display.
set -euo pipefail
packaging=$(cd "$(dirname "$0")/.." && pwd)
real_tool=$1 real_devmode=$2 private_libdir=$3
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/usr
mkdir -p "$prefix/bin" "$prefix/share/brisklon2"
cp "$packaging/brisklon2-station" "$prefix/bin/"
cp -R "$packaging/station" "$prefix/share/brisklon2/station"
cat > "$prefix/bin/brisklon2" <<'EOF'
#!/bin/sh
# Stands in for the tool: notes its folder and arguments, ends with status 7.
echo "$(pwd) $#" >> "$BRISK_TEST_RUNS"
exit 7
EOF
chmod +x "$prefix/bin/brisklon2"
export BRISK_TEST_RUNS=$work/runs

fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}
# Runs the launcher of $prefix with a clean environment: HOME, XDG_DATA_HOME
# and DISPLAY as given (empty means unset; without a display the tool is
# asked for the off-screen platform), the other arguments passed on.
launch() {
    local home=$1 data=$2 screen=QT_QPA_PLATFORM=offscreen; shift 2
    [ -z "$1" ] || screen=DISPLAY=$1
    shift
    : > "$BRISK_TEST_RUNS"
    status=0
    env -i PATH="$PATH" BRISK_TEST_RUNS="$BRISK_TEST_RUNS" \
        ${home:+HOME="$home"} ${data:+XDG_DATA_HOME="$data"} "$screen" \
        "$prefix/bin/brisklon2-station" "$@" > "$work/out" 2> "$work/err" || status=$?
}

home=$work/home
station=$home/.local/share/brisklon2/station
mkdir -p "$home"

# First start: the folder is made from the sample and the tool runs in it,
# with no arguments; the tool's status is the launcher's.
launch "$home" "" ""
check "first start exits with the tool's status" '[ "$status" -eq 7 ]'
check "first start makes the station folder from the sample" \
    'diff -r "$packaging/station" "$station" >/dev/null'
check "the tool runs in the station folder, with no arguments" \
    '[ "$(cat "$BRISK_TEST_RUNS")" = "$station 0" ]'
check "no copy is left beside the station folder" \
    '[ "$(ls -A "$(dirname "$station")")" = station ]'
check "the station folder takes the usual mode of a new folder" \
    '[ "$(stat -c %a "$station")" = "$(mkdir "$work/probe" && stat -c %a "$work/probe")" ]'

# Second start: the operator's edits stay byte for byte, a deleted handset is
# not brought back.
printf '; edited by the operator\r\n[comm]\r\nselectlist=Line A\r\n' >> "$station/cfg.ini"
cp "$station/cfg.ini" "$work/edited.ini"
rm -r "$station/handsets/COM4"
launch "$home" "" ""
check "second start keeps the edited cfg.ini byte for byte" 'cmp -s "$work/edited.ini" "$station/cfg.ini"'
check "second start leaves the folder as the operator left it" '[ ! -e "$station/handsets/COM4" ]'
check "second start runs the tool in the station folder" '[ "$(cat "$BRISK_TEST_RUNS")" = "$station 0" ]'

# XDG_DATA_HOME, when absolute, holds the station folder; a relative one is
# ignored.
launch "$home" "$work/data" ""
check "an absolute XDG_DATA_HOME holds the station folder" \
    '[ -f "$work/data/brisklon2/station/cfg.ini" ] && [ "$(cat "$BRISK_TEST_RUNS")" = "$work/data/brisklon2/station 0" ]'
launch "$home" "relative/data" ""
check "a relative XDG_DATA_HOME is ignored" '[ "$(cat "$BRISK_TEST_RUNS")" = "$station 0" ]'

# Several first starts at once: one copy wins, every start runs in it.
rm -rf "$work/together"
for _ in 1 2 3 4; do
    env -i PATH="$PATH" BRISK_TEST_RUNS="$work/together.runs" HOME="$work/together" QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/brisklon2-station" 2>>"$work/together.err" &
done
together=0
for job in $(jobs -p); do wait "$job" || [ $? -eq 7 ] || together=1; done
check "first starts at once all run the tool in one station folder" \
    '[ "$together" -eq 0 ] && [ "$(sort -u "$work/together.runs")" = "$work/together/.local/share/brisklon2/station 0" ] && [ "$(wc -l < "$work/together.runs")" -eq 4 ]'
check "first starts at once leave no copy behind" \
    '[ "$(ls -A "$work/together/.local/share/brisklon2")" = station ]'

# A station folder that cannot be made: a clear message on stderr, in a
# dialog when a display is there, status 1, and the tool not started.
mkdir -p "$work/fakebin"
for dialog in zenity xmessage; do
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/dialog"\n' "$work" > "$work/fakebin/$dialog"
    chmod +x "$work/fakebin/$dialog"
done
touch "$work/plainfile"
PATH=$work/fakebin:$PATH launch "$home" "$work/plainfile/data" ""
check "a folder that cannot be made ends with status 1" '[ "$status" -eq 1 ]'
check "a folder that cannot be made is named on stderr, with the reason" \
    'grep -q "^brisklon2-station: cannot create the station folder $work/plainfile/data/brisklon2/station: .*Not a directory" "$work/err"'
check "a folder that cannot be made does not start the tool" '[ ! -s "$BRISK_TEST_RUNS" ]'
check "a folder that cannot be made shows no dialog without a display" '[ ! -e "$work/dialog" ]'
PATH=$work/fakebin:$PATH launch "$home" "$work/plainfile/data" ":99"
check "with a display, the message shows in a dialog too" \
    '[ "$status" -eq 1 ] && grep -q "cannot create the station folder $work/plainfile/data/brisklon2/station" "$work/dialog"'

# A station path that is not a folder is never replaced.
mkdir -p "$work/filedata/brisklon2"
echo "not a folder" > "$work/filedata/brisklon2/station"
launch "$home" "$work/filedata" ""
check "a station path that is a file is told and kept" \
    '[ "$status" -eq 1 ] && grep -q "is not a folder" "$work/err" && [ "$(cat "$work/filedata/brisklon2/station")" = "not a folder" ]'

launch "" "" ""
check "without HOME or XDG_DATA_HOME the launcher says so" \
    '[ "$status" -eq 1 ] && grep -q "neither XDG_DATA_HOME nor HOME is set" "$work/err"'
launch "$home" "" "" --config
check "an argument is refused with the usage" '[ "$status" -eq 2 ] && grep -q "^usage: brisklon2-station" "$work/err"'

# No display at all: the tool would abort with status 134.
status=0
env -i PATH="$PATH" BRISK_TEST_RUNS="$BRISK_TEST_RUNS" HOME="$home" \
    "$prefix/bin/brisklon2-station" > "$work/out" 2> "$work/err" || status=$?
check "without a display the launcher says so, status 1, the tool not started" \
    '[ "$status" -eq 1 ] && grep -q "^brisklon2-station: no display to show the station on" "$work/err" && [ ! -s "$BRISK_TEST_RUNS" ]'

echo "== the real tool and its device-mode library"
prefix=$work/real/usr
lib=$prefix/$private_libdir/libdevmode.so
mkdir -p "$prefix/bin" "$prefix/share/brisklon2" "$(dirname "$lib")/emulated"
cp "$packaging/brisklon2-station" "$real_tool" "$prefix/bin/"
cp "$real_devmode" "$(dirname "$lib")/emulated/libdevmode.so"
cp -R "$packaging/station" "$prefix/share/brisklon2/station"
# The alternatives system's two links; the second one is set for each case.
mkdir -p "$work/alternatives"
ln -s "$work/alternatives/brisklon2-devmode" "$lib"
# A library that lacks nine of the ten functions, and a file that is none.
printf 'int DevAcquireHandle(int *handle) { *handle = 1; return 0; }\n' > "$work/lacking.c"
cc -shared -fPIC -o "$work/lacking.so" "$work/lacking.c"
echo "not a library" > "$work/junk.so"
choose() { ln -sfn "$1" "$work/alternatives/brisklon2-devmode"; }

# name | where the alternative leads | what the message says
while IFS='|' read -r name target said; do
    choose "$target"
    rm -f "$work/dialog"
    PATH=$work/fakebin:$PATH launch "$home" "" ":99"
    check "$name: status 1, not the loader's 127" '[ "$status" -eq 1 ]'
    check "$name: stderr names the library, where it leads, why, and the command that chooses another" \
        'grep -qxF "brisklon2-station: the device-mode library cannot be loaded: $said." "$work/err" &&
         grep -qxF "$lib" "$work/err" && grep -qxF "  -> $target" "$work/err" &&
         grep -qxF "Choose another with: sudo update-alternatives --config brisklon2-devmode" "$work/err"'
    check "$name: the dialog says the same" \
        'grep -qF "the device-mode library cannot be loaded: $said." "$work/dialog" &&
         grep -qF "sudo update-alternatives --config brisklon2-devmode" "$work/dialog"'
done <<CASES
a missing library|$work/gone/libdevmode.so|it is missing
a file that is no library|$work/junk.so|file too short
a library that lacks functions|$work/lacking.so|it lacks DevInit, DevConnectMeta, DevDisconnect, DevFindFirst, DevFindGetName, DevFindNext, DevFindClose, DevDeleteFile, DevReleaseHandle
CASES

# The dialog itself, with the dialog tool there is (xmessage here), on a
# virtual display: it shows, and holds the launcher until it is dismissed.
choose "$work/gone/libdevmode.so"
. "$packaging/tests/virtual-display.sh"
start_display "$work/display"
screen=$DISPLAY
(launch "$home" "" "$screen"; echo "$status" > "$work/dialog.status") &
launcher=$!
dialog=$(wait_window 60 --name '^Brisklon2$')
check "with a display, a dialog window titled Brisklon2 shows" '[ -n "$dialog" ]'
[ -z "$dialog" ] || xdotool windowkill "$dialog"
ended=no
launcher_ended() { ! kill -0 "$launcher" 2>/dev/null; }
if wait_for 60 launcher_ended; then
    ended=yes
    wait "$launcher" || true
fi
check "once the dialog is dismissed the launcher ends with status 1" \
    '[ "$ended" = yes ] && [ "$(cat "$work/dialog.status")" = 1 ]'

# A library that loads passes the check: the launcher goes on to the station
# folder (which cannot be made here, so the tool is not started).
choose "$prefix/$private_libdir/emulated/libdevmode.so"
launch "$home" "$work/plainfile/data" ""
check "a library that loads passes the check" \
    '[ "$status" -eq 1 ] && grep -q "cannot create the station folder" "$work/err" && ! grep -q "device-mode" "$work/err"'

[ "$fails" -eq 0 ]
