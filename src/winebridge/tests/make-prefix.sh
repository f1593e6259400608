#!/usr/bin/env bash
# Makes the Wine prefix the bridge's tests share, once: a prefix that is
# already set up is kept, since making one takes ten seconds or more.
set -euo pipefail
prefix=$1
if [ -f "$prefix/system.reg" ]; then
    exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
# No display, no add-on installers: the host is a console program.
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= wineboot --init
WINEPREFIX=$prefix wineserver --wait
test -f "$prefix/system.reg"
