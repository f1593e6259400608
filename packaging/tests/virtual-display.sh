# Sourced by the package's tests: start_display starts a virtual X server on a
# display number that is free (the server picks it, so tests running at once
# never meet on one), exports DISPLAY and sets xvfb to its process id. It
# waits, within bounds, until the server takes clients; $1 is a file to note
# the number in.
start_display() {
    : > "$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$1" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
    if [ ! -s "$1" ]; then
        echo "FAIL the virtual display did not start" >&2
        exit 1
    fi
    export DISPLAY=:$(head -n 1 "$1")
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
