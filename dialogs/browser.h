// dialogs/browser.h -- the file browser for MP3s and background pictures.
#pragma once
#include "gui/modal.h"
#include "platform/dos_fs.h"

extern char music_dir[PATH_SIZE];    // folder each mode starts in, remembered while running
extern char picture_dir[PATH_SIZE];

void open_browser();
bool browser_thumb_pressed();        // a list thumb is being dragged
void drag_thumbs();
