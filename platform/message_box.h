// SPDX-License-Identifier: MIT
// platform/message_box.h -- a message window with an OK button, shown by the desktop's own
// xmessage as the library's message call shows one, but bound to this process: the library's
// call waits for the window through every signal, so a run told to end (a logout) would stay
// until someone pressed OK, and a window left behind by a run that ended would outlive it.
#pragma once

// Shows text and returns when the window is closed, or at once when there is no xmessage (the
// caller has said the text on the console already). The window closes by itself when this
// process ends, however it ends.
void show_message_box(const char *text);
