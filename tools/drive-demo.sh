#!/usr/bin/env bash
# Runs the tool on a virtual display in the current demo station folder and
# drives it as an operator would: Select, then Start on both fixtures at once.
# Prints both handsets' files before and after and the job records the run
# made, and saves screenshot.png.
set -euo pipefail
tool=$1
screen=:$((90 + RANDOM % 100))

Xvfb "$screen" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tool_pid=
cleanup() {
    [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$screen
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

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
window=$(xdotool search --sync --onlyvisible --name 'Brisklon2 \[' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# Where the controls sit inside the window: below the menu bar, the top panel
# (its one-pixel frame, then the Select button), then the two station windows.
menu=$(( ${BRISK_MENU_HEIGHT:-22} ))
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
click $((X + 1 + 240 + 37)) $((Y + menu + 1 + 5 + 12))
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
for _ in $(seq 300); do done_both && break; sleep 0.1; done
# A job's record is on disk before its Start button comes back.
for _ in $(seq 100); do [ "$(job_records)" -ge $((records_before + 2)) ] && break; sleep 0.1; done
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
