#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the file browser benchmark without sanitizers and prints the median cost of opening
# the browser on a folder of 400 MP3 files and 200 sub-folders, and of one thumb-drag step.
# Usage: bench/browser.sh [build folder] [runs]
exec "$(dirname "$0")/headless.sh" browser_bench 200 "$@"
