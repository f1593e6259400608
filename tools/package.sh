#!/usr/bin/env bash
# Builds the Debian package brisklon2_<version>_<arch>.deb: installs what is
# missing, makes a release build with Debian's hardening flags in
# build-package/ (or the folder given), runs CPack's DEB generator there and
# checks the package with lintian (no error, and every warning listed with its
# reason in packaging/lintian-notes.txt). Prints the package's path last.
set -euo pipefail
build=$(realpath -m "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."
tools/deps.sh

# The flags Debian builds its own packages with; -g is left out, the package
# is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
no_debug() { local f out=(); for f in $1; do [ "$f" = -g ] || out+=("$f"); done; echo "${out[*]}"; }
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags=$(no_debug "$(dpkg-buildflags --get CFLAGS)")
cxxflags=$(no_debug "$(dpkg-buildflags --get CXXFLAGS)")
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_C_FLAGS="$cppflags $cflags" -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)" --target package_files bridge_package_files
(cd "$build" && cpack -G DEB >/dev/null)
# The Wine bridge's package, when the cross compiler built its host: checked
# the same way, its path printed before the main package's.
if [ -f "$build/CPackWineBridgeConfig.cmake" ]; then
    (cd "$build" && cpack --config CPackWineBridgeConfig.cmake -G DEB >/dev/null)
    bridge=$build/$(cd "$build" && ls -t brisklon2-wine-bridge_*.deb | head -n 1)
    packaging/lintian-check.sh "$bridge"
    echo "$bridge"
fi

deb=$build/$(cd "$build" && ls -t brisklon2_*.deb | head -n 1)
packaging/lintian-check.sh "$deb"
echo "$deb"
