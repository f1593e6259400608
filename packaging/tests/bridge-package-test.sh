#!/usr/bin/env bash
# The Wine bridge's package, brisklon2-wine-bridge, as tools/package.sh left
# it in the folder given beside the main package (lintian has checked both
# there): its control fields, its files (and the stand-in library in none),
# its manual page, and the maintainer scripts of both packages run as dpkg
# runs them for another root (DPKG_ROOT): installing the bridge changes
# nothing, the administrator switches to it and back, and removing it falls
# back to the emulation. Given the stand-in library of the tests, the real
# program then runs on a demo station through the unpacked bridge and host,
# set up by the unpacked brisklon2-wine-setup: Select, Start on both
# fixtures, both handsets cleared. Exits 77 when no bridge package was built.
set -euo pipefail
build=$1
standin=${2:-}
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(Brisklon2 VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb=$build/brisklon2-wine-bridge_${version}_$arch.deb
main=$build/brisklon2_${version}_$arch.deb
if [ ! -f "$deb" ]; then
    echo "skipped: no $deb (the bridge's host needs the i686 MinGW-w64 compiler)"
    exit 77
fi
work=$(mktemp -d)
trap 'WINEPREFIX=$work/home/.local/share/brisklon2/wine wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}

echo "== the bridge's package"
field() { dpkg-deb -f "$deb" "$1"; }
check "package brisklon2-wine-bridge, version $version, section and priority as the main one" \
    '[ "$(field Package)" = brisklon2-wine-bridge ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = utils ] && [ "$(field Priority)" = optional ]'
check "depends on wine32 and on the main package of the same version, and on the libraries its binaries link" \
    'field Depends | grep -q "brisklon2 (= $version)" && field Depends | grep -q "wine32" && field Depends | grep -q "libc6 (>="'
root=$work/root
dpkg -x "$main" "$root"
dpkg -x "$deb" "$root"
dpkg-deb -e "$main" "$work/main"
dpkg-deb -e "$deb" "$work/bridge"
private=/usr/lib/$multiarch/brisklon2
check "the set-up in /usr/bin, the bridge and its host in the private folder's bridge/" \
    '[ -x "$root/usr/bin/brisklon2-wine-setup" ] && [ -f "$root$private/bridge/libdevmode.so" ] && [ -f "$root$private/bridge/devmode-host.exe" ]'
check "the host is a 32-bit Windows program" 'file "$root$private/bridge/devmode-host.exe" | grep -q "PE32 executable.*Intel 80386"'
check "no Windows library in the package: the line's own is never shipped, nor the stand-in" \
    '! dpkg-deb -c "$deb" | grep -qi "\.dll"'
check "copyright and changelog of its own" \
    '[ -f "$root/usr/share/doc/brisklon2-wine-bridge/copyright" ] && zcat "$root/usr/share/doc/brisklon2-wine-bridge/changelog.gz" | head -n 1 | grep -q "^brisklon2-wine-bridge ($version)"'
page=$root/usr/share/man/man1/brisklon2-wine-setup.1.gz
check "man -l brisklon2-wine-setup.1.gz reads without warnings" \
    '[ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ] && LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME"'
check "brisklon2-wine-setup --version prints $version" '"$root/usr/bin/brisklon2-wine-setup" --version | grep -q "$version"'

echo "== the alternatives, with both packages' maintainer scripts"
mkdir -p "$root/etc/alternatives" "$root/var/lib/dpkg/alternatives" "$root/var/log"
alternatives() { DPKG_ROOT=$root update-alternatives --quiet "$@"; }
in_use() { alternatives --query brisklon2-devmode | sed -n 's/^Value: //p'; }
link=$private/libdevmode.so
emulated=$private/emulated/libdevmode.so
bridge=$private/bridge/libdevmode.so
# The link leads through /etc/alternatives, read inside the unpacked tree.
leads_to() { [ "$(readlink "$root$link")" = /etc/alternatives/brisklon2-devmode ] && [ "$(readlink "$root/etc/alternatives/brisklon2-devmode")" = "$1" ]; }
DPKG_ROOT=$root sh "$work/main/postinst" configure
DPKG_ROOT=$root sh "$work/bridge/postinst" configure
check "installing the bridge registers it below the emulation, which stays in use" \
    'alternatives --list brisklon2-devmode | grep -qx "$bridge" && [ "$(in_use)" = "$emulated" ] && leads_to "$emulated"'
alternatives --set brisklon2-devmode "$bridge"
check "the administrator's one command switches to the bridge" '[ "$(in_use)" = "$bridge" ] && leads_to "$bridge"'
DPKG_ROOT=$root sh "$work/bridge/postinst" configure
check "an upgrade keeps the choice" '[ "$(in_use)" = "$bridge" ]'
alternatives --auto brisklon2-devmode
check "one command switches back to the emulation" '[ "$(in_use)" = "$emulated" ] && leads_to "$emulated"'
alternatives --set brisklon2-devmode "$bridge"
DPKG_ROOT=$root sh "$work/bridge/prerm" remove
check "removing the bridge falls back to the emulation" \
    '[ "$(alternatives --list brisklon2-devmode)" = "$emulated" ] && leads_to "$emulated"'

echo "== the set-up's question at a start: the bridge in use, this operator not set up"
# The alternatives link is absolute, into this system's /etc/alternatives; in
# the unpacked tree it is made by hand, relative.
rm -f "$root$link"
needed() { env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" "$root/usr/bin/brisklon2-wine-setup" --needed; }
ln -s emulated/libdevmode.so "$root$link"
check "not needed with the emulation in use" '! needed'
ln -sfn bridge/libdevmode.so "$root$link"
check "needed with the bridge in use and a fresh home" 'needed'
mkdir -p "$work/home/.config/brisklon2" "$work/home/.local/share/brisklon2/wine"
: > "$work/home/.config/brisklon2/devmode-bridge.ini"
: > "$work/home/.local/share/brisklon2/wine/system.reg"
check "not needed once the settings and the prefix are there" '! needed'
rm -r "$work/home"

if [ -n "$standin" ]; then
    echo "== the unpacked program through the unpacked bridge, with the stand-in library"
    # The demo station's fixtures sit on COM3 and COM4: here two ports of a
    # tree of their own, as the COM dialog would list them.
    "$top/tools/demo-station.sh" "$work/demo" >/dev/null
    for k in 2 3; do
        mkdir -p "$work/ports/sys/ttyS$k" "$work/ports/dev"
        echo 4 > "$work/ports/sys/ttyS$k/type"
        : > "$work/ports/dev/ttyS$k"
    done
    setup_status=0
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" "$root/usr/bin/brisklon2-wine-setup" \
        --library "$standin" --station "$work/demo" \
        --tty-class "$work/ports/sys" --dev-dir "$work/ports/dev" > "$work/setup.out" 2>&1 || setup_status=$?
    sed 's/^/    | /' "$work/setup.out"
    check "the unpacked set-up prepares the operator (status $setup_status)" '[ "$setup_status" -eq 0 ]'
    drive_status=0
    (cd "$work/demo" && env -u XDG_CONFIG_HOME HOME="$work/home" "$top/tools/drive-demo.sh" "$root/usr/bin/brisklon2") \
        > "$work/drive.out" 2>&1 || drive_status=$?
    sed 's/^/    | /' "$work/drive.out"
    check "Select, Start on both fixtures: both handsets cleared through the bridge" '[ "$drive_status" -eq 0 ]'
fi

[ "$fails" -eq 0 ]
