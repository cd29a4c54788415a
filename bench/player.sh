#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds SONGBAY's benchmark without sanitizers and prints:
#   1. one player_update while a song plays and nothing changes (headless);
#   2. the sound device's underruns during the longest animated run (headless, about two
#      minutes of animation at speed 1);
#   3. the processor time per second of sound of the whole game (window closed, table idle),
#      of `mpg123 -o alsa`, of `mpv --no-video` and of headless audacious, all four playing the
#      same song at the same time, each to a card of its own: ALSA's file sink writing into a
#      named pipe that bench/paced_sink.c reads at exactly 44,100 16-bit stereo frames a second,
#      as a card would (over ALSA's null device the file sink takes sound as fast as it is
#      made, which measures the sink, not the player). Each is read from /proc over the same
#      seconds, in ROUNDS rounds one after the other while all four play on; the median of the
#      rounds, their spread (lowest to highest) and the game's median against each player's
#      are printed. Once for a 44.1 kHz song (nobody converts anything) and once for a 48 kHz
#      one (every player converts it to the card's 44.1 kHz: the game and mpg123 with
#      libsyn123, mpv with its own resampler, audacious through ALSA's plug).
# Usage: bench/player.sh [build folder]
#   ROUND_SECONDS=30 (seconds of sound per round), ROUNDS=5, SONG_RATES="44100 48000",
#   PLAYERS_ONLY=1 (only part 3)
# Needs Xvfb, xdotool, x11-utils, sox, lame, mpg123, dbus-run-session (tools/deps.sh --test),
# mpv and audacious (installed here when missing).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
case $BUILD in /*) ;; *) BUILD=$PWD/$BUILD ;; esac
ROUND_SECONDS=${ROUND_SECONDS:-30}
ROUNDS=${ROUNDS:-5}
SONG_RATES=${SONG_RATES:-44100 48000}
if ! command -v mpv >/dev/null || ! command -v audacious >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mpv audacious \
        audacious-plugins >/dev/null
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target player_bench tresselin >/dev/null
BENCH=$BUILD/bench/player_bench
SINK=$BUILD/bench/paced_sink
cc -O2 -o "$SINK" "$ROOT/bench/paced_sink.c"
GAME=$BUILD/game

WORK=$(mktemp -d /tmp/tresselin-player-bench-XXXXXX)
XVFB=
PIDS=
cleanup() {
    for pid in $PIDS; do kill "$pid" 2>/dev/null; done
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# Something like music: a sweep over pink noise, so every frame has work in it.
SONG_SECONDS=$((ROUNDS * ROUND_SECONDS + 20))
make_song() {   # rate, mp3
    sox -q -R -n -r "$1" -c 2 -b 16 "$WORK/song.wav" synth "$SONG_SECONDS" sine 300-3000 \
        pinknoise vol 0.4
    lame --quiet -b 128 --resample "$(echo "$1" | awk '{print $1 / 1000}')" "$WORK/song.wav" "$2"
    rm "$WORK/song.wav"
}
SONG=$WORK/song44100.mp3
make_song 44100 "$SONG"
if [ -z "$PLAYERS_ONLY" ]; then
    "$BENCH" update "$GAME" "$SONG"
    "$BENCH" run "$GAME" "$SONG"
fi

# 880x660: the shipped settings open the window at the canvas's own size there.
Xvfb -displayfd 3 -screen 0 880x660x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=:$(head -n 1 "$WORK/display")

click() {
    xdotool mousemove "$1" "$2"; sleep 0.1
    xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.3
}
ticks_of() {   # nanoseconds on a processor of process $1, every thread
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f", sum}'
}
main_ticks_of() {   # the same of its main thread alone
    awk '{printf "%.0f", $1}' "/proc/$1/task/$1/schedstat" 2>/dev/null
}
bytes_of() { if [ -f "$1" ]; then wc -c <"$1"; else echo 0; fi; }
card() {   # name: a pipe and the paced reader behind it, the capture beside it
    mkfifo "$WORK/$1.pipe"
    "$SINK" "$WORK/$1.pipe" "$WORK/$1.raw" 44100 100000 &
    PIDS="$PIDS $!"
}
device() { echo "file:'$WORK/$1.pipe',raw"; }
sizes() {
    echo "$(bytes_of "$WORK/game.raw") $(bytes_of "$WORK/mpg123.raw")" \
         "$(bytes_of "$WORK/mpv.raw") $(bytes_of "$WORK/audacious.raw")"
}

# audacious without a desktop: a settings folder of its own, and its ALSA output to a card
# named in an ALSA configuration of its own, a plug in front of the file sink that makes the
# card's sample format. A first run writes its plugin registry, where its SoX resampler effect
# is switched on for songs at another rate than the card's (ALSA's plug, converting the rate in
# front of the file sink, gave half the sound at the wrong pitch).
AUD_HOME=$WORK/audacious-home
AUD_CONFIG=$AUD_HOME/.config/audacious
mkdir -p "$AUD_CONFIG"
{
    echo '</usr/share/alsa/alsa.conf>'
    echo 'pcm.benchcard {'
    echo '    type plug'
    echo "    slave { pcm { type file slave.pcm \"null\" file \"$WORK/audacious.pipe\" format \"raw\" }"
    echo '            format S16_LE channels 2 }'
    echo '}'
} >"$WORK/asound.conf"
audacious_run() {
    HOME=$AUD_HOME XDG_CONFIG_HOME=$AUD_HOME/.config ALSA_CONFIG_PATH=$WORK/asound.conf \
        exec dbus-run-session -- audacious --headless -q -p "$@"
}
sox -q -n -r 44100 -c 2 "$WORK/quiet.wav" trim 0 0.3
lame --quiet "$WORK/quiet.wav" "$WORK/quiet.mp3"
printf '[alsa]\npcm=null\n' >"$AUD_CONFIG/config"
(audacious_run "$WORK/quiet.mp3") >/dev/null 2>&1 || true
[ -f "$AUD_CONFIG/plugin-registry" ] || { echo "player.sh: audacious wrote no plugin registry"; exit 1; }

for RATE in $SONG_RATES; do
    SONG=$WORK/song$RATE.mp3
    [ -f "$SONG" ] || make_song "$RATE" "$SONG"
    rm -f "$WORK"/*.pipe "$WORK"/*.raw
    PIDS=
    for name in game mpg123 mpv audacious; do card "$name"; done

    # The game: a start folder whose playlist holds the song, the sound to its card.
    RUN=$WORK/run$RATE
    mkdir -p "$RUN"
    cp -r "$GAME/bg" "$GAME/mplayer" "$RUN/"
    cp "$GAME/config.txt" "$RUN/config.txt"
    printf '\n[sound]\ndigi_card = ALSA\nalsa_device = %s\nsound_freq = 44100\nsound_bits = 16\nsound_stereo = 1\n' \
        "$(device game)" >>"$RUN/config.txt"
    "$BENCH" playlist "$RUN" "$SONG"
    (cd "$RUN" && exec "$GAME/tresselin" >"$WORK/game.log" 2>&1) &
    GAME_PID=$!
    PIDS="$PIDS $GAME_PID"
    i=0
    while ! xwininfo -root -tree 2>/dev/null | grep -q '800x600+0+0'; do
        sleep 0.1; i=$((i + 1))
        [ $i -lt 100 ] || { echo "player.sh: the game window never appeared"; cat "$WORK/game.log"; exit 1; }
    done
    sleep 1
    xdotool mousemove 60 560; sleep 0.2
    xdotool keydown F9; sleep 0.08; xdotool keyup F9; sleep 1   # the window, with its list
    click 292 204   # play
    click 590 59    # close: the window goes, the music stays

    # The others, each to its card in the card's format.
    mpg123 -q -o alsa -a "$(device mpg123)" -r 44100 --resample fine --stereo "$SONG" \
        >"$WORK/mpg123.log" 2>&1 &
    MPG_PID=$!
    mpv --no-video --really-quiet --no-config --ao=alsa --audio-device="alsa/$(device mpv)" \
        --audio-format=s16 --audio-samplerate=44100 --audio-channels=stereo "$SONG" \
        >"$WORK/mpv.log" 2>&1 &
    MPV_PID=$!
    printf '[alsa]\npcm=benchcard\n\n[audacious]\noutput_bit_depth=16\n\n[soxr]\nrate=44100\n' \
        >"$AUD_CONFIG/config"
    resample=0
    [ "$RATE" = 44100 ] || resample=1
    awk -v on="$resample" '/^effect .*sox-resampler.so/ {s = 1}
        s && /^enabled/ {print "enabled " on; s = 0; next} {print}' \
        "$AUD_CONFIG/plugin-registry" >"$WORK/registry"
    mv "$WORK/registry" "$AUD_CONFIG/plugin-registry"
    audacious_run "$SONG" >"$WORK/audacious.log" 2>&1 &
    AUD_PID=$!
    PIDS="$PIDS $MPG_PID $MPV_PID $AUD_PID"
    for name in game mpg123 mpv audacious; do
        i=0
        while [ "$(bytes_of "$WORK/$name.raw")" -lt $((3 * 44100 * 4)) ]; do   # past start-up
            sleep 0.1; i=$((i + 1))
            [ $i -lt 300 ] || { echo "player.sh: $name never played"; cat "$WORK/$name.log"; exit 1; }
        done
    done
    # audacious runs as a child of dbus-run-session, beside its bus: that process is the one
    # to read.
    AUD_REAL=$(pgrep -P "$AUD_PID" -x audacious)
    AUD_KIDS=$(pgrep -P "$AUD_PID" | tr '\n' ' ')
    : >"$WORK/rounds"
    round=1
    while [ $round -le "$ROUNDS" ]; do
        before="$(ticks_of "$GAME_PID") $(ticks_of "$MPG_PID") $(ticks_of "$MPV_PID") $(ticks_of "$AUD_REAL")"
        main_before=$(main_ticks_of "$GAME_PID")
        from=$(sizes)
        sleep "$ROUND_SECONDS"
        after="$(ticks_of "$GAME_PID") $(ticks_of "$MPG_PID") $(ticks_of "$MPV_PID") $(ticks_of "$AUD_REAL")"
        main_after=$(main_ticks_of "$GAME_PID")
        to=$(sizes)
        # Processor milliseconds per second of sound each card took in the round; last, the
        # game's main thread alone (the rest is the library's background thread: X11 and the
        # mixer).
        echo "$before $after $from $to $main_before $main_after" | awk '{
            for (k = 1; k <= 4; k++) {
                secs = ($(12 + k) - $(8 + k)) / (44100 * 4)
                printf "%.3f ", (secs > 0 ? ($(4 + k) - $k) / 1e6 / secs : -1)
            }
            secs = ($13 - $9) / (44100 * 4)
            printf "%.3f\n", (secs > 0 ? ($18 - $17) / 1e6 / secs : -1)}' >>"$WORK/rounds"
        round=$((round + 1))
    done
    for pid in $PIDS $AUD_KIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $PIDS; do wait "$pid" 2>/dev/null || true; done
    PIDS=
    echo "$RATE Hz 128 kbit/s song to cards of 44,100 frames a second: processor ms per second" \
         "of sound, $ROUNDS rounds of $ROUND_SECONDS s side by side (median, lowest-highest," \
         "the game's median against each):"
    awk -v names="game mpg123 mpv audacious" '
        { for (k = 1; k <= 5; k++) v[k, NR] = $k; n = NR }
        function median(k,   i, j, t, a) {
            for (i = 1; i <= n; i++) a[i] = v[k, i]
            for (i = 1; i <= n; i++)
                for (j = i + 1; j <= n; j++)
                    if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            lo[k] = a[1]; hi[k] = a[n]
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        END {
            split(names, name, " ")
            for (k = 1; k <= 4; k++) m[k] = median(k)
            for (k = 1; k <= 4; k++)
                printf "    %-10s %6.2f  (%.2f-%.2f)  game/%s %.2f\n", name[k], m[k], lo[k],
                       hi[k], name[k], (m[k] > 0 ? m[1] / m[k] : 0)
            main = median(5)
            printf "    (the game: %.2f in its main loop, %.2f in the library'\''s background thread)\n",
                   main, m[1] - main
        }' "$WORK/rounds"
done
