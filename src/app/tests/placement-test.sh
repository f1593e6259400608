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
. "$here/../../../packaging/tests/virtual-display.sh"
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
shown() { window_line "$1" >/dev/null; }
gone() { ! window_line "$1" >/dev/null; }
# Waits, within bounds, until a window named $1 is shown (or, with "gone", is not).
wait_shown() {
    wait_for 60 "${2:-shown}" "$1" && return 0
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
# Waits, within bounds, until the frame of window $1 is centred on $2 (a
# window manager may place the frame a moment after it shows it).
wait_centred() {
    [ -n "$2" ] && wait_for 30 centred_on "$1" "$2" && return 0
    echo "not centred: $(window_line "$1") on $2 ($wm_name)" >&2
    return 1
}
frame_of() { local line; line=$(window_line "$1") || return 1; echo "${line##*|}"; }
own_of() { local line; line=$(window_line "$1") || return 1; line=${line#*|}; echo "${line%|*}"; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Closes the window named $1 as a window manager's close button does, and
# waits, within bounds, until it is gone. On a bare X server Qt now and then
# lets a first close request pass unseen; an operator would click again, and
# so does the test, every two seconds.
close_named() {
    local window
    window=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
    for _ in $(seq 30); do
        "$close_window" "$window" 2>/dev/null || true
        wait_for 2 gone "$1" && return 0
    done
    echo "window $1 never gone ($wm_name)" >&2
    return 1
}

# Opens the Help menu's item $1 (1 about, 2 readme) with the pointer and keys.
# The menu opens on the press and the program takes the keys after it, in
# order, whenever it gets to them.
open_help_item() {
    local x y _w _h
    read -r x y _w _h <<<"$(own_of "$main")"
    xdotool mousemove $((x + 60)) $((y + 10)) click 1
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

main='Brisklon2 [Tolvik] ver 2.4.1'
for wm_name in none openbox; do
    # A display of its own, whatever other virtual displays the machine runs.
    start_display "$work/display"
    if [ "$wm_name" = openbox ]; then
        openbox >"$work/openbox.log" 2>&1 &
        wm=$!
        # The frames checked below are this window manager's: it must manage
        # the screen before the program maps its first window.
        if ! wait_for 60 wm_running; then
            cat "$work/openbox.log" >&2
            echo "the window manager did not start" >&2
            exit 1
        fi
    fi

    (cd "$work/demo" && exec "$tool") >/dev/null 2>"$work/tool.err" &
    tool_pid=$!
    wait_shown "$main"
    wait_centred "$main" "0 0 1024 768"

    open_help_item 1
    wait_shown About
    wait_centred "About" "$(frame_of "$main")"
    close_named About

    open_help_item 2
    wait_shown ReadMe
    wait_centred "ReadMe" "$(frame_of "$main")"
    close_named ReadMe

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
