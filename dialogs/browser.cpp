// dialogs/browser.cpp -- the file browser (its window comes later; requests are dropped).
#include "dialogs/browser.h"

char music_dir[PATH_SIZE] = "";
char picture_dir[PATH_SIZE] = "";

void open_browser() { browser_request = 0; }
bool browser_thumb_pressed() { return false; }
void drag_thumbs() {}
