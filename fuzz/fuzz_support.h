// SPDX-License-Identifier: MIT
// fuzz/fuzz_support.h -- what every file-reader fuzzer needs before its first input: the
// library without a display, and a scratch folder of its own as the current folder (the game
// reads and writes its files relative to the folder it was started in).
#pragma once
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

inline void fuzz_start(const char *tag)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        abort();
    // In memory when there is a memory file system: every input is written and synced.
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    char dir[256];
    snprintf(dir, sizeof dir, "%s/tresselin_fuzz_%s_XXXXXX", base, tag);
    if (!mkdtemp(dir) || chdir(dir) != 0)
        abort();
    // Without the library's own main the game's data.dat is looked for in the current folder:
    // link the one the script put beside the fuzzer.
    char exe[512];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 16);
    if (n > 0) {
        exe[n] = '\0';
        if (char *slash = strrchr(exe, '/')) {
            snprintf(slash + 1, exe + sizeof exe - slash - 1, "%s", "data.dat");
            if (access(exe, F_OK) == 0 && symlink(exe, "data.dat") != 0)
                abort();
        }
    }
}
