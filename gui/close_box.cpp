// SPDX-License-Identifier: MIT
// gui/close_box.cpp -- the title bar's close box: pushed in by a press, it acts on a release
// inside it (its border included), as Exit does.
#include "gui/close_box.h"

#include "game/board.h"
#include "gui/frame.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "video/config.h"
#include "video/input.h"
#include "video/pointer.h"
#include "video/system.h"

namespace {

constexpr int CLOSE_PRESSED = FRAME_BUTTON_DOWN;
constexpr int CLOSE_RELEASED = FRAME_BUTTON_UP;

bool close_region_valid()
{
    return close_region >= 0 && close_region < region_count &&
           regions[close_region].kind == REGION_SCREEN_CLOSE;
}

void draw_close_look(int style)
{
    const Region &r = regions[close_region];
    draw_frame(back_buffer, r.x, r.y, r.x + r.w, r.y + r.h, style);
    show_area(r.x, r.y, r.w + 1, r.h + 1);
}

}   // namespace

void screen_close_release()
{
    if (!close_region_valid() || regions[close_region].pressed != 1)
        return;
    regions[close_region].pressed = 0;
    draw_close_look(CLOSE_RELEASED);
    const Region &r = regions[close_region];
    const int mx = mouse_pos_x, my = mouse_pos_y;
    if (!(r.x <= mx && mx <= r.x + r.w && r.y <= my && my <= r.y + r.h))
        return;
    close_command();
}

void close_command()
{
    if (cards_left == 0) {
        quit_requested = 1;
    } else {
        raise_menu_request(MENU_GAME, REQ_NEW_GAME);
        confirm_for_exit = 1;
    }
}

void desktop_close()
{
    if (cards_left == 0) {
        quit_requested = 1;   // nothing to lose: whatever is open, the run ends
        return;
    }
    // The confirmation would open over an open window and shift its regions when it closed;
    // the close box cannot be pressed then either.
    if (window_open != 0)
        return;
    if (menu_open != 0)
        close_menu();
    close_command();
}

void screen_close_press()
{
    // Not under an open menu: the confirmation it may lead to would open over the menu, whose
    // panel regions lie below the dialog's in the table and would shift them when removed.
    if (!bars_on() || window_open != 0 || menu_open != 0 || !close_region_valid())
        return;
    const Region &r = regions[close_region];
    const int mx = mouse_pos_x, my = mouse_pos_y;
    if (!(r.x < mx && mx < r.x + r.w && r.y < my && my < r.y + r.h))
        return;
    regions[close_region].pressed = 1;
    draw_close_look(CLOSE_PRESSED);
}
