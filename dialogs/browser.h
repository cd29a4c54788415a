// dialogs/browser.h -- the file browser for MP3s and background pictures.
#pragma once
#include "platform/dos_fs.h"

extern int browser_request;          // the main loop opens the browser this pass
extern int browser_open;             // the browser window is open
extern int browser_mode;             // 1 music, 2 picture
extern char music_dir[PATH_SIZE];    // folder each mode starts in, remembered while running
extern char picture_dir[PATH_SIZE];

void open_browser();
bool browser_thumb_pressed();        // a list thumb is being dragged
void drag_thumbs();
