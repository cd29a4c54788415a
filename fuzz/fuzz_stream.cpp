// SPDX-License-Identifier: MIT
// fuzz/fuzz_stream.cpp -- libFuzzer entry for the MP3 stream layer; built and run by
// tools/fuzz_stream.sh. The harness is the one the regression test replays.
#include <cstddef>
#include <cstdint>

#include "tests/player/stream/stream_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)run_stream_input(data, size);
    return 0;
}
