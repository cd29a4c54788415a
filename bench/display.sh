#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the display benchmark without sanitizers and prints, for 32 and 8 bits per pixel and
# the factors 1, 2 and 3, the median cost of one animation frame and of a full redraw.
# Usage: bench/display.sh [build folder] [runs]
exec "$(dirname "$0")/headless.sh" display_bench 50 "$@"
