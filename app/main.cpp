// SPDX-License-Identifier: MIT
// app/main.cpp -- the executable's entry point.
#include "app/startup.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

namespace {

// Printed alone, with a newline added, when --version is asked for.
constexpr const char *VERSION_TEXT = "Tresselin 0.62a";

// Written to stdout unchanged for --help or -h. It already ends in a newline, so fputs adds
// nothing.
constexpr const char *USAGE_TEXT =
    "Usage: tresselin [--help | --version]\n"
    "FreeCell solitaire with a built-in MP3 player, SONGBAY.\n"
    "\n"
    "The game runs in the folder it is started from: config.txt, statistics.fyl,\n"
    "bg/ and mplayer/ are read and written there. The window can be resized,\n"
    "maximised, or switched to full screen with F11; its first size comes from the\n"
    "scale key of config.txt. F1 in the game shows its keys; man 6 tresselin tells more.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}   // namespace

// Arguments are checked in order, and the first help or version flag answers and returns 0. Any
// other argument is ignored, so "tresselin foo --version" still prints the version.
int main(int argc, char **argv)
{
    // Asked before the library starts: neither answer needs a window or a display.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(USAGE_TEXT, stdout);
            return 0;
        }
        if (strcmp(argv[i], "--version") == 0) {
            printf("%s\n", VERSION_TEXT);
            return 0;
        }
    }
    // The exit status is whatever run_program returns.
    return run_program();
}
END_OF_MAIN()
