// gui/keyboard.cpp -- the keyboard handler: at most one key per pass. Function keys and menu
// keys raise the same requests as the menu items; Esc closes the open dialog or menu; digits
// go to the number field of the open dialog; F2 over an information window lays out one of
// the hidden test deals.
#include "app/config.h"
#include "app/handlers.h"
#include "app/system.h"
#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "dialogs/select_game.h"
#include "game/board.h"
#include "gui/menus.h"
#include "gui/regions.h"
#include "player/player.h"

#include <allegro.h>

namespace {

// readkey values: scan code times 256 plus the character. Letters are the lower-case ones
// without Shift; Alt combinations carry no character.
constexpr int K_F1 = 0x2F00, K_F2 = 0x3000, K_F3 = 0x3100, K_F4 = 0x3200, K_F5 = 0x3300;
constexpr int K_F8 = 0x3600, K_F9 = 0x3700;
constexpr int K_ALT_X = 0x1800, K_ALT_E = 0x0500, K_ALT_G = 0x0700, K_ALT_H = 0x0800;
constexpr int K_LEFT = 0x5200, K_RIGHT = 0x5300, K_UP = 0x5400, K_DOWN = 0x5500;
constexpr int K_ENTER = 0x430D, K_ESC = 0x3B1B;
constexpr int K_N = 0x0E6E, K_S = 0x1373, K_T = 0x1474, K_O = 0x0F6F, K_X = 0x1878;
constexpr int K_R = 0x1272, K_H = 0x0868, K_C = 0x0363, K_A = 0x0161, K_B = 0x0262;

void raise(int row, int column)
{
    menu_request[row][column] = 1;
    dialog_pending = 1;
}

bool is_open(int menu)
{
    return menu_open == 1 && open_menu == menu;
}

// F2 over Credits, About Tresselin or About Author with no game on the table.
void special_deal_key()
{
    const int kind = dialog_kind;
    close_dialog_window();
    if (kind == DIALOG_ABOUT_AUTHOR)
        start_game(START_DESCENDING_COLUMNS, 0);
    else if (kind == DIALOG_ABOUT)
        start_game(START_DESCENDING_ROWS, 0);
    else
        start_game(START_FACE_DOWN, 0);
}

// A letter chosen in the open menu: its request, then the menu closes as on Esc.
int choose(int row, int column)
{
    raise(row, column);
    return K_ESC;
}

} // namespace

void handle_key()
{
    if (!keypressed())
        return;
    int k = readkey();
    const bool no_menu = menu_open == 0;
    const bool keys = keys_enabled == 1;

    if (k == K_F1 && no_menu && keys)
        raise(MENU_HELP, REQ_HELP);
    if (k == K_F2 && no_menu && keys)
        raise(MENU_GAME, REQ_NEW_GAME);
    if (k == K_F2 && dialog_window > 0 &&
        (dialog_kind == DIALOG_ABOUT_AUTHOR || dialog_kind == DIALOG_ABOUT ||
         dialog_kind == DIALOG_CREDITS) &&
        cards_left == 0)
        special_deal_key();
    if (k == K_F3 && no_menu && keys)
        raise(MENU_GAME, REQ_SELECT_GAME);
    if (k == K_F4 && no_menu && keys)
        raise(MENU_GAME, REQ_STATISTICS);
    if (k == K_F5 && no_menu && keys)
        raise(MENU_GAME, REQ_OPTIONS);
    if (k == K_F9 && mplayer == 1 && player_window_open == 0 && no_menu && keys)
        player_open_request = 1;
    if (k == K_F8 && no_menu && keys && color_class == 2) {
        browser_request = 1;
        browser_mode = 2;   // picture mode
    }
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

    if (k == K_ESC && dialog_window > 0)
        dismiss_dialog();
    if (k == K_ESC && menu_open == 1)
        close_menu();

    if (dialog_kind == DIALOG_SELECT_GAME)
        select_game_key(k);
    // The Options speed field (dialog_kind 5) takes its digits in the Options dialog.
}
