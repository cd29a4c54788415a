#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building, running and testing Tresselin needs on Debian 12 (run as root).
# Packages already present are left alone, so a second run costs only the check.
set -e
PACKAGES="build-essential cmake pkg-config liballegro4-dev libjpgalleg4-dev libjpeg-dev libmpg123-dev \
libsystemd-dev libpixman-1-dev libasound2-dev libgtest-dev googletest libfreetype-dev libpng-dev fonts-dejavu-core xvfb xauth"
if [ "$1" = "--test" ]; then
    PACKAGES="$PACKAGES xdotool x11-utils imagemagick sox libsox-fmt-all lame mpg123 \
freecell-solver-bin desktop-file-utils man-db dbus-daemon dbus-bin debhelper lintian appstream \
pulseaudio pulseaudio-utils libasound2-plugins playerctl openbox wmctrl"
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi
