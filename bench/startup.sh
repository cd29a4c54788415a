#!/bin/sh
# SPDX-License-Identifier: MIT
# Start-up benchmark: time from exec to the first full frame, idle CPU over 20 s, peak memory.
# Usage: bench/startup.sh [build-dir]   (default: build; build it first with tools/play.sh or cmake)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
GAME=$BUILD/game
[ -x "$GAME/tresselin" ] || { echo "build the game first: $GAME/tresselin is missing"; exit 1; }
WORK=$(mktemp -d)
trap 'kill $GAMEPID $XPID 2>/dev/null; rm -rf "$WORK"' EXIT
cc -shared -fPIC -O2 -o "$WORK/shim.so" "$ROOT/bench/first_frame_shim.c" -ldl -lX11 -lXext
cp "$GAME/config.txt" "$WORK/"; cp -r "$GAME/bg" "$GAME/mplayer" "$WORK/"
DISP=:$(( 150 + $$ % 50 ))
Xvfb $DISP -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & XPID=$!
sleep 1
cd "$WORK"
DISPLAY=$DISP LD_PRELOAD="$WORK/shim.so" BENCH_T0=$(date +%s%N) "$GAME/tresselin" >out.txt 2>err.txt &
GAMEPID=$!
sleep 3
DISPLAY=$DISP xdotool mousemove 400 300; sleep 1
ticks() { awk '{print $14 + $15}' /proc/$GAMEPID/stat; }
HZ=$(getconf CLK_TCK)
T1=$(ticks); S1=$(date +%s%N)
sleep 20
T2=$(ticks); S2=$(date +%s%N)
grep BENCH err.txt || echo "first full frame: not seen"
awk -v t1="$T1" -v t2="$T2" -v s1="$S1" -v s2="$S2" -v hz="$HZ" \
    'BEGIN { printf "idle_cpu_percent_of_one_core %.2f\n", 100 * (t2 - t1) / hz / ((s2 - s1) / 1e9) }'
echo "peak_rss_mb $(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' /proc/$GAMEPID/status)"
