#!/usr/bin/env bash
# The Debian package as a station gets it: tools/package.sh builds it in the
# folder given (lintian checks it there), then it is unpacked with dpkg -x
# into a temporary root, without installing anything, and checked from there:
# its control fields, the manual pages, the menu entry, the AppStream
# metainfo, schemecheck --version, the maintainer scripts' alternatives, and
# the program itself, started headless through the launcher on a fresh
# station folder: Select, Start on both fixtures, both handsets cleared, exit
# status 0 when the main window is closed.
set -euo pipefail
build=$1
tests=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$tests/../.." && pwd)
work=$(mktemp -d)
xvfb=
tool=
cleanup() {
    [ -n "$tool" ] && kill "$tool" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fails=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fails=$((fails + 1)); fi
}

echo "== tools/package.sh $build"
deb=$("$top/tools/package.sh" "$build" | tee /dev/stderr | tail -n 1)
version=$(sed -n 's/^project(Brisklon2 VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

echo "== the package"
field() { dpkg-deb -f "$deb" "$1"; }
check "file name brisklon2_${version}_$arch.deb" '[ "$(basename "$deb")" = "brisklon2_${version}_$arch.deb" ]'
check "package brisklon2, version $version from the project" \
    '[ "$(field Package)" = brisklon2 ] && [ "$(field Version)" = "$version" ]'
check "section, priority and maintainer" \
    '[ "$(field Section)" = utils ] && [ "$(field Priority)" = optional ] && [ -n "$(field Maintainer)" ]'
check "dependencies computed from the binaries" \
    'field Depends | grep -q "libqt6widgets6 (>=" && field Depends | grep -q "libc6 (>="'

root=$work/root
dpkg -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"
private=$root/usr/lib/$multiarch/brisklon2
check "programs in /usr/bin" \
    '[ -x "$root/usr/bin/brisklon2" ] && [ -x "$root/usr/bin/schemecheck" ] && [ -x "$root/usr/bin/brisklon2-station" ]'
check "the emulated library in the private library folder, its link left to postinst" \
    '[ -f "$private/emulated/libdevmode.so" ] && [ ! -e "$private/libdevmode.so" ] && ! ls "$root/usr/lib/$multiarch"/*.so >/dev/null 2>&1'
check "copyright and changelog" \
    'head -n 1 "$root/usr/share/doc/brisklon2/copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" && zcat "$root/usr/share/doc/brisklon2/changelog.gz" | head -n 1 | grep -q "^brisklon2 ($version)"'

echo "== documents and menu entry from the unpacked tree"
# Lines of a page at 80 columns with a gap between words that only
# justification makes: two spaces or more, other than after a sentence and
# in the tag column of a list; the first and last lines are the page's
# heading and footing.
justified() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null | sed '1d;$d' \
        | grep -vE '^ {7}[^ ]+ {2,}' | grep -E '[^ .:?!)"]  +[^ ]|[^ ]   +[^ ]'
}
for page in brisklon2 brisklon2-station schemecheck; do
    file=$root/usr/share/man/man1/$page.1.gz
    check "man -l $page.1.gz reads without warnings" \
        '[ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)" ] && LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME"'
    check "$page(1) at 80 columns is set ragged-right" '! justified "$file"'
done
check "brisklon2(1) names the station folder" \
    'MANWIDTH=200 man -l "$root/usr/share/man/man1/brisklon2.1.gz" 2>/dev/null | grep -q "XDG_DATA_HOME/brisklon2/station"'
desktop=$root/usr/share/applications/org.brisklon2.Brisklon2.desktop
check "desktop-file-validate" 'desktop-file-validate "$desktop"'
check "the menu entry starts the launcher, whose icon is there at every size" \
    'grep -qx "Exec=brisklon2-station" "$desktop" && grep -qx "Icon=brisklon2" "$desktop" && [ -f "$root/usr/share/icons/hicolor/scalable/apps/brisklon2.svg" ]'
for size in 16 22 24 32 48 64 128 256; do
    check "icon ${size}x$size" \
        'file "$root/usr/share/icons/hicolor/${size}x$size/apps/brisklon2.png" | grep -q "PNG image data, $size x $size"'
done
check "appstreamcli validate" \
    'appstreamcli validate --no-net "$root/usr/share/metainfo/org.brisklon2.Brisklon2.metainfo.xml"'
check "schemecheck --version prints $version and exits 0" \
    '"$root/usr/bin/schemecheck" --version | grep -q "$version"'
check "schemecheck --help prints the usage and exits 0" \
    '"$root/usr/bin/schemecheck" --help | grep -qi "usage"'

