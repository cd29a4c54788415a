#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the information windows' benchmark without sanitizers and prints, for 32 and 8 bits
# per pixel, the median cost of opening and closing each information window and of the face's
# share of a pointer move.
# Usage: bench/info.sh [build folder] [runs]
exec "$(dirname "$0")/headless.sh" info_bench 200 "$@"
