#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the picture benchmark without sanitizers, makes a 6000 x 4000 progressive JPEG with
# ImageMagick (once, kept in the build folder) and prints the median cost of its preview and of
# its table picture, with the peak memory. Usage: bench/picture.sh [build folder] [runs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
RUNS=${2:-5}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_SANITIZE=OFF \
      -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target picture_bench >/dev/null
PICTURE=$BUILD/bench/photo_6000x4000_progressive.jpg
# Noise over a gradient codes about as large as a photograph; 4:2:0 as cameras write it.
[ -s "$PICTURE" ] || convert -size 6000x4000 gradient:'#c08040'-'#2050a0' -attenuate 0.4 \
    +noise Gaussian -interlace JPEG -sampling-factor 2x2 -quality 90 "$PICTURE"
"$BUILD/bench/picture_bench" "$PICTURE" "$RUNS"
