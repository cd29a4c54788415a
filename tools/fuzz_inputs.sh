#!/bin/sh
# SPDX-License-Identifier: MIT
# Fuzzes the files the game reads with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of CI. Targets (harnesses: tests/robust/input_harness.cpp):
#   config    config.txt: read, one setting changed and saved, read back the same
#   stats     statistics.fyl, raw or packed; a game counted after it must not wrap round
#   playlist  mplayer/playlist.als with an arbitrary media_n; saved and read back the same
#   jpeg      the file browser's picture preview (decode, crop into the well)
#
# Usage: tools/fuzz_inputs.sh TARGET [SECONDS]      (default 600)
# Work folder: $FUZZ_DIR (default /tmp/tresselin_fuzz_inputs): the game's code built once with
# clang under core/, then per target the fuzzer, its corpus and any finding under
# TARGET/artifacts/. Once a finding is fixed, copy it to tests/data/robust/TARGET/: the unit
# test FuzzRegression replays every file there.
# Needs clang with libFuzzer; installed when missing (Debian: clang).
set -eu
target=${1:?usage: fuzz_inputs.sh config|stats|playlist|jpeg [SECONDS]}
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
work=${FUZZ_DIR:-/tmp/tresselin_fuzz_inputs}
case "$target" in config|stats|playlist|jpeg) ;; *) echo "unknown target $target" >&2; exit 2;; esac

if ! command -v clang++ >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang
fi

# Every source file of the game, instrumented for coverage and the sanitizers, as one library.
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$work/core" -DCMAKE_BUILD_TYPE=None -DTRESSELIN_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$work/core" -j2 --target tresselin_core
# The pictures' generator is built with the same flags; its leaks at exit are no finding.
case "$target" in
playlist|jpeg) ASAN_OPTIONS=detect_leaks=0 cmake --build "$work/core" -j2 --target game_assets ;;
esac

dir="$work/$target"
mkdir -p "$dir/corpus" "$dir/seeds" "$dir/artifacts"
# shellcheck disable=SC2086
clang++ -std=c++17 $flags -fsanitize=fuzzer -I"$root" -I"$root/tests" \
    "$root/fuzz/fuzz_$target.cpp" "$root/tests/robust/input_harness.cpp" \
    "$work/core/libtresselin_core.a" -ljpgalleg -ljpeg -lalleg $(pkg-config --libs libmpg123 libsyn123) -lm \
    -o "$dir/fuzz_$target"
# The drawing harnesses load data.dat from beside the executable, as the game does.
[ -f "$work/core/game/data.dat" ] && cp "$work/core/game/data.dat" "$dir/"

# Seeds: the shipped files, the kept findings, and a few made here.
seeds="$dir/seeds"
cp "$root"/tests/data/robust/"$target"/* "$seeds/" 2>/dev/null || true
case "$target" in
config)
    cp "$root/assets/config.txt" "$seeds/shipped"
    printf '[player]\nmedia_n = 3\nvolume = 200\npan = 12\n[settings]\nanimation_speed = 0x7fffffff\n' \
        >"$seeds/player"
    ;;
stats)
    # Mode byte, then the record: packed by the library (0, 2) or already packed bytes (1).
    printf '\000\001\000\000\000\002\000\000\000\003\000\000\000\002\000\000\000\001\000\000\000\376\377\377\377\000\000\000\000' >"$seeds/packed_loss"
    printf '\002\000\000\000\000\377\377\377\177\377\377\377\177\377\377\377\177\377\377\377\177\377\377\377\177\001\000\000\000' >"$seeds/max_win"
    ;;
playlist)
    # media_n as 2 bytes, then the file: two records.
    sh "$root/tests/robust/make_inputs.sh" playlist "$seeds"
    ;;
jpeg)
    sh "$root/tests/robust/make_inputs.sh" jpeg "$seeds"
    rm -f "$seeds/huge.jpg"   # seconds per run: the table's unit test has it
    ;;
esac

# The JPEG library leaks its buffers when a damaged stream stops its decoder; that is its own,
# known, and would end every run at once.
if [ "$target" = jpeg ]; then
    echo 'leak:libjpgalleg' >"$dir/lsan.supp"
    export LSAN_OPTIONS="suppressions=$dir/lsan.supp"
fi
# One job: the machine's two cores are shared. Paths are absolute: the fuzzer works in a
# scratch folder of its own (in /dev/shm or /tmp), removed afterwards. The game's console
# messages (a line for every unreadable file) are closed off: they slow the runs and filled
# 80 MB of log in 10 minutes; the fuzzer's and the sanitizers' reports go to stderr.
touch "$dir/started"
trap 'find /dev/shm /tmp -maxdepth 1 -name "tresselin_fuzz_${target}_*" -newer "$dir/started" \
    -exec rm -rf {} + 2>/dev/null' EXIT
"$dir/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "$dir/seeds"
