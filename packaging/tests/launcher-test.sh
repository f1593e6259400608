#!/usr/bin/env bash
# The station launcher on its own, laid out as installed (bin/ beside
# share/brisklon2/station) with a stand-in for the tool that notes where it
# ran: the first start makes the station folder from the sample, later starts
# keep the operator's folder as it is, and a folder that cannot be made is
# told clearly.
set -euo pipefail
packaging=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
# Runs the launcher with a clean environment: HOME, XDG_DATA_HOME and DISPLAY
# as given (empty means unset), the other arguments passed on.
launch() {
    local home=$1 data=$2 display=$3; shift 3
    : > "$BRISK_TEST_RUNS"
    status=0
    env -i PATH="$PATH" BRISK_TEST_RUNS="$BRISK_TEST_RUNS" \
        ${home:+HOME="$home"} ${data:+XDG_DATA_HOME="$data"} ${display:+DISPLAY="$display"} \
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
    env -i PATH="$PATH" BRISK_TEST_RUNS="$work/together.runs" HOME="$work/together" \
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

[ "$fails" -eq 0 ]
