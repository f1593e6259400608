#!/usr/bin/env bash
# The real program on a virtual display, with no window manager and under one:
# the main window's frame is centred on the desktop, and the About and ReadMe
# windows' frames on the main window's.
set -euo pipefail
tool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../../tools
frames=$here/window-frames.py
close_window=$here/../../../packaging/tests/close-window.py
work=$(mktemp -d)
xvfb= wm= tool_pid=
cleanup() {
    for pid in $tool_pid $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
"$tools/demo-station.sh" "$work/demo" >/dev/null

# "name|x y w h|x y w h" of the window named $1: its own area, then its frame.
window_line() { "$frames" | grep -F "$1|" | head -n 1 | grep .; }
# Waits, within bounds, until a window named $1 is shown (or, with "gone", is not).
wait_shown() {
    for _ in $(seq 100); do
        if window_line "$1" >/dev/null; then [ "${2:-}" != gone ] && return 0
        else [ "${2:-}" = gone ] && return 0; fi
        sleep 0.1
    done
    echo "window $1 never ${2:-shown} ($wm_name)" >&2
    return 1
}
# Whether the frame of window $1 is centred, to the pixel, on the rectangle
# "x y w h" given as $2.
centred_on() {
    local line frame fx fy fw fh tx ty tw th
    line=$(window_line "$1") || return 1
    frame=${line##*|}
    read -r fx fy fw fh <<<"$frame"
    read -r tx ty tw th <<<"$2"
    local dx=$(( (2 * fx + fw) - (2 * tx + tw) )) dy=$(( (2 * fy + fh) - (2 * ty + th) ))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
# Waits, within bounds, until the frame of window $1 is centred on $2.
wait_centred() {
    for _ in $(seq 50); do centred_on "$1" "$2" && return 0; sleep 0.1; done
    echo "not centred: $(window_line "$1") on $2 ($wm_name)" >&2
    return 1
}
frame_of() { local line; line=$(window_line "$1"); echo "${line##*|}"; }
own_of() { local line; line=$(window_line "$1"); line=${line#*|}; echo "${line%|*}"; }

# Opens the Help menu's item $1 (1 about, 2 readme) with the pointer and keys.
open_help_item() {
    local x y _w _h
    read -r x y _w _h <<<"$(own_of "$main")"
    xdotool mousemove $((x + 60)) $((y + 10)) click 1
    sleep 0.3
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

main='Brisklon2 [Tolvik] ver 2.4.1'
for wm_name in none openbox; do
    # A display of its own, whatever other virtual displays the machine runs:
    # the server picks a free number and tells it once it is ready.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -n 1 "$work/display")
    xdpyinfo >/dev/null
    if [ "$wm_name" = openbox ]; then
        openbox >"$work/openbox.log" 2>&1 &
        wm=$!
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.1
        done
        # The frames checked below are this window manager's.
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
    fi

    (cd "$work/demo" && exec "$tool") >/dev/null 2>"$work/tool.err" &
    tool_pid=$!
    wait_shown "$main"
    wait_centred "$main" "0 0 1024 768"

    open_help_item 1
    wait_shown About
    wait_centred "About" "$(frame_of "$main")"
    "$close_window" "$(xdotool search --onlyvisible --name '^About$' | head -n 1)"
    wait_shown About gone

    open_help_item 2
    wait_shown ReadMe
    wait_centred "ReadMe" "$(frame_of "$main")"
    "$close_window" "$(xdotool search --onlyvisible --name '^ReadMe$' | head -n 1)"

    # Still running: no window of it closed but those asked to.
    if ! kill "$tool_pid"; then
        cat "$work/tool.err" >&2
        echo "the program ended by itself ($wm_name)" >&2
        exit 1
    fi
    wait "$tool_pid" 2>/dev/null || true; tool_pid=
    if [ -n "$wm" ] && ! kill "$wm"; then
        cat "$work/openbox.log" >&2
        echo "the window manager ended under the test" >&2
        exit 1
    fi
    [ -n "$wm" ] && { wait "$wm" 2>/dev/null || true; wm=; }
    kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=
done
echo "placement: centred with and without a window manager"
