// SPDX-License-Identifier: MIT
// gui/keyboard.cpp -- the menu bar's share of a key: function keys and menu keys raise the
// same requests as the menu items, Alt and the arrows open and switch menus, Enter and the
// letters choose, Esc closes the open menu.
#include "gui/keyboard.h"

#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "video/config.h"
#include "video/keys.h"
#include "video/system.h"

namespace {

void raise(int row, int column) { raise_menu_request(row, column); }

bool is_open(int menu) { return menu_open == 1 && open_menu == menu; }

// A letter chosen in the open menu: its request, then the menu closes as on Esc.
int choose(int row, int column)
{
    raise(row, column);
    return K_ESC;
}

}   // namespace

int menu_key(int k)
{
    const bool no_menu = menu_open == 0;
    const bool keys = keys_enabled == 1;

    if (k == K_F1 && no_menu && keys)
        raise(MENU_HELP, REQ_HELP);
    if (k == K_F2 && no_menu && keys)
        raise(MENU_GAME, REQ_NEW_GAME);
    if (k == K_F3 && no_menu && keys)
        raise(MENU_GAME, REQ_SELECT_GAME);
    if (k == K_F4 && no_menu && keys)
        raise(MENU_GAME, REQ_STATISTICS);
    if (k == K_F5 && no_menu && keys)
        raise(MENU_GAME, REQ_OPTIONS);
    if (k == K_F9 && mplayer == 1 && player_window_open == 0 && no_menu && keys)
        player_open_request = 1;
    if (k == K_F8 && no_menu && keys && color_class == 2)
        raise_browser_request(BROWSER_PICTURE);
    if (k == K_ALT_X && no_menu && keys)
        raise(MENU_GAME, REQ_EXIT);

    // The arrows turn into the Alt keys of the neighbouring menu.
    if (k == K_LEFT && menu_open == 1)
        k = open_menu == MENU_EXTRAS ? K_ALT_H : K_ALT_G;
    if (k == K_RIGHT && menu_open == 1) {
        if (open_menu == MENU_GAME)
            k = K_ALT_H;
        else if (extras_menu == 1)
            k = K_ALT_E;
    }
    if (k == K_ALT_E && !is_open(MENU_EXTRAS) && keys && extras_menu == 1)
        open_menu_by_key(MENU_EXTRAS);
    if (k == K_ALT_G && !is_open(MENU_GAME) && keys)
        open_menu_by_key(MENU_GAME);
    if (k == K_ALT_H && !is_open(MENU_HELP) && keys)
        open_menu_by_key(MENU_HELP);

    if (k == K_DOWN && menu_open == 1)
        step_highlight(+1);
    if (k == K_UP && menu_open == 1)
        step_highlight(-1);
    if (k == K_ENTER && menu_open == 1) {
        if (highlighted_slot > 0 && highlighted_slot < hover_count)
            request_item(hover_list[highlighted_slot]);
        k = K_ESC;
    }

    if (is_open(MENU_GAME)) {
        if (k == K_N)
            k = choose(MENU_GAME, REQ_NEW_GAME);
        else if (k == K_S)
            k = choose(MENU_GAME, REQ_SELECT_GAME);
        else if (k == K_T)
            k = choose(MENU_GAME, REQ_STATISTICS);
        else if (k == K_O)
            k = choose(MENU_GAME, REQ_OPTIONS);
        else if (k == K_X)
            k = choose(MENU_GAME, REQ_EXIT);
        else if (k == K_R && restart_enabled == 1)
            k = choose(MENU_GAME, REQ_RESTART);
    }
    if (is_open(MENU_HELP)) {
        if (k == K_H)
            k = choose(MENU_HELP, REQ_HELP);
        else if (k == K_C)
            k = choose(MENU_HELP, REQ_CREDITS);
        else if (k == K_A)
            k = choose(MENU_HELP, REQ_ABOUT);
        else if (k == K_B)
            k = choose(MENU_HELP, REQ_ABOUT_AUTHOR);
    }
    if (is_open(MENU_EXTRAS)) {
        if (k == K_H)
            k = choose(MENU_EXTRAS, 0);
        else if (k == K_A && extras_count >= 2)   // no second item, nothing to choose
            k = choose(MENU_EXTRAS, 1);
    }

    if (k == K_ESC && menu_open == 1)
        close_menu();
    return k;
}
