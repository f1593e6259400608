#!/usr/bin/env bash
# The machine-wide station folder, with the launcher beside the real tool (the
# program, its device-mode library and the library folder as the build's
# install rules lay them out, given as arguments). The administrator's
# command makes it for a group; two operators of the group start the real
# tool there one after the other on a virtual display, and the second works
# with the scheme and the fixture settings the first chose, their job records
# in one day file; an operator outside the group is told, and gets no private
# copy. It makes a group and three users, and takes them away at the end: it
# needs root, and is skipped (status 77) without.
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
packaging=$(cd "$tests/.." && pwd)
real_tool=$1 real_devmode=$2 private_libdir=$3
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: making the operators' accounts needs root"
    exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
group=bk$$line
operators="bk$$a bk$$b bk$$c"
xvfb=
tool=
cleanup() {
    [ -n "$tool" ] && kill "$tool" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    for user in $operators; do userdel "$user" >/dev/null 2>&1 || true; done
    groupdel "$group" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}

prefix=$work/usr
lib=$prefix/$private_libdir/libdevmode.so
mkdir -p "$prefix/bin" "$prefix/share/brisklon2" "$(dirname "$lib")/emulated"
cp "$packaging/brisklon2-station" "$real_tool" "$prefix/bin/"
cp "$real_devmode" "$(dirname "$lib")/emulated/libdevmode.so"
ln -s emulated/libdevmode.so "$lib"
cp -R "$packaging/station" "$prefix/share/brisklon2/station"
# Installed under $prefix rather than /usr, the machine-wide folder is
# $prefix/var/lib/brisklon2/station.
shared=$prefix/var/lib/brisklon2/station
launcher=$prefix/bin/brisklon2-station

echo "== the administrator's command"
status=0
"$launcher" --make-shared "$group" > "$work/out" 2> "$work/err" || status=$?
check "a group that does not exist is named, with the commands that make it" \
    '[ "$status" -eq 1 ] && grep -q "there is no group $group: make it with .groupadd $group." "$work/err" && [ ! -e "$shared" ]'
# useradd may find the account files locked by another process for a moment.
retry() { for _ in $(seq 50); do "$@" 2>/dev/null && return; sleep 0.2; done; "$@"; }
retry groupadd "$group"
set -- $operators
for user in "$1" "$2"; do retry useradd -M -N -d "$work/home-$user" -s /bin/sh -G "$group" "$user"; done
retry useradd -M -N -d "$work/home-$3" -s /bin/sh "$3"
for user in $operators; do mkdir "$work/home-$user"; chown "$user" "$work/home-$user"; done
in_group_a=$1 in_group_b=$2 outsider=$3

status=0
"$launcher" --make-shared "$group" > "$work/out" 2> "$work/err" || status=$?
check "the command makes the machine-wide folder from the sample" \
    '[ "$status" -eq 0 ] && diff -r "$packaging/station" "$shared" >/dev/null && grep -q "made $shared" "$work/out"'
check "every folder in it is the group's, group-writable and set-group-id" \
    '[ "$(find "$shared" -type d -printf "%g %m\n" | sort -u)" = "$group 2775" ]'
check "every file in it is the group's and group-writable" \
    '[ "$(find "$shared" -type f -printf "%g %m\n" | sort -u)" = "$group 664" ]'
check "no copy is left beside it" '[ "$(ls -A "$(dirname "$shared")")" = station ]'
touch "$shared/mark"
status=0
"$launcher" --make-shared "$group" > "$work/out" 2> "$work/err" || status=$?
check "made again, it is refused and left as it is" \
    '[ "$status" -eq 1 ] && grep -q "exists already" "$work/err" && [ -e "$shared/mark" ]'
rm "$shared/mark"

# The line's settings, as an administrator edits them in place: a second
# scheme, and job records on.
cfg=$shared/cfg.ini
sed -e 's/^selectlist=Rehearsal$/selectlist=Rehearsal,Second/' \
    -e 's/^;\[record\]$/[record]/' -e 's/^;folder=records$/folder=records/' "$cfg" > "$work/cfg.ini"
printf '\n[Second]\nSysFPath=C:\\system\nDelSysFPrefix=tmp_\nRemainSysF=keep\nCustomFPath=D:\\photos\nDelCustomF=0\n' >> "$work/cfg.ini"
cat "$work/cfg.ini" > "$cfg"

echo "== two operators of the group, one after the other"
. "$tests/virtual-display.sh"
start_display "$work/display"
screen=$DISPLAY

