#!/usr/bin/env bash
# The real program on the Wine bridge, with the stand-in library behind it:
#   1. the demo road: Select, Start on both fixtures, both handsets cleared;
#   2. a failing delete ends its job FAIL; a stop during a slow connect ends
#      that connect; the host killed in the middle of a job ends that job FAIL
#      at once, and the next Start works on a new host.
# The verdicts are read from the job records the station keeps.
# Usage: program-test.sh <brisklon2> <bridge folder> <stand-in dll> <wine prefix>
set -euo pipefail
tool=$1
bridge=$2
standin=$3
prefix=$4
tools=$(cd "$(dirname "$0")/../../../tools" && pwd)
. "$tools/../packaging/tests/virtual-display.sh"
work=$(mktemp -d)
xvfb=
tool_pid= watcher=
cleanup() {
    [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# The program finds the bridge before the emulated library beside it.
export LD_LIBRARY_PATH=$bridge
export HOME=$work

# The limits are generous: on a loaded machine Wine may take its time to
# start the host, and a call that hangs is not what these runs look for.
call_limit_ms=60000
bridge_settings() {
    printf '[bridge]\nlibrary=%s\nprefix=%s\nstart_limit_ms=120000\ncall_limit_ms=%s\n' \
        "$standin" "$prefix" "$call_limit_ms" > devmode-bridge.ini
}

# One virtual display for both runs, on a number the server finds free.
start_display "$work/display"

menu=$(( ${BRISK_MENU_HEIGHT:-22} ))
run_tool() {
    "$tool" &
    tool_pid=$!
    window=$(wait_window 120 --pid "$tool_pid" --name 'Brisklon2 \[')
    [ -n "$window" ] || { echo "the main window did not show" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
stop_tool() {
    kill "$tool_pid" 2>/dev/null || true
    wait "$tool_pid" 2>/dev/null || true
    tool_pid=
}
# Select enables the Start buttons in its own handler, which the program runs
# before it takes the clicks that follow.
select_scheme() { xdotool mousemove $((X + 1 + 240 + 37)) $((Y + menu + 1 + 5 + 12)) click 1; }
start() { xdotool mousemove $((X + ($1 - 1) * 317 + 96 + 60)) $((Y + menu + 44 + 336 + 20)) click 1; }

records() { cat records/*.csv 2>/dev/null | tr -d '\r' | grep -v '^start,' || true; }
# Waits for the fixture's n-th record and prints it.
record_of() {
    local fixture=$1 n=$2 line end=$((SECONDS + 180))
    while [ "$SECONDS" -lt "$end" ]; do
        line=$(records | awk -F, -v f="$fixture" '$5 == f' | sed -n "${n}p")
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.1
    done
    echo "no record $n of fixture $fixture" >&2
    return 1
}
field() { echo "$1" | cut -d, -f"$2"; }
# watch_open FILE: from now, notes the first time FILE is opened;
# connect_begun waits, within bounds, for that.
watch_open() {
    inotifywait -t 180 -e open "$1" > /dev/null 2> "$work/watch.err" &
    watcher=$!
    if ! wait_for 60 grep -q "Watches established" "$work/watch.err"; then
        cat "$work/watch.err" >&2
        return 1
    fi
}
connect_begun() {
    local status=0
    wait "$watcher" || status=$?
    watcher=
    [ "$status" -eq 0 ] || { echo "the connect never read the handset's drills ($status)" >&2; return 1; }
}
ms_of() { date -d "$1" +%s%3N; }

echo "== 1. the demo road on the bridge"
"$tools/demo-station.sh" "$work/demo"
cd "$work/demo"
bridge_settings
run_tool
select_scheme
start 1
start 2
for fixture in 1 2; do
    line=$(record_of "$fixture" 1)
    echo "  $line"
    test "$(field "$line" 7),$(field "$line" 8),$(field "$line" 10),$(field "$line" 11),$(field "$line" 13)" = \
        "Daily,OK,4,8,completed"
done
for port in 3 4; do
    test "$(cd "handsets/COM$port" && find C D -type f | sort | tr '\n' ' ')" = \
        "C/system/Log_upper.txt C/system/contacts.db C/system/keep_log_calib.txt C/system/settings.db D/notes/todo.txt "
done
stop_tool

echo "== 2. faults"
"$tools/demo-station.sh" "$work/faults"
cd "$work/faults"
bridge_settings
printf '[drill]\nconnect_ms=60000\n' > handsets/COM3/handset.ini
printf '[drill]\nconnect_ms=0\nfail_delete=log_\n' > handsets/COM4/handset.ini
run_tool
select_scheme
# A failing delete: the system-file pass ends at its first delete.
start 2
line=$(record_of 2 1)
echo "  $line"
test "$(field "$line" 8),$(field "$line" 9),$(field "$line" 13)" = "FAIL,system-file delete,completed"

# A stop during a slow connect. The job shows its stop button before it
# calls the connect, and the handset reads its drills once the connect has
# begun: that read is when the operator presses again.
watch_open handsets/COM3/handset.ini
start 1
connect_begun
start 1
line=$(record_of 1 1)
echo "  $line"
test "$(field "$line" 8),$(field "$line" 9),$(field "$line" 13)" = "FAIL,connect,stopped during connect"

# The host killed in the middle of a job's deletes.
printf '[drill]\nconnect_ms=0\n' > handsets/COM3/handset.ini
for i in $(seq 100 159); do echo x > "handsets/COM3/C/system/log_$i.txt"; done
start 1
logs() { find handsets/COM3/C/system -name 'log_*' | wc -l; }
deleting() { [ "$(logs)" -lt 58 ]; }
wait_for 120 deleting || { echo "the job's deletes never began" >&2; exit 1; }
host=$(pgrep -P "$tool_pid" -f devmode-host | head -n 1)
test -n "$host"
killed_at=$(date +%s%3N)
kill -9 "$host"
line=$(record_of 1 2)
echo "  $line"
test "$(field "$line" 8),$(field "$line" 9),$(field "$line" 13)" = "FAIL,system-file delete,completed"
took=$(( $(ms_of "$(field "$line" 2)") - killed_at ))
echo "  the job ended $took ms after the host was killed"
# Far below the call limit: the fault itself ended the job.
test "$took" -lt $((call_limit_ms / 2))
test "$(logs)" -gt 0

# The next Start works, on a new host.
start 1
line=$(record_of 1 3)
echo "  $line"
test "$(field "$line" 8),$(field "$line" 13)" = "OK,completed"
test "$(logs)" -eq 0
new_host=$(pgrep -P "$tool_pid" -f devmode-host | head -n 1)
test -n "$new_host" && test "$new_host" != "$host"
echo "== passed"