echo "== the device-mode library through the alternatives system"
# The maintainer scripts as dpkg runs them for a system installed in another
# root (DPKG_ROOT): every alternatives path then lives inside the unpacked tree.
mkdir -p "$root/etc/alternatives" "$root/var/lib/dpkg/alternatives" "$root/var/log"
alternatives() { DPKG_ROOT=$root update-alternatives --quiet "$@"; }
in_use() { alternatives --query brisklon2-devmode | sed -n 's/^Value: //p'; }
# Where the library's link leads, read inside the unpacked tree.
resolve() {
    local path=$1 hops
    for hops in 1 2 3 4; do
        [ -L "$root$path" ] || break
        local target
        target=$(readlink "$root$path")
        case $target in /*) path=$target ;; *) path=$(dirname "$path")/$target ;; esac
    done
    echo "$path"
}
link=/usr/lib/$multiarch/brisklon2/libdevmode.so
emulated=/usr/lib/$multiarch/brisklon2/emulated/libdevmode.so
station_lib=/usr/local/lib/brisklon2/libdevmode.so
DPKG_ROOT=$root sh "$work/control/postinst" configure
check "postinst registers the emulated library, in use through the link" \
    '[ "$(in_use)" = "$emulated" ] && [ "$(resolve "$link")" = "$emulated" ]'
mkdir -p "$root/usr/local/lib/brisklon2"
cp "$root$emulated" "$root$station_lib"
alternatives --install "$link" brisklon2-devmode "$station_lib" 50
check "a station's library at a higher priority takes its place" \
    '[ "$(in_use)" = "$station_lib" ] && [ "$(resolve "$link")" = "$station_lib" ]'
alternatives --set brisklon2-devmode "$emulated"
check "one command switches back to the emulated library" \
    '[ "$(in_use)" = "$emulated" ] && [ "$(resolve "$link")" = "$emulated" ]'
DPKG_ROOT=$root sh "$work/control/postinst" configure
check "postinst again (an upgrade) keeps the administrator's choice" '[ "$(in_use)" = "$emulated" ]'
DPKG_ROOT=$root sh "$work/control/prerm" remove
check "prerm takes out the emulated library and leaves the station's" \
    '[ "$(alternatives --list brisklon2-devmode)" = "$station_lib" ] && [ "$(resolve "$link")" = "$station_lib" ]'
# dpkg then removes the package's files; the folder stays, for the link of
# the station's library.
cp "$root$emulated" "$work/emulated.so"
rm -r "$private/emulated"
DPKG_ROOT=$root sh "$work/control/postrm" remove 2> "$work/postrm.err"
check "postrm remove keeps the folder that holds the station's library, and says why" \
    '[ -L "$root$link" ] && grep -qxF "    $station_lib" "$work/postrm.err" && grep -qF "the --remove action of update-alternatives" "$work/postrm.err"'
alternatives --remove brisklon2-devmode "$station_lib"
check "with no alternative left, the link is gone" '[ ! -e "$root$link" ] && [ ! -L "$root$link" ]'
DPKG_ROOT=$root sh "$work/control/postrm" purge
check "postrm purge removes the folder, empty once the station's library is out" '[ ! -e "$private" ]'
purged=0
DPKG_ROOT=$root sh "$work/control/postrm" purge 2> "$work/postrm.err" || purged=$?
check "postrm purge with the folder gone ends well, silently" '[ "$purged" -eq 0 ] && [ ! -s "$work/postrm.err" ]'
# The unpacked tree as it was, for the run below.
mkdir -p "$private/emulated"
cp "$work/emulated.so" "$root$emulated"

echo "== the unpacked program through the launcher, headless"
# dpkg -x runs no maintainer script, and the link postinst makes is absolute
# (it leads through /etc/alternatives of the running system), so here the
# link is made by hand, relative, to the library postinst would choose.
ln -s emulated/libdevmode.so "$private/libdevmode.so"
check "the unpacked program loads the unpacked library through its RUNPATH" \
    'ldd "$root/usr/bin/brisklon2" | grep -q "libdevmode.so => $root/usr/bin/../lib/$multiarch/brisklon2/libdevmode.so"'

home=$work/home
station=$home/.local/share/brisklon2/station
mkdir -p "$home"
. "$tests/virtual-display.sh"
start_display "$work/display"

env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/brisklon2-station" &
tool=$!
window=$(wait_window 120 --name 'Brisklon2 \[')
if [ -z "$window" ]; then
    echo "FAIL the unpacked program's main window did not show within two minutes"
    exit 1
fi
check "the launcher made the station folder from the sample" \
    'diff -r "$root/usr/share/brisklon2/station" "$station" >/dev/null'
# Where Select and the Start buttons sit, as tools/drive-demo.sh finds them:
# below the menu bar, the top panel's Select, then the two station windows.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=22
# Select writes the chosen scheme back to cfg.ini, which is replaced by a new
# file, and enables the Start buttons in the same handler, which the program
# runs before it takes the clicks that follow.
before=$(stat -c %i "$station/cfg.ini")
xdotool mousemove $((X + 1 + 240 + 37)) $((Y + menu + 1 + 5 + 12)) click 1
replaced() { [ "$(stat -c %i "$station/cfg.ini")" != "$before" ]; }
wait_for 60 replaced || true
for left in 0 317; do
    xdotool mousemove $((X + left + 96 + 60)) $((Y + menu + 44 + 336 + 20)) click 1
done
# The scheme spares keep_ files and every file without a delete prefix.
cleared="C/system/contacts.db C/system/keep_log_calib.txt C/system/settings.db "
handset_files() { (cd "$station/handsets/COM$1" && find C D -type f | sort | tr '\n' ' '); }
both_cleared() { [ "$(handset_files 3)" = "$cleared" ] && [ "$(handset_files 4)" = "$cleared" ]; }
wait_for 180 both_cleared || true
for port in 3 4; do
    check "Start on the fixture of COM$port clears its handset" '[ "$(handset_files $port)" = "$cleared" ]'
done
# The verdicts land once the jobs disconnect, just after the last delete; the
# screen is kept beside the package for a look.
sleep 1.5
import -window root "$build/station-package.png"
close_window "$window"
check "the program exits with status 0 when its window is closed (status $status)" '[ "$status" = 0 ]'

[ "$fails" -eq 0 ]
