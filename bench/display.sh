#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the display benchmark without sanitizers and prints, for 32 and 8 bits per pixel and
# the factors 1, 2 and 3, the median cost of one animation frame and of a full redraw.
# Usage: bench/display.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-50}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target display_bench >/dev/null
"$BUILD/bench/display_bench" "$BUILD/game" "$RUNS"
