// fuzz/fuzz_support.h -- what every file-reader fuzzer needs before its first input: the
// library without a display, and a scratch folder of its own as the current folder (the game
// reads and writes its files relative to the folder it was started in).
#pragma once
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
}
