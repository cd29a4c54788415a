// gui/close_box.h -- the title bar's close box.
#pragma once

// The press part: with the bars on, no window or menu open and the mouse strictly inside, it
// shows pushed in until the release.
void screen_close_press();
// The release part: released on the close box, its border included, no game ends the program
// and a game in progress asks first, as Exit does.
void screen_close_release();
