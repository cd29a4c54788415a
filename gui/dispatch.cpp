// gui/dispatch.cpp -- presses reach the interface before the board; releases end every pressed
// state in a fixed order and run the command of a control released inside the region that was
// pressed. Menus choose on the press and have no release.
#include "gui/dispatch.h"

#include "app/config.h"
#include "app/handlers.h"
#include "app/main_loop.h"
#include "app/pointer.h"
#include "app/system.h"
#include "dialogs/dialog.h"
#include "game/board.h"
#include "gui/frame.h"
#include "gui/menus.h"
#include "gui/regions.h"

namespace {

constexpr int CLOSE_PRESSED = 10;
constexpr int CLOSE_RELEASED = 11;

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

// Released on the close box, its border included: no game ends the program; a game in
// progress asks first, as Exit does.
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
    if (cards_left == 0) {
        quit_requested = 1;
    } else {
        menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
        dialog_pending = 1;
        confirm_for_exit = 1;
    }
}

} // namespace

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

bool interface_left_press()
{
    if (dialog_window > 0)
        dialog_press();
    screen_close_press();
    // A title can still show the hover look it took before a key opened a window; a press on
    // it must not open a menu over a modal window.
    if (window_open == 0)
        menu_press();
    return window_open == 1 || menu_open == 1;
}

void release_dispatch()
{
    screen_close_release();
    if (dialog_window > 0)
        dialog_release();
}
