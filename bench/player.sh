#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds SONGBAY's benchmark without sanitizers and prints:
#   1. one player_update while a song plays and nothing changes (headless);
#   2. the sound device's underruns during the longest animated run (headless, about two
#      minutes of animation at speed 1);
#   3. the processor time the whole program spends per second of sound playing a 3-minute
#      128 kbit/s song through ALSA's file sink with its window closed and the table idle,
#      against `mpg123 -o alsa` playing the same file at the same time to a sink of its own,
#      both read from /proc over the same seconds (all of the song but its first and last
#      few). Each sink writes into a named pipe that bench/paced_sink.c reads at exactly
#      44,100 frames a second, as a card would: over ALSA's null device the file sink takes
#      sound as fast as it is made, which measures the sink, not the player.
# Usage: bench/player.sh [build folder]   (SONG_SECONDS=60 shortens the song for a quick look)
# Needs Xvfb, xdotool, x11-utils, sox, lame and mpg123 (tools/deps.sh --test).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
SECONDS_OF_SONG=${SONG_SECONDS:-180}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target player_bench tresselin >/dev/null
BENCH=$BUILD/bench/player_bench
SINK=$BUILD/bench/paced_sink
cc -O2 -o "$SINK" "$ROOT/bench/paced_sink.c"
GAME=$BUILD/game

WORK=$(mktemp -d /tmp/tresselin-player-bench-XXXXXX)
XVFB=
GAME_PID=
SINK_PID=
MPG_PID=
SINK2_PID=
cleanup() {
    for pid in "$GAME_PID" "$SINK_PID" "$MPG_PID" "$SINK2_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# Something like music: a sweep over pink noise, so every frame has work in it.
SONG=$WORK/song.mp3
sox -q -R -n -r 44100 -c 2 -b 16 "$WORK/song.wav" synth "$SECONDS_OF_SONG" sine 300-3000 pinknoise vol 0.4
lame --quiet -b 128 "$WORK/song.wav" "$SONG"
rm "$WORK/song.wav"

"$BENCH" update "$GAME" "$SONG"
"$BENCH" run "$GAME" "$SONG"

# A start folder whose playlist holds the song, with the sound going to a file.
RUN=$WORK/run
mkdir -p "$RUN"
cp -r "$GAME/bg" "$GAME/mplayer" "$RUN/"
cp "$GAME/config.txt" "$RUN/config.txt"
CAPTURE=$RUN/capture.raw
PIPE=$WORK/card
mkfifo "$PIPE"
printf '\n[sound]\ndigi_card = ALSA\nalsa_device = file:'"'%s'"',raw\nsound_freq = 44100\nsound_bits = 16\nsound_stereo = 1\n' \
    "$PIPE" >>"$RUN/config.txt"
# The card: read at real time into the capture, for as long as the game writes.
"$SINK" "$PIPE" "$CAPTURE" 44100 100000 &
SINK_PID=$!
"$BENCH" playlist "$RUN" "$SONG"

# 880x660: the shipped settings open the window at the canvas's own size there.
Xvfb -displayfd 3 -screen 0 880x660x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=:$(head -n 1 "$WORK/display")

(cd "$RUN" && exec "$GAME/tresselin" >"$WORK/game.log" 2>&1) &
GAME_PID=$!
i=0
while ! xwininfo -root -tree 2>/dev/null | grep -q '800x600+0+0'; do
    sleep 0.1; i=$((i + 1))
    [ $i -lt 100 ] || { echo "player.sh: the game window never appeared"; cat "$WORK/game.log"; exit 1; }
done
sleep 1

click() {
    xdotool mousemove "$1" "$2"; sleep 0.1
    xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.3
}
ticks_of() {   # nanoseconds on a processor of process $1: every thread, then its main thread
    cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {printf "%.0f ", sum}'
    awk '{print $1}' "/proc/$1/task/$1/schedstat"
}
bytes_of() { if [ -f "$1" ]; then wc -c <"$1"; else echo 0; fi; }

xdotool mousemove 60 560; sleep 0.2
xdotool keydown F9; sleep 0.08; xdotool keyup F9; sleep 1   # the window, with its list
click 292 204   # play
click 590 59    # close: the window goes, the music stays
sleep 1         # the table drawn again: from here on only the music runs

# mpg123 plays the same song beside the game, to a card of its own, so both are measured over
# the same seconds of the same machine with the same clock: one after the other, a busy moment
# on a shared machine moved the ratio by a third.
PIPE2=$WORK/card2
mkfifo "$PIPE2"
MPG_CAPTURE=$WORK/mpg123.raw
"$SINK" "$PIPE2" "$MPG_CAPTURE" 44100 100000 &
SINK2_PID=$!
mpg123 -q -o alsa -a "file:'$PIPE2',raw" "$SONG" >/dev/null 2>&1 &
MPG_PID=$!
i=0
while [ "$(bytes_of "$MPG_CAPTURE")" -lt $((2 * 44100 * 4)) ]; do   # past its start-up
    sleep 0.1; i=$((i + 1))
    [ $i -lt 300 ] || { echo "player.sh: mpg123 never played"; exit 1; }
done
# Measured over all of the song but its first and last few seconds, per second of sound.
MEASURED=$((SECONDS_OF_SONG - 10))
game_start=$(ticks_of "$GAME_PID")
mpg_start=$(ticks_of "$MPG_PID")
start_size=$(bytes_of "$CAPTURE")
want=$(($(bytes_of "$MPG_CAPTURE") + MEASURED * 44100 * 4))
i=0
while [ "$(bytes_of "$MPG_CAPTURE")" -lt "$want" ]; do
    sleep 0.2; i=$((i + 1))
    [ $i -lt 3000 ] || { echo "player.sh: mpg123 never played the song out"; exit 1; }
done
game_end=$(ticks_of "$GAME_PID")
mpg_end=$(ticks_of "$MPG_PID")
heard=$(($(bytes_of "$CAPTURE") - start_size))
[ "$heard" -ge $(((MEASURED - 1) * 44100 * 4)) ] ||
    { echo "player.sh: the game played $heard bytes where mpg123 played $MEASURED s"; exit 1; }
ms_per_second() {   # field $1 of two samples, as processor milliseconds per second of sound
    echo "$2 $3" | awk -v f="$1" -v s="$MEASURED" '{printf "%.2f", ($(f + 2) - $f) / 1e6 / s}'
}
game_ms=$(ms_per_second 1 "$game_start" "$game_end")
main_ms=$(ms_per_second 2 "$game_start" "$game_end")
mpg_ms=$(ms_per_second 1 "$mpg_start" "$mpg_end")
kill "$GAME_PID" "$MPG_PID" 2>/dev/null || true
wait "$GAME_PID" "$MPG_PID" "$SINK_PID" "$SINK2_PID" 2>/dev/null || true
GAME_PID= SINK_PID= MPG_PID= SINK2_PID=
ratio=$(awk -v a="$game_ms" -v b="$mpg_ms" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')
echo "${SECONDS_OF_SONG}-second 128 kbit/s song, the game and mpg123 -o alsa side by side, each through" \
     "ALSA's file sink paced at 44,100 frames a second, window closed, table idle, in processor" \
     "milliseconds per second of sound over the same ${MEASURED} s: the game ${game_ms}" \
     "(${main_ms} in the main loop, the rest in the library's background thread: X11 and the" \
     "sound mixer), mpg123 ${mpg_ms}: ratio ${ratio}"
