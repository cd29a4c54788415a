#!/bin/sh
# SPDX-License-Identifier: MIT
# Fuzzes the MP3 stream layer with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer:
# arbitrary bytes through mp3stream_create, play, refills and polls (harness:
# tests/player/stream/stream_harness.cpp). Not part of CI.
#
# Usage: tools/fuzz_stream.sh [SECONDS]      (default 600)
# Work folder: $FUZZ_DIR (default /tmp/tresselin_fuzz_stream): the fuzzer, its corpus, and any
# crashing inputs under artifacts/. Copy those to tests/data/stream/ once fixed: the unit test
# Mp3FuzzRegression replays every file there.
# Needs clang with libFuzzer (Debian: apt-get install -y clang), sox and lame for the seeds.
set -eu
seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
work=${FUZZ_DIR:-/tmp/tresselin_fuzz_stream}
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"

CXX=${CXX_FUZZ:-clang++}
flags="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2086
$CXX $flags -I"$root" \
    "$root/fuzz/fuzz_stream.cpp" "$root/tests/player/stream/stream_harness.cpp" \
    "$root"/player/stream/*.cpp \
    "$root"/platform/regular_file.cpp "$root"/platform/regular_packfile.cpp \
    $(pkg-config --cflags --libs libmpg123 libsyn123) -lalleg -lm \
    -o "$work/fuzz_stream"

# Seeds: real files of every kind behind each steering pattern the harness knows, cut to the
# fuzzer's length limit.
if [ -z "$(ls -A "$work/seeds")" ]; then
    sh "$root/tests/player/stream/make_mp3s.sh" "$work/mp3"
    n=0
    for f in "$work"/mp3/*.mp3; do
        for steer in '\000\000\000\000' '\001\200\001\003' '\002\377\002\011' '\003\000\034\005' \
                     '\004\000\010\001' '\005\300\060\377' '\006\000\004\002' '\007\000\000\000'; do
            n=$((n + 1))
            { printf "$steer"; head -c 60000 "$f"; } >"$work/seeds/seed$n"
        done
    done
fi

cd "$work"
# One job: the machine's two cores are shared.
./fuzz_stream -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" corpus seeds
