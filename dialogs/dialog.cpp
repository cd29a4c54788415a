// dialogs/dialog.cpp -- dialog windows and the dialog manager.
#include "dialogs/dialog.h"

int window_open = 0;
int dialog_pending = 0;
int dialog_window = 0;

void run_dialog_requests() { dialog_pending = 0; }
bool dialog_window_pressed() { return false; }
void drag_open_dialog() {}
