// dialogs/dialog.h -- modal dialog windows and the dialog manager.
#pragma once

extern int window_open;       // a modal window is open: table, menus and function keys rest
extern int dialog_pending;    // the dialog manager runs this pass
extern int dialog_window;     // region index of the open dialog window, 0 none

void run_dialog_requests();
bool dialog_window_pressed();  // the open dialog's window region is held (a title-bar drag)
void drag_open_dialog();       // drag_dialog_window on the open dialog
