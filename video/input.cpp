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
// Where the release the next pass shows was made (window pixels), when it is known.
bool release_placed = false;
int release_x = 0, release_y = 0;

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
    // The pass handles its press or its release where it was made, not where the mouse went
    // while the loop was getting round to it. A press put off keeps its place for its pass.
    int x, y;
    if (left_pressed == 1 || right_pressed == 1) {
        if (take_press_place(&x, &y))
            pin_pointer_once(x, y);
    } else if (!waiting_downs) {
        take_press_place(&x, &y);   // a press that is not seen leaves no place behind
    }
    if ((left_released == 1 || right_released == 1) && release_placed && left_pressed != 1 &&
        right_pressed != 1)
        pin_pointer_once(release_x, release_y);
    release_placed = false;
}

void forget_buttons()
{
    left_pressed = left_held = left_released = 0;
    right_pressed = right_held = right_released = 0;
    left_armed = right_armed = 1;
    waiting_downs = 0;
    release_placed = false;
    take_button_downs();
    take_button_ups();
    int x, y;
    take_press_place(&x, &y);
    take_release_place(&x, &y);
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
    // An up that ends nothing (its press was never seen) leaves no place behind either.
    release_placed = take_release_place(&release_x, &release_y) &&
                     (left_released == 1 || right_released == 1);
}

void periodic_update()
{
    if (music_service)
        music_service();   // first: a slow pass must not starve the audio stream
    update_pointer();
}
