#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game engine benchmark without sanitizers and prints, for 32 and 8 bits per pixel,
# the median drawing cost of one animation frame (without the pacing wait), of lay_out_deal
# and of compute_targets on a busy board.
# Usage: bench/game.sh [build folder] [runs]
exec "$(dirname "$0")/headless.sh" game_bench 200 "$@"
