// SPDX-License-Identifier: MIT
// gui/close_box.h -- the title bar's close box.
#pragma once

// The press part: with the bars on, no window or menu open and the mouse strictly inside, it
// shows pushed in until the release.
void screen_close_press();
// The release part: released on the close box, its border included, no game ends the program
// and a game in progress asks first, as Exit does.
void screen_close_release();
// The close box's command: no game ends the program, a game in progress asks first.
void close_command();
// The desktop's close button (its close key too): the close box's command, served by the loop.
// A game in progress is not asked about while a window is open; an open menu closes first.
void desktop_close();
