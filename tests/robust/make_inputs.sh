#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the damaged and awkward files of the bad-input table (and the fuzzers' seeds), all from
# our own tools: sox and lame for sound, ImageMagick for pictures.
#
# Usage: make_inputs.sh mp3|jpeg|playlist DIR
#   mp3       tone.mp3 (3 s), empty.mp3, id3_only.mp3, junk.mp3, cut_mid_frame.mp3 (the tone
#             cut inside a frame after about 1.5 s), big_id3.mp3 (a 2 MB ID3v2 tag, then the tone),
#             fifo.mp3 (a FIFO), zero.mp3 and urandom.mp3 (links to /dev/zero and /dev/urandom)
#   jpeg      small.jpg (64 x 48), empty.jpg, cut.jpg (half of small.jpg), png_named.jpg (a PNG),
#             huge.jpg (10,000 x 10,000), claims_huge.jpg (a 16 x 16 picture whose header says
#             10,000 x 10,000), progressive_huge.jpg (6,000 x 6,000, progressive)
#   playlist  seed files for the playlist fuzzer: a 2-byte media_n, then 316-byte records
set -eu
kind=$1
out=$2
mkdir -p "$out"
cd "$out"

# An ID3v2.3 header whose tag holds `size` bytes (written as the format's 7-bit bytes).
id3_header()
{
    size=$1
    printf 'ID3\003\000\000'
    for shift in 21 14 7 0; do
        printf "\\$(printf '%03o' $(((size >> shift) & 127)))"
    done
}

case "$kind" in
mp3)
    [ -s tone.mp3 ] || {
        sox -n -r 44100 -c 2 -b 16 tone.wav synth 3 sine 440 vol 0.5
        lame --quiet -b 128 --resample 44.1 tone.wav tone.mp3
        rm -f tone.wav
    }
    : >empty.mp3
    # A tag with one title frame and no audio after it.
    { id3_header 30; printf 'TIT2\000\000\000\012\000\000\000only a tag'; head -c 10 /dev/zero; } >id3_only.mp3
    yes 'no frame anywhere in here, only words' | head -c 100000 >junk.mp3
    size=$(wc -c <tone.mp3)
    head -c $((size / 2 + 37)) tone.mp3 >cut_mid_frame.mp3
    { id3_header 2097152; head -c 2097152 /dev/zero; cat tone.mp3; } >big_id3.mp3
    # What a song can turn into after it was added: a FIFO no one writes to, links to devices.
    rm -f fifo.mp3 && mkfifo fifo.mp3
    ln -sfn /dev/zero zero.mp3
    ln -sfn /dev/urandom urandom.mp3
    ;;
jpeg)
    convert -size 64x48 xc:'#ff0000' small.jpg
    : >empty.jpg
    size=$(wc -c <small.jpg)
    head -c $((size / 2)) small.jpg >cut.jpg
    convert -size 64x48 xc:'#00ff00' png:png_named.jpg
    [ -s huge.jpg ] || convert -size 10000x10000 xc:'#3050a0' -quality 30 huge.jpg
    [ -s progressive_huge.jpg ] ||
        convert -size 6000x6000 xc:'#a05030' -quality 30 -interlace JPEG progressive_huge.jpg
    # The start-of-frame header of a 16 x 16 picture rewritten to say 10,000 x 10,000 (0x2710).
    convert -size 16x16 xc:'#0000ff' -quality 90 tiny.jpg
    LC_ALL=C od -An -tx1 -v tiny.jpg | tr -s ' \n' '  ' >tiny.hex
    awk '{ for (i = 1; i <= NF; i++) b[i] = $i; n = NF
           for (i = 1; i < n; i++) if (b[i] == "ff" && b[i + 1] == "c0") {
               b[i + 5] = "27"; b[i + 6] = "10"; b[i + 7] = "27"; b[i + 8] = "10"; break }
           for (i = 1; i <= n; i++) printf "%s", b[i] }' tiny.hex |
        sed 's/\(..\)/\\x\1/g' | xargs -0 printf '%b' >claims_huge.jpg
    rm -f tiny.hex tiny.jpg
    ;;
playlist)
    # Two records: a song with its path, name, size, length and mark; then one marked.
    record()
    {
        printf '%s' "$1"; head -c $((256 - ${#1})) /dev/zero
        printf '%s' "$2"; head -c $((44 - ${#2})) /dev/zero
        printf '\000\020\000\000\003\000\000\000\055\000\000\000'
        printf "$3"
    }
    { printf '\002\000'; record /music/one.mp3 one.mp3 '\000\000\000\000'
      record /music/two.mp3 two.mp3 '\001\000\000\000'; } >two_songs
    { printf '\377\177'; record /m/a.mp3 a.mp3 '\000\000\000\000'; } >count_too_big
    ;;
*)
    echo "unknown kind $kind" >&2
    exit 2
    ;;
esac
