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
# One record per job: both fixtures cleared by the preselected scheme. The
# system pass deletes log_boot, log_radio, tmp_update and crash_0001 (keep_log
# stays, and Log_upper: prefixes are case-sensitive); the custom pass the five
# photos and three tracks.
records=$(cat records/*.csv | tr -d '\r')
header='start,end,duration_ms,station,fixture,com_port,scheme,verdict,failed_step,system_deleted,custom_deleted,stayed,ending'
test "$(printf '%s\n' "$records" | grep -c "^$header\$")" -ge 1
time='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}[+-][0-9]{2}:[0-9]{2}'
jobs=$(printf '%s\n' "$records" | grep -v "^start,")
test "$(printf '%s\n' "$jobs" | wc -l)" -eq 2
for fixture in 1 2; do
    printf '%s\n' "$jobs" | grep -Eq "^$time,$time,[0-9]+,$(uname -n),$fixture,$((fixture + 2)),Daily,OK,,4,8,0,completed\$"
done
