// SPDX-License-Identifier: MIT
// gui/menu_model.h -- what the menu bar offers: the texts of the three menus, where their
// titles sit, and whether the Extra's menu exists. Only data lives here; the menu bar's drawing
// and behaviour read it.
#pragma once

constexpr int MENU_ROWS = 3;    // Game, Help, Extra's
constexpr int MENU_SLOTS = 8;   // slot 0 the title, 1-7 the items
constexpr int MENU_GAME = 0;
constexpr int MENU_HELP = 1;
constexpr int MENU_EXTRAS = 2;

// Ids of the titles in the region table (their drop-down panels share them).
constexpr int ID_SCREEN_CLOSE = 501;
constexpr int ID_GAME_MENU = 502;
constexpr int ID_HELP_MENU = 503;
constexpr int ID_EXTRAS_MENU = 504;

// menu_texts[row][0] is the title, [row][1..] the items in order; unused slots are null.
// The Extra's row holds only what this run offers (see setup_menu_model).
extern const char *menu_texts[MENU_ROWS][MENU_SLOTS];
extern int menu_bar_x;     // 14
extern int menu_bar_y;     // 27 with the bars on, 0 without
extern int extras_menu;    // 1: the Extra's menu exists
extern int extras_count;   // items in the Extra's menu: 0, 1 or 2

// Where a title sits on the menu bar. Text and underline are offsets from menu_bar_x; the
// region is the title's hot area, offset from menu_bar_x as well, one row below menu_bar_y.
struct MenuTitle {
    int id;
    int text_dx;                        // title text at menu_bar_x + text_dx
    int underline_dx1, underline_dx2;   // mnemonic underline, 14 rows below the text top
    int region_dx, region_w, region_h;
};
extern const MenuTitle menu_titles[MENU_ROWS];

// How many titles the menu bar shows: 2, or 3 with the Extra's menu.
int menu_title_count();
// Rebuilds the Extra's row, extras_menu and extras_count from mplayer, background and
// color_class. Start-up calls it before the datafile is loaded; changing background calls it
// again.
void setup_menu_model();
