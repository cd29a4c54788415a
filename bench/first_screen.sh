#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the first-screen benchmark without sanitizers and prints the median cost of
# compose_screen(0) + draw_cells at 800x600 in 32 bits with the picture on.
# Usage: bench/first_screen.sh [build folder] [runs]
exec "$(dirname "$0")/headless.sh" first_screen_bench 200 "$@"
