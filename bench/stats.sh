#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the statistics benchmark without sanitizers and prints the cost of one write of
# statistics.fyl (median, 90th percentile, slowest) in a scratch folder of the given parent:
# what the loop pays to hand the record over, and the time until it is on disk.
# Usage: bench/stats.sh [build folder] [writes] [parent folder of the scratch start folder]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
WRITES=${2:-500}
PARENT=${3:-$ROOT}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target stats_bench >/dev/null
DIR=$(mktemp -d "$PARENT/stats_bench.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
"$BUILD/bench/stats_bench" "$DIR" "$WRITES"
