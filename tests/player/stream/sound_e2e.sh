#!/bin/sh
# SPDX-License-Identifier: MIT
# Real sound, end to end: a 440 Hz MP3 played by stream_sound_probe through the song level and
# Allegro's ALSA driver under Xvfb, with ALSA writing the samples to a file; sox then checks that
# the file holds a 440 Hz tone of the MP3's length.
# Usage: sound_e2e.sh PROBE WORKDIR [PACED_SINK]. Exit 77 (skipped) only when Xvfb is not
# installed. With PACED_SINK (bench/paced_sink.c) the file is written at a card's pace, and the
# probe must have slept fewer than ten times a second.
set -u
probe=$1
work=$2
paced=${3:-}
tone_secs=3

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work" || exit 1
cd "$work" || exit 1
work=$(pwd)

sox -q -R -n -r 44100 -c 2 -b 16 tone.wav synth $tone_secs sine 440 vol 0.5 || exit 1
lame --quiet -b 128 tone.wav tone.mp3 || exit 1

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
i=0
while [ ! -s display.txt ] && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ ! -s display.txt ]; then
    echo "FAIL: Xvfb did not start"
    cat xvfb.log
    exit 1
fi
display=:$(head -n 1 display.txt)

# Allegro's ALSA driver always writes unsigned 16-bit; the file plugin stores it raw, straight
# into the file or into the pipe the paced sink reads.
device=$work/out.raw
sink=
if [ -n "$paced" ]; then
    device=$work/card
    mkfifo "$device" || exit 1
    "$paced" "$device" out.raw 44100 600 &
    sink=$!
fi
cat >snd_file.cfg <<CFG
[sound]
digi_card = ALSA
alsa_device = file:'$device',raw
sound_freq = 44100
sound_bits = 16
sound_stereo = 1
CFG

# The ALSA library and Allegro's dlopened driver keep a few bytes to the end; in a sanitizer build
# that would fail the run for leaks that are not ours (the unit tests check the layer's own).
if ! ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 DISPLAY=$display "$probe" tone.mp3 snd_file.cfg \
        >probe.log 2>probe.err; then
    echo "FAIL: the probe did not play the song out"
    cat probe.log probe.err
    exit 1
fi
cat probe.log
if [ -n "$sink" ]; then
    wait "$sink"   # it ends when the device is closed
    # The loop sleeps from one buffer to the next (a quarter of a second of sound each) rather
    # than waking to look: fewer than ten sleeps a second, where looking every 50 ms takes twenty.
    sleeps=$(awk '/^result/ {print $6}' probe.log)
    if [ "${sleeps:-999}" -ge $((tone_secs * 10)) ]; then
        echo "FAIL: $sleeps sleeps for a $tone_secs s song"
        exit 1
    fi
fi

raw="-t raw -r 44100 -e unsigned -b 16 -c 2 out.raw"
# "remix 1": stat's frequency estimate is wrong on two channels.
freq=$(sox $raw -n remix 1 stat 2>&1 | awk '/Rough   frequency/ {print $3}')
# Length of what is not silence: trim silence at both ends, then measure.
length=$(sox $raw -n remix 1 silence 1 0.002 1% reverse silence 1 0.002 1% reverse stat 2>&1 |
         awk '/Length \(seconds\)/ {print $3}')
# The same with every silence of 5 ms or more cut out, wherever it is: a gap between buffers
# (a late refill, a lost buffer) would make this shorter.
unbroken=$(sox $raw -n remix 1 silence 1 0.002 1% -1 0.005 1% reverse silence 1 0.002 1% reverse stat 2>&1 |
           awk '/Length \(seconds\)/ {print $3}')
peak=$(sox $raw -n remix 1 stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "captured: rough frequency $freq Hz, tone length $length s ($unbroken s without gaps), peak $peak"

ok=$(awk -v f="${freq:-0}" -v l="${length:-0}" -v u="${unbroken:-0}" -v want=$tone_secs 'BEGIN {
    print (f >= 435 && f <= 445 && l >= want - 0.05 && l <= want + 0.05 && l - u < 0.005) ? 1 : 0 }')
if [ "$ok" != 1 ]; then
    echo "FAIL: expected an unbroken 440 Hz tone of $tone_secs s"
    exit 1
fi
echo "PASS"
