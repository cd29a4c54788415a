#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the display benchmark without sanitizers and prints, for the factors 1, 2 and 3 and
# between them (1.62: the first window on 1920x1080; 1.8: full screen there) at 32, 16 and 8
# bits per pixel, the median processor time of one animation frame and of a full redraw.
# Then the game itself in full screen on a 3840x2160 screen (Xvfb), at 32 bits: its resident
# memory once the table is shown at 2880x2160, and at the start (2592x1944, 90% of the screen).
# Usage: bench/display.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
"$ROOT/bench/headless.sh" display_bench 50 "$@"
BUILD=$(cd "$BUILD" && pwd)

cmake --build "$BUILD" -j2 --target tresselin game_assets >/dev/null
GAME=$BUILD/game
WORK=$(mktemp -d)
XPID=
GAMEPID=
# The game goes first and is waited for: an X server that dies under a closing game leaves it
# stuck in the library's shutdown.
trap 'kill $GAMEPID 2>/dev/null; wait $GAMEPID 2>/dev/null; kill $XPID 2>/dev/null; rm -rf "$WORK"' EXIT
cp "$GAME/config.txt" "$WORK/"; cp -r "$GAME/bg" "$GAME/mplayer" "$WORK/"
Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XPID=$!
while [ ! -s "$WORK/display" ]; do sleep 0.1; done
DISPLAY=:$(head -1 "$WORK/display")
export DISPLAY
cd "$WORK"
"$GAME/tresselin" >out.txt 2>&1 &
GAMEPID=$!
# The window is up once the game's class is known to the X server.
until xdotool search --classname '^tresselin$' >/dev/null 2>&1; do sleep 0.2; done
sleep 2
xdotool mousemove 1000 1000
sleep 1
# Resident memory, and the part of it in memory shared with the X server (the screen image).
rss() {
    awk '/VmRSS/ {r = $2} /RssShmem/ {s = $2} END {printf "%.1f (shared with X %.1f)", r / 1024, s / 1024}' \
        /proc/$GAMEPID/status
}
echo "3840x2160, window at 2592x1944: RSS $(rss) MiB"
xdotool keydown F11; sleep 0.1; xdotool keyup F11
until xwininfo -root -tree | grep -q ' 2880x2160+'; do sleep 0.2; done
xdotool mousemove 1500 1200; sleep 0.3; xdotool mousemove 1600 1300
sleep 2
echo "3840x2160, full screen at 2880x2160: RSS $(rss) MiB (peak $(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' /proc/$GAMEPID/status) MiB)"
