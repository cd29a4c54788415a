#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds SONGBAY's benchmark without sanitizers and prints:
#   1. one player_update while a song plays and nothing changes (headless);
#   2. the sound device's underruns during the longest animated run (headless, about two
#      minutes of animation at speed 1);
#   3. the processor time the whole program spends per second of sound playing a 3-minute
#      128 kbit/s song (all of it but the first and last seconds) through
#      ALSA's file sink with its window closed and the table idle, against `mpg123 -o alsa`
#      playing the same file to the same sink. The sink writes into a named pipe that
#      bench/paced_sink.c reads at exactly 44,100 frames a second, as a card would: over ALSA's
#      null device the file sink takes sound as fast as it is made, which measures the sink,
#      not the player. Each of the two takes the song's three minutes.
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
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$SINK_PID" ] && kill "$SINK_PID" 2>/dev/null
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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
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
cpu_ticks() {   # nanoseconds on a processor: the whole process (every thread), then its main thread
    cat /proc/"$GAME_PID"/task/*/schedstat | awk '{sum += $1} END {printf "%.0f ", sum}'
    awk '{print $1}' "/proc/$GAME_PID/task/$GAME_PID/schedstat"
}
size_of() {
    if [ -f "$CAPTURE" ]; then wc -c <"$CAPTURE"; else echo 0; fi
}

xdotool mousemove 60 560; sleep 0.2
xdotool keydown F9; sleep 0.08; xdotool keyup F9; sleep 1   # the window, with its list
click 292 204   # play
click 590 59    # close: the window goes, the music stays
sleep 1         # the table drawn again: from here on only the music runs
# Measured over all of the song but its first and last few seconds, per second of sound.
MEASURED=$((SECONDS_OF_SONG - 5))
start_ticks=$(cpu_ticks)
start_size=$(size_of)
want=$((start_size + MEASURED * 44100 * 4))
i=0
while [ "$(size_of)" -lt "$want" ]; do
    sleep 0.2; i=$((i + 1))
    [ $i -lt 3000 ] || { echo "player.sh: the song never played out"; exit 1; }
done
end_ticks=$(cpu_ticks)
seconds() {   # field $1 of the two samples, as processor seconds
    echo "$start_ticks $end_ticks" | awk -v f="$1" '{printf "%.3f", ($(f + 2) - $f) / 1e9}'
}
game_cpu=$(seconds 1)
main_cpu=$(seconds 2)
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
wait "$SINK_PID" 2>/dev/null || true
SINK_PID=

"$SINK" "$PIPE" "$WORK/mpg123.raw" 44100 100000 &
SINK_PID=$!
mpg_cpu=$("$BENCH" cpu mpg123 -q -o alsa -a "file:'$PIPE',raw" "$SONG" 2>/dev/null | tail -n 1)
wait "$SINK_PID" 2>/dev/null || true
SINK_PID=
per_second() { awk -v cpu="$1" -v secs="$2" 'BEGIN {printf "%.2f", cpu * 1000 / secs}'; }
game_ms=$(per_second "$game_cpu" "$MEASURED")
main_ms=$(per_second "$main_cpu" "$MEASURED")
mpg_ms=$(per_second "$mpg_cpu" "$SECONDS_OF_SONG")
ratio=$(awk -v a="$game_ms" -v b="$mpg_ms" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')
echo "${SECONDS_OF_SONG}-second 128 kbit/s song through the ALSA file sink paced at 44,100 frames a second," \
     "window closed, table idle, in processor milliseconds per second of sound: the game ${game_ms}" \
     "(${main_ms} in the main loop, the rest in the library's background thread: X11 and the" \
     "sound mixer; ${game_cpu} s over ${MEASURED} s of the song), mpg123 -o alsa ${mpg_ms}" \
     "(${mpg_cpu} s for the whole song, start-up included): ratio ${ratio}"
