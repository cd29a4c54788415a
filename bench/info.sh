#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the information windows' benchmark without sanitizers and prints, for 32 and 8 bits
# per pixel, the median cost of opening and closing each information window and of the face's
# share of a pointer move.
# Usage: bench/info.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-200}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target info_bench >/dev/null
"$BUILD/bench/info_bench" "$BUILD/game" "$RUNS"
