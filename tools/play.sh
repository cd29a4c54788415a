#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game and starts it from its game folder (build/game).
set -e
cd "$(dirname "$0")/.."
./tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRESSELIN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ -z "$DISPLAY" ]; then
    echo "No X display (DISPLAY is not set): run the game under Xvfb instead:" \
         "cd build/game && xvfb-run -a -s '-screen 0 1024x768x24' ./tresselin"
    exit 1
fi
cd build/game
exec ./tresselin
