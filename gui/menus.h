// SPDX-License-Identifier: MIT
// gui/menus.h -- the menu bar's behaviour: title looks, drop-down panels, item highlight, the
// menu parts of the press and hover passes, and the requests they raise. Choosing an item never
// runs a command here: it sets the item's menu_request entry and dialog_pending, and the
// dialog manager (run_dialog_requests, dialogs/requests.cpp) carries it out at a safe point of
// the pass.
#pragma once
#include "gui/frame.h"
#include "gui/menu_model.h"
#include "gui/modal.h"

// Ids of the drop-down items, in item order; an item's request column is id - its menu's base.
constexpr int ID_GAME_ITEMS = 402;     // 402 New Game .. 408 Exit
constexpr int ID_HELP_ITEMS = 412;     // 412 Help .. 415 About Author
constexpr int ID_EXTRAS_ITEMS = 422;   // 422, 423
// Request columns of the Game menu.
constexpr int REQ_NEW_GAME = 0;
constexpr int REQ_SELECT_GAME = 1;
constexpr int REQ_RESTART = 2;
constexpr int REQ_STATISTICS = 3;
constexpr int REQ_OPTIONS = 4;
constexpr int REQ_UNDO = 5;
constexpr int REQ_EXIT = 6;
// Request columns of the Help menu.
constexpr int REQ_HELP = 0;
constexpr int REQ_CREDITS = 1;
constexpr int REQ_ABOUT = 2;
constexpr int REQ_ABOUT_AUTHOR = 3;

// Title looks (draw_frame styles over a title region).
constexpr int TITLE_HOVER = FRAME_TITLE_HOVER;
constexpr int TITLE_OPEN = FRAME_TITLE_OPEN;
constexpr int TITLE_FLAT = FRAME_TITLE_FLAT;
constexpr int TITLE_CLOSED = FRAME_TITLE_CLOSED;

extern int menu_open;          // 1 while a drop-down is open
extern int open_menu;          // title (0 Game, 1 Help, 2 Extra's) hovered or open; -1 none
extern int last_menu;          // title whose menu is open or was opened last; -1 none, -7 hover
extern int open_menu_code;     // 1, 2, 3: the menu open_drop_down builds next; 0 otherwise
extern int highlighted_slot;   // hover_list position of the highlighted item; 0 none
extern int undo_available;     // nothing makes undo available: Undo always shows disabled

// Draws title region `index` with a title look and copies it to the screen.
void draw_title(int index, int style);
// Builds the menu named by open_menu_code after taking away the panel of last_menu.
void open_drop_down();
// Repaints the item at hover_list position p with a background and a text colour.
void draw_item(int background, int text_colour, int p);
// Moves the highlight to the item at position p (the caller set its hover field first).
void highlight_item(int p);
// Closes the open menu, restoring the table under its panel.
void close_menu();
// Opens menu `index` as Alt+G, Alt+H, Alt+E do, with its first item highlighted.
void open_menu_by_key(int index);
// Moves the highlight one item down (+1) or up (-1), skipping disabled Game items.
void step_highlight(int direction);
// Raises the request of the item region r (by its id) with dialog_pending.
void request_item(int r);

// The menu part of the hover pass (pointer_x, pointer_y).
void menu_hover();
// The menu part of the left-press handler: opens on a title, chooses a highlighted item,
// closes on empty table.
void menu_press();
