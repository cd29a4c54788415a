// SPDX-License-Identifier: MIT
// table/screen.h -- the whole screen from nothing (table, frame, bars, menu titles) and the clock.
#pragma once
#include <ctime>

struct BITMAP;

extern int clock_hour, clock_minute;
extern char clock_ampm[3];
extern int last_minute;    // starts at 200 so the first update draws
extern int tip_state;      // 0 tip shown, 1 to be removed, 2 none
extern int tip_save_due;   // the table under the tip must be saved before it is drawn

// Where the clock reads the time; tests put a fixed time here.
extern time_t (*clock_now)();

constexpr const char *TITLE_TEXT = "Tresselin 0.62a 12th Mar 2005";

// 0 also rebuilds the region table with the menu titles and the close box.
void compose_screen(int mode);
void update_clock();

constexpr long TABLE_PICTURE_MAX_BYTES = 64L * 1024 * 1024;   // a bigger file is no table picture

// The picture at path decoded as the table shows it, its top-left corner as large as the
// table, or none when the table could never show it (not a JPEG it takes, a file larger than
// it reads, not a regular file). The caller owns the bitmap.
BITMAP *decode_table_picture(const char *path);
// Hands the table a picture decode_table_picture made of the file now at path (a copy of the
// same bytes will do), so that composing with that file does not decode it again. Takes
// ownership of pic in every case.
void keep_table_picture(const char *path, BITMAP *pic);
