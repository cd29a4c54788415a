// SPDX-License-Identifier: MIT
// fuzz/fuzz_stats.cpp -- libFuzzer entry for statistics.fyl; built and run by
// tools/fuzz_inputs.sh stats. The harness is the one the regression test replays.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "robust/input_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start("stats");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!run_stats_input(data, size))
        __builtin_trap();   // a broken promise is a finding like a crash
    return 0;
}
