// SPDX-License-Identifier: MIT
// app/main_loop.cpp -- one thread, no event queue: each pass samples, offers every edge to the
// responders in their fixed order, serves what the handlers asked for, then hovers, reads a
// key and ages the edge flags.
#include "app/main_loop.h"

#include "app/next_pass.h"
#include "app/quit_signals.h"
#include "dialogs/background.h"
#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/list_view.h"
#include "dialogs/options.h"
#include "gui/close_box.h"
#include "gui/keyboard.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "player/player.h"
#include "table/hover.h"
#include "table/press.h"
#include "table/reveal.h"
#include "table/screen.h"
#include "table/start.h"
#include "video/config.h"
#include "video/desktop_window.h"
#include "video/event_wait.h"
#include "video/keys.h"
#include "video/pointer.h"
#include "video/system.h"

#include <allegro.h>

namespace {

bool alt_x_held() { return (key[KEY_ALT] || key[KEY_ALTGR]) && key[KEY_X]; }

}   // namespace

bool interface_left_press()
{
    if (dialog_window > 0)
        dialog_press();     // the open dialog: its controls, close box and title bar
    screen_close_press();   // the title bar's close box
    // A title can still show the hover look it took before a key opened a window; a press on
    // it must not open a menu over a modal window.
    if (window_open == 0)
        menu_press();   // opens on a title, chooses an item, closes on the table
    return window_open == 1 || menu_open == 1;
}

void release_dispatch()
{
    screen_close_release();   // the close box first: its look comes back whatever else
    if (dialog_window > 0)
        dialog_release();   // the dialog control that was pressed runs its command
}

void handle_key()
{
    if (!keypressed())
        return;
    end_reveal();   // a key may open a menu or a window: a card held in view goes back first
    const int raw = readkey();
    if ((raw & 0xff00) == K_F11) {
        toggle_full_screen(back_buffer);   // the desktop's business, open windows or not
        return;
    }
    const int k = menu_key(raw);         // function keys and the menu bar first
    dialog_key(k);                       // then the open dialog: Esc, digits, F2
    serve_game_request();                // F2 over an information window deals at once
}

bool main_loop_pass()
{
    serve_window_size(back_buffer);   // a new window size first: this pass draws at it
    sample_buttons();    // this pass's edge flags; nobody reads mouse_b directly
    periodic_update();   // music first, then the pointer

    if (left_pressed) {
        end_reveal();   // the press may open a menu or move cards: the held view ends first
        if (player_window_open)
            player_press();   // the player window takes all mouse input while open
        else if (!interface_left_press())
            board_press();   // the board gets what the interface leaves
    }
    if (right_pressed) {
        if (player_window_open)
            player_right_press();
        else
            reveal_card();   // the right-button view of a covered card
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
        serve_game_request();   // a deal chosen by a release starts once the handler is done
    }
    if (right_released)
        end_reveal();
    if (take_close_request())
        desktop_close();   // the desktop's close button, served as the close box's release
    if (quit_requested == 1)
        return false;   // a quitting pass opens nothing, hovers nothing, reads no key

    remote_serve();   // the desktop's media keys: before the requests, as Raise raises one

    // Modal activities that handlers asked for, in the same pass. A window opening over a
    // card held in view would keep it whole under the window and be drawn over at the release.
    if (dialog_pending == 1 || player_open_request == 1 || browser_request == 1)
        end_reveal();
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
        hover_feedback();   // the face, the menu hover, then the target latch
    }
    if (bars_on())
        update_clock();
    handle_key();        // at most one key per pass
    player_catch_up();   // after the keys: Esc may have closed the browser over the player
    age_buttons();       // last, so a press is seen by exactly one pass
    if (alt_x_held() || take_quit_keys()) {
        options_closing();   // an open Options keeps what its fields hold, as closing would
        return false;
    }
    return true;
}

void run_main_loop()
{
    // A quit signal wakes the sleep; the run then ends as Alt+X ends it.
    while (!quit_signal_seen() && main_loop_pass() && !quit_signal_seen())
        wait_for_work(ms_to_next_pass());   // asleep until input or the next deadline
}
