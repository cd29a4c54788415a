// SPDX-License-Identifier: MIT
// dialogs/browser.h -- the file browser: MP3 files for the music player, a JPEG picture for the
// table. A 600 x 500 dialog window with a button per drive, Up and the current folder, the
// folder and file lists (dialogs/list_view.h) and the commands of its mode. While it is open
// the process's current folder is the one shown; whichever way it closes, the current folder
// is the start folder again, which config.txt, the statistics and bg/ hang on.
#pragma once
#include "gui/modal.h"
#include "platform/dos_fs.h"

constexpr int BROWSER_W = 600, BROWSER_H = 500;

// Command button ids.
constexpr int SELECT_CWD_ID = 41;
constexpr int SELECT_FOLDER_ID = 42;
constexpr int SELECT_FILES_ID = 43;        // music mode
constexpr int SELECT_BACKGROUND_ID = 43;   // picture mode

extern char music_dir[PATH_SIZE];   // folder each mode starts in, remembered while running
extern char picture_dir[PATH_SIZE];
extern char browser_cwd[PATH_SIZE];   // the folder shown after "CWD:"
extern int folder_selected;           // folder entry last highlighted, -1 none
extern int file_selected;             // file entry last highlighted (the chosen picture), -1 none
extern int cwd_button;                // region index of the Up button

// Where "Select CWD", "Select folder" and "Select file[s]" send each MP3 in music mode: the
// player sets it before it asks for the browser. Returns false when the song was not taken
// (full playlist, unplayable file); the browser goes on with the next one.
extern bool (*browser_add_song)(const char *folder, const char *name);

// Run by the main loop when browser_request is 1.
void open_browser();
// Fills both lists from the current folder: sub-folders, then the files of the mode's mask,
// in the order the system lists them; hidden entries stay out, and what does not fit the
// tables (200 folders, 400 files) is left out.
void scan_folder();
// The entry names as they really are on the disk (the tables keep 79 bytes for the rows).
const char *folder_entry_name(int e);
const char *file_entry_name(int e);

// The browser's parts of the dialog press and release, while browser_open is 1.
void browser_press();
void browser_release();
// Run by close_dialog_window before anything else: the folder shown is remembered for the
// mode and the start folder becomes current again.
void browser_closing();

bool browser_thumb_pressed();   // a list thumb is being dragged
