#!/bin/sh
# SPDX-License-Identifier: MIT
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

# For seeks: 30 s whose sound tells where it is (noise and a sweep never repeat a frame), behind
# 5 s of digital silence (-D: no dither), so a VBR encoding spends its bytes very unevenly over
# time and its Xing table is far from a straight line.
sox -q -R -D -n -r 44100 -c 2 -b 16 hush.wav trim 0 5
sox -q -R -D -n -r 44100 -c 2 -b 16 hiss.wav synth 15 whitenoise vol 0.5
sox -q -R -D -n -r 44100 -c 2 -b 16 sweep.wav synth 10 sine 200-5000 vol 0.5
sox -q -R -D hush.wav hiss.wav sweep.wav long.wav
lame --quiet -b 128 long.wav seek_cbr.mp3
lame --quiet -V0 long.wav seek_vbr.mp3

# For channel-mode switches: a mono and a stereo encoding of the same length, rate and bitrate,
# whose frames the tests splice. No Info frame (-t) and no bit reservoir (--nores), so each frame
# decodes from its own bytes wherever it is put.
sox -q -R -n -r 44100 -c 1 -b 16 one.wav synth 4 sine 440 vol 0.5
sox -q -R -n -r 44100 -c 2 -b 16 two.wav synth 4 sine 660 sine 990 vol 0.5
lame --quiet -t --nores -b 128 one.wav switch_mono.mp3
lame --quiet -t --nores -b 128 -m s two.wav switch_stereo.mp3

# Variable bitrate without a Xing header (-t): only counting the frames gives the length. 30 s,
# and the same behind a second of silence, whose frames are the smallest of all.
sox -q -R -D -n -r 44100 -c 2 -b 16 body.wav synth 30 sine 300-3000 pinknoise vol 0.4
sox -q -R -D -n -r 44100 -c 2 -b 16 lead.wav trim 0 1
sox -q -R -D lead.wav body.wav led.wav trim 0 30
lame --quiet -V 4 -t body.wav vbr_noxing.mp3
lame --quiet -V 4 -t led.wav vbr_noxing_silent_start.mp3

rm -f body.wav lead.wav led.wav short.wav quiet.wav loud.wav varied.wav hush.wav hiss.wav sweep.wav long.wav one.wav two.wav
