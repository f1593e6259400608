#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when one is missing.
# The Windows pieces (the device-mode host and the stand-in library) need the
# i386 architecture for wine32 and the i686 MinGW-w64 cross compiler.
set -euo pipefail
packages=(
    cmake g++ clang libclang-rt-14-dev make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev
    xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra fonts-liberation openbox inotify-tools
    dpkg-dev file lintian desktop-file-utils appstream man-db python3-xlib
    gcc-mingw-w64-i686 g++-mingw-w64-i686 wine wine32:i386
)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    # Another install on the machine (an unattended upgrade, a second
    # checkout's set-up) holds the dpkg lock for a while: wait for it, within
    # bounds, rather than fail at once.
    lock_wait=(-o DPkg::Lock::Timeout=300)
    case " ${missing[*]} " in
        *:i386\ *)
            dpkg --print-foreign-architectures | grep -qx i386 \
                || $sudo_cmd dpkg --add-architecture i386 ;;
    esac
    $sudo_cmd apt-get "${lock_wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock_wait[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
fi
