#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# the end-to-end ones under a private Xvfb included.
set -e
cd "$(dirname "$0")/.."
./tools/deps.sh --test
cmake -S . -B build-test -DTRESSELIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j1 "$@"
