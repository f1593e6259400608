#!/usr/bin/env bash
# Runs the tool on a virtual display in the current demo station folder and
# drives it as an operator would: Select, then Start on both fixtures at once.
# Prints both handsets' files before and after and the job records the run
# made, and saves screenshot.png.
set -euo pipefail
tool=$1
. "$(dirname "$0")/../packaging/tests/virtual-display.sh"
xvfb= tool_pid=
display_file=$(mktemp)
cleanup() {
    [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -f "$display_file"
}
trap cleanup EXIT
# A display of its own, on a number the server finds free: runs at the same
# time never meet on one.
start_display "$display_file"

list_handsets() {
    for port in 3 4; do
        echo "  COM$port:"
        (cd "handsets/COM$port" && find C D -type f | sort | sed 's/^/    /')
    done
}
echo "== handsets before"
list_handsets
# The job records' lines (the header lines left out) before this run.
job_records() { cat records/*.csv 2>/dev/null | grep -vc '^start,' || true; }
records_before=$(job_records)

"$tool" &
tool_pid=$!
window=$(wait_window 120 --name 'Brisklon2 \[')
if [ -z "$window" ]; then
    echo "the main window did not show" >&2
    exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
# Where the controls sit inside the window: below the menu bar, the top panel
# (its one-pixel frame, then the Select button), then the two station windows.
menu=$(( ${BRISK_MENU_HEIGHT:-22} ))
# Select enables the Start buttons in its own handler, which the program runs
# before it takes the clicks that follow.
xdotool mousemove $((X + 1 + 240 + 37)) $((Y + menu + 1 + 5 + 12)) click 1
for left in 0 317; do
    xdotool mousemove $((X + left + 96 + 60)) $((Y + menu + 44 + 336 + 20)) click 1
done

# Both jobs are done when every file the Daily scheme selects is gone from both
# handsets; give the verdicts a moment to land on screen.
done_both() {
    for port in 3 4; do
        find "handsets/COM$port/C/system" -name 'log_*' -o -name 'tmp_*' | grep -q . && return 1
        [ -z "$(ls "handsets/COM$port/D/photos")" ] || return 1
    done
}
wait_for 180 done_both || true
# A job's record is on disk before its Start button comes back.
recorded() { [ "$(job_records)" -ge $((records_before + 2)) ]; }
wait_for 60 recorded || true
sleep 1.5
import -window root screenshot.png
echo "== handsets after"
list_handsets
echo "== records"
for file in records/*.csv; do
    [ -e "$file" ] || continue
    echo "  $file:"
    tr -d '\r' < "$file" | sed 's/^/    /'
done
echo "screenshot: $(pwd)/screenshot.png"
done_both
