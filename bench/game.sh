#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game engine benchmark without sanitizers and prints, for 32 and 8 bits per pixel,
# the median drawing cost of one animation frame (without the pacing wait), of lay_out_deal
# and of compute_targets on a busy board.
# Usage: bench/game.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-200}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target game_bench >/dev/null
"$BUILD/bench/game_bench" "$BUILD/game" "$RUNS"