# Starts the launcher as operator $1, as the menu would, and waits for the
# main window.
start_as() {
    runuser -u "$1" -- env -i PATH=/usr/bin:/bin HOME="$work/home-$1" DISPLAY="$screen" \
        "$launcher" > "$work/$1.out" 2> "$work/$1.err" &
    tool=$!
    window=$(wait_window 120 --name 'Brisklon2 \[')
    [ -n "$window" ] || { echo "FAIL the main window of $1's start did not show"; cat "$work/$1.err"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
# Waits, within bounds, for the tool to end; sets status to its exit status,
# or to "timeout".
ended() {
    status=timeout
    if wait_for 60 tool_ended; then
        status=0
        wait "$tool" || status=$?
        tool=
    fi
}
# Keys for a dialog go where the input focus is, which the program moves to a
# dialog only a moment after it shows: the test puts it there, as the
# operator's click on the dialog would.
focus() { xdotool windowfocus --sync "$1"; }
menu=22
click() { xdotool mousemove "$1" "$2" click 1; }
select_scheme() { click $((X + 1 + 240 + 37)) $((Y + menu + 1 + 5 + 12)); }
start_fixture() { click $((X + $1 + 96 + 60)) $((Y + menu + 44 + 336 + 20)); }
records() { cat "$shared"/records/*.csv 2>/dev/null | grep -v '^start,' || true; }
# Waits, within bounds, for the records to hold $1 lines.
has_records() { [ "$(records | wc -l)" -ge "$1" ]; }
wait_records() { wait_for 120 has_records "$1" || true; }
# Waits, within bounds, until cfg.ini is written: its inode, time or size
# differ from $1.
cfg_stamp() { stat -c %i.%.9Y.%s "$cfg"; }
changed() { [ "$(cfg_stamp)" != "$1" ]; }
wait_cfg_written() { wait_for 60 changed "$1" || true; }

# The first operator picks the second scheme, Selects, runs fixture 1, then
# in Config > setting moves fixture 1 to COM4 and takes fixture 2 out of use.
start_as "$in_group_a"
before=$(cfg_stamp)
click $((X + 1 + 98 + 60)) $((Y + menu + 1 + 7 + 10))
xdotool key Down Return
select_scheme
wait_cfg_written "$before"
check "the first operator's Select writes the shared cfg.ini, which stays the group's" \
    'tr -d "\r" < "$cfg" | grep -qx "Selected=1" && [ "$(stat -c "%U %G %a" "$cfg")" = "root $group 664" ]'
start_fixture 0
wait_records 1
# Config > setting, the first item of the first menu. The menu opens on the
# press and takes the keys that follow, in order.
click $((X + 20)) $((Y + 10))
xdotool key Down Return
dialog=$(wait_window 60 --name '^COM Config$')
check "Config > setting opens for the first operator" '[ -n "$dialog" ]'
confirm=
if [ -n "$dialog" ]; then
    eval "$(xdotool getwindowgeometry --shell --prefix D "$dialog")"
    focus "$dialog"
    click $((DX + 120 + 20)) $((DY + 15 + 10))
    xdotool key ctrl+a type 4
    click $((DX + 64 + 8)) $((DY + 64 + 8))
    click $((DX + 16 + 37)) $((DY + 104 + 12))
    confirm=$(wait_window 60 --name '^Confirm$')
    [ -z "$confirm" ] || { focus "$confirm"; xdotool key Return; }
fi
check "the change is confirmed" '[ -n "$confirm" ]'
ended
check "the first operator's tool ends after the change, status 0 (status $status)" '[ "$status" = 0 ]'
# A tool still running would be mistaken for the second operator's.
[ -z "$tool" ] || { kill "$tool"; wait "$tool" || true; tool=; }
check "the fixture settings are in the shared cfg.ini" \
    'tr -d "\r" < "$cfg" | grep -A2 -x "\[f1_setting\]" | grep -qx "com=4" && tr -d "\r" < "$cfg" | grep -A2 -x "\[f2_setting\]" | grep -qx "enable=0"'

# The second operator Selects the scheme preselected and presses both Start
# buttons: only fixture 1 may run, on COM4, with the second scheme.
start_as "$in_group_b"
before=$(cfg_stamp)
select_scheme
wait_cfg_written "$before"
start_fixture 0
start_fixture 317
wait_records 2
close_window "$window"
check "the second operator's tool ends with status 0 (status $status)" '[ "$status" = 0 ]'
# fixture, com_port, scheme, verdict of each record, in order.
fields() { records | awk -F, '{ print $5, $6, $7, $8 }'; }
check "the second operator worked with the first's scheme and fixture settings, one day file for both" \
    '[ "$(fields)" = "$(printf "1 3 Second OK\n1 4 Second OK")" ] && [ "$(ls "$shared/records" | wc -l)" -eq 1 ]'
check "the records are the group's and writable by it" \
    '[ "$(find "$shared/records" -printf "%g %m\n" | sort -u)" = "$(printf "%s 2775\n%s 664" "$group" "$group")" ]'
check "neither operator got a private station folder" \
    '[ ! -e "$work/home-$in_group_a/.local" ] && [ ! -e "$work/home-$in_group_b/.local" ]'

echo "== an operator outside the group"
mkdir -p "$work/fakebin"
for dialog in zenity xmessage; do
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/dialog"\n' "$work" > "$work/fakebin/$dialog"
    chmod 755 "$work/fakebin/$dialog"
done
touch "$work/dialog"
chown "$outsider" "$work/dialog"
status=0
runuser -u "$outsider" -- env -i PATH="$work/fakebin:/usr/bin:/bin" HOME="$work/home-$outsider" DISPLAY=:99 \
    "$launcher" > "$work/out" 2> "$work/err" || status=$?
check "is told whose folder it is and how to join, status 1" \
    '[ "$status" -eq 1 ] && grep -q "belongs to the operators of the group $group, and $outsider is not one of them" "$work/err" && grep -q "adduser $outsider $group" "$work/err"'
check "sees the message in a dialog" 'grep -q "belongs to the operators of the group $group" "$work/dialog"'
check "gets no private copy" '[ ! -e "$work/home-$outsider/.local" ]'

[ "$fails" -eq 0 ]
