// SPDX-License-Identifier: MIT
// video/config.h -- the settings read from config.txt once at start-up. Dialogs that change a
// setting write it back with set_config_int/set_config_string and save_config; whatever is
// left unsaved is saved when the program ends.
#pragma once
#include "platform/dos_fs.h"

constexpr int BG_NAME_SIZE = 80;      // 79 characters and the terminator

extern int fullscreen;                // 1: layout made for 800x600 (bars, board further right)
extern int status_bar;                // 1: bars shown even when fullscreen is 0
extern int color;                     // requested colour depth
extern int mplayer;                   // 1: the music player is enabled (cleared if sound fails)
extern int background;                // 1: table shows the picture (cleared in 8-bit modes)
extern char bg[BG_NAME_SIZE];         // picture file name inside bg/
extern int custom_driver_name;        // graphics driver number for the custom mode
extern int ms_deal;                   // 1: MS numbered deals
extern int alrand_deal;               // 1: Mersenne Twister deals
extern int animation;                 // 1: card moves slide
extern int animation_speed;           // pixels per step along the longer axis
constexpr int ANIMATION_SPEED_MIN = 1, ANIMATION_SPEED_MAX = 200;
constexpr int ANIMATION_SPEED_FALLBACK = 60;   // an emptied or impossible speed
extern int custom_driver;             // 1: use the custom mode instead of the depth search
extern int custom_w, custom_h;        // custom mode size
extern double scale;                  // window factor: 0 fits it to the screen, 1 to 4 fixed
extern int window_w, window_h;        // the size the player last gave the window; 0: never
extern int window_maximised;          // 1: the window was maximised when the game last ended

extern char start_dir[PATH_SIZE];     // working directory at start-up; relative paths hang on it

// Selects config.txt in the current directory and reads every key in the documented order.
// A value that is not a number takes the key's default; the colour depth, the animation speed
// and the custom size also have ranges. Either case is said on the console.
void read_config();
// An integer key: def when the key is missing or its value is not one whole number that fits.
int read_config_int(const char *section, const char *key, int def);
// Puts the changed settings into config.txt whole: the library writes a work copy, which then
// replaces the file in one rename. Also run at exit. Does nothing when no setting changed.
// A failure is said once, with the system's reason, until a save works again.
void save_config();
// The same, for a caller that says a failure in a line of its own: false, with the system's
// reason in error, when config.txt could not be written; nothing is said.
bool save_config_quietly(int &error);
// Says the outcome of a quiet save as save_config would have said it.
void note_config_save(bool ok, int error);
// True when the title bar, status bar and clock are drawn.
bool bars_on();
