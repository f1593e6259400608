# Sourced by the tests that drive the real program on a virtual X server.
# The bounds of the waits below only decide how long a broken test takes to
# fail, so they are generous: on a loaded machine, under the sanitizers, a
# start of a few seconds is no fault.

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails once SECONDS have passed without.
wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# start_display starts a virtual X server on a display number that is free
# (the server picks it, so tests running at once never meet on one), exports
# DISPLAY and sets xvfb to its process id; $1 is a file to note the number in.
# The server writes the number once it takes clients; the test waits for that.
start_display() {
    : > "$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$1" >/dev/null 2>&1 &
    xvfb=$!
    if ! wait_for 60 display_noted "$1"; then
        echo "FAIL the virtual display did not start" >&2
        exit 1
    fi
    export DISPLAY=:$(head -n 1 "$1")
    if ! wait_for 60 xdpyinfo >/dev/null 2>&1; then
        echo "FAIL the virtual display $DISPLAY takes no clients" >&2
        exit 1
    fi
}
# Whether the server has written its number, the whole line.
display_noted() { [ "$(wc -l < "$1")" -ge 1 ]; }

# wait_window SECONDS ARGS...: the id of the first window xdotool search ARGS
# finds visible, waited for within SECONDS; nothing when none shows.
wait_window() {
    local bound=$1
    shift
    timeout "$bound" xdotool search --sync --onlyvisible "$@" 2>/dev/null | head -n 1 || true
}

# close_window WINDOW: asks the program whose process id is in tool to close
# WINDOW, as a window manager's close button does, and waits within bounds
# for it to end; sets status to its exit status, or to "timeout", and clears
# tool once it has ended. On a bare X server (no window manager) Qt now and
# then lets a first close request pass unseen; an operator would click again,
# and so does the test, every two seconds.
close_window() {
    local here
    here=$(dirname "${BASH_SOURCE[0]}")
    status=timeout
    for _ in $(seq 30); do
        "$here/close-window.py" "$1" 2>/dev/null || true
        if wait_for 2 tool_ended; then
            status=0
            wait "$tool" || status=$?
            tool=
            return 0
        fi
    done
}
tool_ended() { ! kill -0 "$tool" 2>/dev/null; }
