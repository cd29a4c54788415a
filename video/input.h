// SPDX-License-Identifier: MIT
// video/input.h -- the mouse edge flags every handler reads, the loop's quit and hover
// requests, and the per-pass service that long animations call so nothing starves while they
// run. Nobody reads mouse_b directly: a press is seen by exactly one pass through these flags.
#pragma once

#include "video/event_wait.h"   // music_service, which periodic_update feeds first

extern int left_pressed;    // the left button went down; true for exactly one pass
extern int left_held;       // down since a press that was seen
extern int left_released;   // came up; true for exactly the pass after the one that saw it up
extern int right_pressed, right_held, right_released;
extern int left_armed, right_armed;   // a press is seen only while its button is armed

extern int quit_requested;   // a handler asks the loop to end
extern int hover_refresh;    // run hover feedback this pass even without pointer movement

void sample_buttons();
void age_buttons();
// A press put off because its pass showed the button's previous release: the next pass must
// come at once to show it.
bool press_waiting();
// Every button up and armed, nothing latched: as at start-up.
void forget_buttons();

// The music feed, then the pointer. Animation frames call it too, so the music keeps playing
// and the pointer keeps following the mouse during long moves.
void periodic_update();

// Minimum length of an animation frame: slides stay visible on fast machines.
constexpr int FRAME_MIN_MS = 10;
