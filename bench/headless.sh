#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds one headless benchmark program without sanitizers and runs it on the built game folder.
# Usage: bench/headless.sh program default-runs [build folder] [runs]
set -e
PROGRAM=$1
DEFAULT_RUNS=$2
shift 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-$DEFAULT_RUNS}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target "$PROGRAM" >/dev/null
"$BUILD/bench/$PROGRAM" "$BUILD/game" "$RUNS"
