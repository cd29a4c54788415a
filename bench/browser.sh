#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the file browser benchmark without sanitizers and prints the median cost of opening
# the browser on a folder of 400 MP3 files and 200 sub-folders, and of one thumb-drag step.
# Usage: bench/browser.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-200}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target browser_bench >/dev/null
"$BUILD/bench/browser_bench" "$BUILD/game" "$RUNS"
