#!/usr/bin/env bash
# Lays out a fresh demo station in the folder given (default: demo/): cfg.ini
# with three schemes, both fixtures enabled and job records kept in records/,
# readme.txt, and emulated handsets on COM3 and COM4 (the fixtures' ports)
# plus a faulty one on COM5.
set -euo pipefail
station=${1:-demo}
rm -rf "$station"
mkdir -p "$station"
cd "$station"

printf '%s\r\n' \
    '; Brisklon2 demo station' \
    '[comm]' \
    'Selected=0' \
    'selectlist=Daily,Logs only,Factory' \
    '[f1_setting]' \
    'enable=1' \
    'com=3' \
    '[f2_setting]' \
    'enable=1' \
    'com=4' \
    '[record]' \
    'folder=records' \
    '[Daily]' \
    'SysFPath=C:\system' \
    'CustomFPath=D:\photos,D:\music' \
    'DelSysFPrefix=log_,tmp_,crash' \
    'RemainSysF=keep' \
    'DelCustomF=1' \
    '[Logs only]' \
    'SysFPath=C:\system' \
    'DelSysFPrefix=log_' \
    '[Factory]' \
    'SysFPath=C:\system' \
    'CustomFPath=D:\photos,D:\music,D:\notes' \
    'DelSysFPrefix=log_,tmp_,crash,cache' \
    'DelCustomF=1' > cfg.ini

cat > readme.txt <<'TXT'
Brisklon2 demo station

1. Pick a scheme and press Select.
2. Put a handset on each fixture and press Start.
3. A green OK means every selected file is gone; a red FAIL shows in the log
   how far the job came.
Every job leaves a line in records/YYYY-MM-DD.csv.
The handset on COM5 has a fault drill: its delete of crash files fails.
TXT

make_handset() {
    local port=$1 root="handsets/COM$1"
    mkdir -p "$root/C/system" "$root/D/photos" "$root/D/music" "$root/D/notes"
    for name in log_boot.txt log_radio.txt tmp_update.bin crash_0001.dmp keep_log_calib.txt \
                settings.db contacts.db Log_upper.txt; do
        echo "sample $name" > "$root/C/system/$name"
    done
    for i in 1 2 3 4 5; do echo "photo $i" > "$root/D/photos/IMG_000$i.jpg"; done
    for i in 1 2 3; do echo "song $i" > "$root/D/music/track_0$i.mp3"; done
    echo "note" > "$root/D/notes/todo.txt"
    # The handset takes half a second to enter service mode.
    printf '[drill]\nconnect_ms=%s\n' "${2:-500}" > "$root/handset.ini"
}
make_handset 3
make_handset 4
make_handset 5
printf 'fail_delete=crash\n' >> handsets/COM5/handset.ini
