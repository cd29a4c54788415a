#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the first-screen benchmark without sanitizers and prints the median cost of
# compose_screen(0) + draw_cells at 800x600 in 32 bits with the picture on.
# Usage: bench/first_screen.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-200}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target first_screen_bench >/dev/null
"$BUILD/bench/first_screen_bench" "$BUILD/game" "$RUNS"
