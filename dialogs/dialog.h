// SPDX-License-Identifier: MIT
// dialogs/dialog.h -- modal dialog windows and the dialog manager.
//
// One dialog at a time: a fixed-size window drawn once into dialog_image and laid over the
// table, with the table under it kept in dialog_under so closing puts back exactly what was
// there. Its regions follow the window region in the region table: the close box at
// dialog_window + 1, then the controls in creation order.
#pragma once
#include "gui/modal.h"

#include <allegro.h>

// dialog_kind values; other modules test them.
constexpr int DIALOG_NONE = 0;      // also while Help is open
constexpr int DIALOG_CONFIRM = 1;   // "Are you sure you want to quit this game ?"
constexpr int DIALOG_SELECT_GAME = 2;
constexpr int DIALOG_STATISTICS = 4;
constexpr int DIALOG_OPTIONS = 5;
constexpr int DIALOG_CREDITS = 11;
constexpr int DIALOG_ABOUT = 12;
constexpr int DIALOG_ABOUT_AUTHOR = 14;

constexpr int HOT_AREA_ID = 99;        // plain hot areas inside a dialog (number fields, rows)
constexpr int DIALOG_TITLE_BAR = 22;   // a press this close below the top edge drags

extern int dialog_kind;        // which dialog is open (DIALOG_*)
extern BITMAP *dialog_image;   // the open dialog's contents, window size, window coordinates
extern BITMAP *dialog_under;   // the table under the window, without the pointer

// What the open window does with what the manager passes on; any of them may be null. A dialog
// hands its table over when it opens, so the manager serves every dialog without knowing one.
struct DialogHandlers {
    void (*press)();         // a left press, after the manager has pressed the button under it
    void (*release)();       // the left release, before the close box and the title bar
    void (*closing)();       // before the table under the window is put back
    void (*moved)(int dy);   // the window was dragged dy pixels down
};

// Creates the window at screen (x, y): bitmaps, window and close-box regions, the frame.
// Callers centre it with dialog_x(w), dialog_y(h). Returns false when a dialog is already open
// or its bitmaps cannot be made (nothing is changed then).
bool open_dialog_window(int x, int y, int w, int h, const DialogHandlers &handlers = {});
int dialog_x(int w);
int dialog_y(int h);
// The frame, title bar and close box into image.
void draw_dialog_frame(BITMAP *image, int w, int h);
// The title text twice, a pixel apart, for a bold look.
void draw_dialog_title(const char *title);
// Puts the finished dialog_image on the screen.
void show_dialog_window();
// Removes the open dialog and puts the table back.
void close_dialog_window();
// Close box, Esc, Cancel and NO: close, then Select Game may open at once only when no game
// is in progress; an unanswered confirmation forgets why it was asked.
void dismiss_dialog();
// One step of moving a window with the pointer (also used by the player window).
void drag_dialog_window(int &x, int &y, int w, int h, BITMAP *image, BITMAP *under);

// The dialog parts of the left press and the left release (dialog_window above 0).
void dialog_press();
void dialog_release();
// Hit test strictly inside region r at the pointer position of this pass.
bool pointer_inside(int r);
// Releases a pushed button (or a close box with style 15): its released look, pressed
// cleared; true when the pointer is still inside, i.e. its command should run.
bool release_control(int r, int released_style);

// Serves the pending requests of menu_request in their fixed order.
void run_dialog_requests();
bool dialog_window_pressed();   // the open dialog's window region is held (a title-bar drag)
void drag_open_dialog();        // drag_dialog_window on the open dialog
