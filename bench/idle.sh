#!/bin/sh
# SPDX-License-Identifier: MIT
# Idle benchmark: the game and AisleRiot, one after the other on the same private Xvfb, with
# no input and no music. For each: time to the first drawn frame, CPU over the first 20 s and
# over 10-20 s (the steady idle), and peak memory; then the game's figures as ratios of
# AisleRiot's. Installs aisleriot (and the DAMAGE headers the watcher needs) when missing.
# Usage: bench/idle.sh [build folder] [seconds]   (default: build-bench, 20)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
case "$BUILD" in /*) ;; *) BUILD=$(pwd)/$BUILD ;; esac   # the programs start in other folders
TOTAL=${2:-20}
STEADY=$((TOTAL / 2))

need=""
command -v /usr/games/sol >/dev/null 2>&1 || need="$need aisleriot"
[ -f /usr/include/X11/extensions/Xdamage.h ] || need="$need libxdamage-dev"
command -v Xvfb >/dev/null 2>&1 || need="$need xvfb"
if [ -n "$need" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update >/dev/null
    apt-get install -y --no-install-recommends $need >/dev/null
fi

if [ ! -x "$BUILD/game/tresselin" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
          -DTRESSELIN_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j2 --target tresselin game_assets >/dev/null
fi
GAME=$BUILD/game

WORK=$(mktemp -d)
XPID=""
trap '[ -n "$XPID" ] && kill $XPID 2>/dev/null; rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/idle_watch" "$ROOT/bench/idle_watch.c" -lX11 -lXdamage

# The shipped configuration, as a player gets it; its own folder so nothing is written back
# into the build.
mkdir "$WORK/game"
cp "$GAME/config.txt" "$WORK/game/"
cp -r "$GAME/bg" "$GAME/mplayer" "$WORK/game/"

# A display number nobody else uses: Xvfb refuses a taken one, so try until one starts.
for n in $(seq $((100 + $$ % 400)) $((140 + $$ % 400))); do
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp -br >/dev/null 2>&1 &
    XPID=$!
    sleep 1
    if kill -0 $XPID 2>/dev/null; then
        DISP=:$n
        break
    fi
    XPID=""
done
[ -n "$XPID" ] || { echo "no Xvfb display could be started"; exit 1; }
export DISPLAY=$DISP

echo "tresselin: $TOTAL s idle"
(cd "$WORK/game" && "$WORK/idle_watch" "$TOTAL" "$STEADY" -- "$GAME/tresselin") \
    >"$WORK/game.txt" 2>/dev/null || true
sleep 1
# AisleRiot as a desktop starts it, minus the services a bare X server does not have.
echo "aisleriot: $TOTAL s idle"
(cd "$WORK" && HOME="$WORK" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
    "$WORK/idle_watch" "$TOTAL" "$STEADY" -- /usr/games/sol) >"$WORK/sol.txt" 2>/dev/null || true

value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
printf '%-24s %12s %12s %10s\n' metric tresselin aisleriot ratio
for k in first_window_mapped_ms first_frame_ms "cpu_0_${TOTAL}_percent" "cpu_${STEADY}_${TOTAL}_percent" peak_rss_mib; do
    a=$(value "$k" "$WORK/game.txt")
    b=$(value "$k" "$WORK/sol.txt")
    awk -v k="$k" -v a="${a:--1}" -v b="${b:--1}" 'BEGIN {
        r = (a >= 0 && b > 0) ? sprintf("%.2f", a / b) : "-";
        printf "%-24s %12s %12s %10s\n", k, a, b, r }'
done
