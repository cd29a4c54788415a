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
void (*music_service)() = nullptr;

void sample_buttons()
{
    // A button that went down and up again while the loop slept is down for this pass.
    const int b = mouse_b | take_button_downs();
    if ((b & 1) && left_armed == 1)
        left_held = left_pressed = 1;
    if ((b & 2) && right_armed == 1)
        right_held = right_pressed = 1;
}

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
