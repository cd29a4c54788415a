#!/bin/bash
# SPDX-License-Identifier: MIT
# Benchmark of the MP3 stream layer: CPU time to play a 3-minute 128 kbit/s stereo file through
# the song level (block reads, frame search, decoding, sample conversion; sound output replaced by
# a sink) against `mpg123 -t` decoding the same file, and the heap allocations made while playing.
# Target: the layer costs at most 1.3 times the bare decoder, and allocates nothing while playing.
#
# Usage: bench/stream_bench.sh [BUILD_DIR]   (default /tmp/tresselin_bench_stream: an optimised
# build without sanitizers, made here). Needs sox, lame and mpg123.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-/tmp/tresselin_bench_stream}
runs=${RUNS:-7}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target stream_bench >/dev/null
bench="$build/stream_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Music-like load: a sweep over pink noise keeps the decoder busy in every band.
sox -q -R -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 180 sine 300-3000 pinknoise vol 0.4
lame --quiet -b 128 "$work/long.wav" "$work/long.mp3"
rm "$work/long.wav"
file="$work/long.mp3"
echo "file: 180 s, 44.1 kHz stereo, 128 kbit/s, $(stat -c %s "$file") bytes"

# Best user+system CPU seconds of $runs runs of a whole process.
best_process_cpu() {
    local best=999 t
    for _ in $(seq "$runs"); do
        t=$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}')
        best=$(awk -v a="$best" -v b="$t" 'BEGIN {print (b < a) ? b : a}')
    done
    echo "$best"
}

mpg=$(best_process_cpu mpg123 -q -t "$file")
layer_process=$(best_process_cpu "$bench" "$file" 1)
report=$("$bench" "$file" "$runs")
layer_inner=$(echo "$report" | awk '/layer_cpu_seconds/ {print $2}')
allocs=$(echo "$report" | awk '/allocations_while_playing/ {print $2}')
frames=$(echo "$report" | awk '/^frames/ {print $2}')

printf 'mpg123 -t (whole process, best of %d):        %.3f s CPU\n' "$runs" "$mpg"
printf 'layer, stream_bench (whole process, best of %d): %.3f s CPU  ratio %.2f\n' "$runs" "$layer_process" \
    "$(awk -v a="$layer_process" -v b="$mpg" 'BEGIN {print a / b}')"
printf 'layer, open to end of song only (best of %d):    %.3f s CPU  ratio %.2f\n' "$runs" "$layer_inner" \
    "$(awk -v a="$layer_inner" -v b="$mpg" 'BEGIN {print a / b}')"
echo "frames played: $frames; heap allocations while playing: $allocs"
awk -v a="$layer_process" -v b="$mpg" -v n="$allocs" 'BEGIN {
    ok = (a / b <= 1.3 && n == 0); print ok ? "target met" : "TARGET MISSED"; exit !ok }'
