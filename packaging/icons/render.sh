#!/usr/bin/env bash
# Renders the menu icon's sizes from brisklon2.svg. The PNG files are kept in
# the repository, so building the package needs no renderer; run this after a
# change to the drawing (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" brisklon2.svg -o "brisklon2-$size.png"
done
