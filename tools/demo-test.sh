#!/usr/bin/env bash
# The real program on a fresh demo station on a virtual display: both handsets
# must end up cleared by the scheme the station preselects.
set -euo pipefail
tool=$1
tools=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools/demo-station.sh" "$work/demo"
cd "$work/demo"
"$tools/drive-demo.sh" "$tool"
for port in 3 4; do
    test "$(cd "handsets/COM$port" && find C D -type f | sort | tr '\n' ' ')" = \
        "C/system/Log_upper.txt C/system/contacts.db C/system/keep_log_calib.txt C/system/settings.db D/notes/todo.txt "
done
