// SPDX-License-Identifier: MIT
// fuzz/fuzz_jpeg.cpp -- libFuzzer entry for the picture preview and the table picture; run by
// tools/fuzz_inputs.sh jpeg. The harness is the one the regression test replays.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "robust/input_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start("jpeg");
    if (!robust_screen_setup())
        abort();   // data.dat belongs beside the fuzzer: the script puts it there
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!run_jpeg_input(data, size))
        __builtin_trap();   // a broken promise is a finding like a crash
    return 0;
}
