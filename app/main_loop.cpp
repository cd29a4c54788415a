// app/main_loop.cpp -- one thread, no event queue: each pass samples, dispatches, ages.
#include "app/main_loop.h"

#include "app/config.h"
#include "app/handlers.h"
#include "app/pointer.h"
#include "dialogs/background.h"
#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "player/player.h"

#include <allegro.h>

int left_pressed = 0, left_held = 0, left_released = 0;
int right_pressed = 0, right_held = 0, right_released = 0;
int left_armed = 1, right_armed = 1;
int quit_requested = 0;
int hover_refresh = 0;

void sample_buttons()
{
    const int b = mouse_b;
    if ((b & 1) && left_armed == 1)
        left_held = left_pressed = 1;
    if ((b & 2) && right_armed == 1)
        right_held = right_pressed = 1;
}

void age_buttons()
{
    const int b = mouse_b;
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
    if (player_playing)
        player_update();     // first: a slow pass must not starve the audio stream
    update_pointer();
}

namespace {

bool alt_x_held()
{
    return (key[KEY_ALT] || key[KEY_ALTGR]) && key[KEY_X];
}

} // namespace

bool main_loop_pass()
{
    sample_buttons();          // this pass's edge flags
    periodic_update();         // music first, then the pointer

    if (left_pressed) {
        if (player_window_open)
            player_press();
        left_press_handler();
    }
    if (right_pressed) {
        if (player_window_open)
            player_right_press();
        reveal_card();
    }
    if (left_held) {
        if (browser_open && browser_thumb_pressed())
            drag_thumbs();
        if (player_window_open && pressed_box >= 0)
            player_drag();
        if (dialog_window > 0 && dialog_window_pressed())
            drag_open_dialog();
    }
    if (left_released) {
        if (player_window_open && pressed_box >= 0)
            player_release();
        release_dispatch();
    }
    if (right_released)
        end_reveal();
    if (quit_requested == 1)
        return false;          // a quitting pass opens nothing, hovers nothing, reads no key

    // Modal activities that handlers asked for, in the same pass.
    if (dialog_pending == 1)
        run_dialog_requests();
    if (player_open_request == 1)
        player_open_window();
    if (browser_request == 1)
        open_browser();
    if (background_apply_request == 1)
        apply_background();

    if (mouse_dx != 0 || mouse_dy != 0 || hover_refresh == 1) {
        hover_refresh = 0;
        hover_feedback();
    }
    if (bars_on())
        update_clock();
    handle_key();              // at most one key per pass
    age_buttons();             // last, so a press is seen by exactly one pass
    return !alt_x_held();
}

void run_main_loop()
{
    while (main_loop_pass())
        rest(PASS_REST_MS);    // an idle game should cost almost no CPU
}
