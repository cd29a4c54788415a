// SPDX-License-Identifier: MIT
// video/input.cpp -- see the header.
#include "video/input.h"

#include "video/event_wait.h"
#include "video/pointer.h"

#include <allegro.h>

int left_pressed = 0, left_held = 0, left_released = 0;
int right_pressed = 0, right_held = 0, right_released = 0;
int left_armed = 1, right_armed = 1;
int quit_requested = 0;
int hover_refresh = 0;

namespace {

int waiting_downs = 0;   // presses put off to the next pass, one bit per button

// A pass that shows a button's release must not also show its next press: the handlers would
// take the release after the press and end the new press with the old one's release. The new
// press waits one pass, latched, so a click shorter than a pass is not lost.
void sample_one(int down, int bit, int &pressed, int &held, int released, int armed)
{
    if (!down)
        return;
    if (released == 1)
        waiting_downs |= bit;
    else if (armed == 1)
        held = pressed = 1;
}

}   // namespace

void sample_buttons()
{
    // A button that went down and up again while the loop slept is down for this pass.
    const int b = mouse_b | take_button_downs() | waiting_downs;
    waiting_downs = 0;
    sample_one(b & 1, 1, left_pressed, left_held, left_released, left_armed);
    sample_one(b & 2, 2, right_pressed, right_held, right_released, right_armed);
}

void forget_buttons()
{
    left_pressed = left_held = left_released = 0;
    right_pressed = right_held = right_released = 0;
    left_armed = right_armed = 1;
    waiting_downs = 0;
    take_button_downs();
    take_button_ups();
}

bool press_waiting() { return waiting_downs != 0; }

void age_buttons()
{
    // A button that came up since the last pass is up, even if it went down again since.
    const int b = mouse_b & ~take_button_ups();
    if (left_released == 1)
        left_released = 0;
    if (left_pressed == 1) {
        left_pressed = 0;
        left_armed = 0;
    }
    if (left_held == 1 && !(b & 1)) {
        left_held = 0;
        left_released = left_armed = 1;
    }
    if (right_released == 1)
        right_released = 0;
    if (right_pressed == 1) {
        right_pressed = 0;
        right_armed = 0;
    }
    if (right_held == 1 && !(b & 2)) {
        right_held = 0;
        right_released = right_armed = 1;
    }
}

void periodic_update()
{
    if (music_service)
        music_service();   // first: a slow pass must not starve the audio stream
    update_pointer();
}
