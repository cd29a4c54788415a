#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the songs the player tests play, from signals sox synthesises (-R: the same bytes on
# every run). Usage: make_songs.sh DIR
set -eu
out=$1
mkdir -p "$out"
cd "$out"

# Six songs of 2 s, each its own tone, so the sound tells which one plays.
n=1
for f in 330 440 550 660 770 880; do
    sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth 2 sine $f vol 0.5
    lame --quiet -b 128 t.wav song$n.mp3
    n=$((n + 1))
done

# 1 s of 300 Hz, then 4 s of 1200 Hz: after a seek back to the start the low tone returns.
sox -q -R -n -r 44100 -c 2 -b 16 low.wav synth 1 sine 300 vol 0.5
sox -q -R -n -r 44100 -c 2 -b 16 high.wav synth 4 sine 1200 vol 0.5
sox -q -R low.wav high.wav intro.wav
lame --quiet -b 128 intro.wav intro.mp3

# Under one second: measured 0:00, never listed.
sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth 0.5 sine 440 vol 0.5
lame --quiet -b 128 t.wav half.mp3

# Text where frames should be: nothing decodes.
# intro.mp3 behind an ID3v2 tag of 150 KB (153600 bytes, syncsafe 00 09 30 00), as cover art
# makes it.
{ printf 'ID3\003\000\000\000\011\060\000'; head -c 153600 /dev/zero; cat intro.mp3; } >tagged.mp3

yes "this is not an mp3 file" | head -c 40000 > broken.mp3

# Two songs of one album as a ripper tags them (ID3v2.3, UTF-16 where a name needs it, and
# ID3v1), sharing one cover: a picture sox draws. lame reads its arguments in the locale's
# encoding.
sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth 2 sine 440 vol 0.5
sox -q t.wav -n spectrogram -x 100 -y 65 -r -o cover.png
LC_ALL=C.UTF-8 lame --quiet -b 128 --tt "Déjà vu" --ta "Ann Artist" --tl "Album of Tests" \
    --tn 7/12 --ti cover.png t.wav tags1.mp3
LC_ALL=C.UTF-8 lame --quiet -b 128 --tt "Second" --ta "Ann Artist" --tl "Album of Tests" \
    --tn 8/12 --ti cover.png t.wav tags2.mp3

rm -f t.wav low.wav high.wav intro.wav
