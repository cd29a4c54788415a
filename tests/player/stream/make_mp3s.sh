#!/bin/sh
# Makes the MP3 files the stream tests play, from signals sox synthesises (-R: the same bytes on
# every run). Usage: make_mp3s.sh DIR
# Variants that need byte surgery (junk, damage, tags, exact block multiples) are cut from these
# by the tests themselves.
set -eu
out=$1
mkdir -p "$out"
cd "$out"

# 440 Hz tone: the signal the decoded PCM is compared with (6 s, so the file spans several blocks).
sox -q -R -n -r 44100 -c 2 -b 16 tone.wav synth 6 sine 440 vol 0.5
lame --quiet -b 128 tone.wav cbr.mp3

# Under one 32768-byte block.
sox -q -R -n -r 44100 -c 2 -b 16 short.wav synth 1 sine 440 vol 0.5
lame --quiet -b 128 short.wav small.mp3

# Quiet, then loud noise, then a tone: the bitrate swings, so the Xing table is far from linear.
sox -q -R -n -r 44100 -c 2 -b 16 quiet.wav synth 4 sine 200 vol 0.02
sox -q -R -n -r 44100 -c 2 -b 16 loud.wav synth 4 whitenoise vol 0.4
sox -q -R quiet.wav loud.wav tone.wav varied.wav
lame --quiet -V2 varied.wav vbr.mp3

# Lower sampling frequencies: MPEG-2 22.05 kHz mono and MPEG-2.5 8 kHz.
lame --quiet -m m --resample 22.05 -b 32 tone.wav m2.mp3
lame --quiet -m m --resample 8 -b 16 tone.wav m25.mp3

rm -f short.wav quiet.wav loud.wav varied.wav
