// table/screen.h -- the whole screen from nothing (table, frame, bars, menu titles) and the clock.
#pragma once
#include <ctime>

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
