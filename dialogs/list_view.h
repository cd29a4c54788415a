// SPDX-License-Identifier: MIT
// dialogs/list_view.h -- the two scrolling lists of the file browser: folders on the left,
// files on the right, each a window of rows onto a fixed table with a vertical scroll bar (two
// arrows, a dotted track, a proportional thumb). Everything is drawn into dialog_image and
// copied to the screen one rectangle at a time: the rows, and the scroll column when it moved.
//
// The browser fills the tables and sets the row counts; the rest belongs to this module.
#pragma once
#include <cstdint>

constexpr int MAX_FOLDER_ENTRIES = 200;
constexpr int MAX_FILE_ENTRIES = 400;
constexpr int LIST_NAME_SIZE = 80;   // 79 bytes and the terminator; longer names are cut
constexpr int LIST_ROW_CHARS = 34;   // what a row shows of a name

// Rows: 16 pixels apart, but their regions are 17 high, so neighbours share one line (which,
// the hit test being strict, belongs to neither).
constexpr int LIST_ROW_STEP = 16;
constexpr int LIST_ROW_H = 17;
constexpr int LIST_ROW_W = 250;
constexpr int LIST_ROWS_Y = 77;     // window y of the first row of both lists
constexpr int FOLDER_ROWS_X = 10;   // window x of the folder rows
constexpr int FILE_ROWS_X = 304;    // ... and of the file rows

// draw_folder_rows / draw_file_rows modes.
constexpr int PAINT_ROWS_AND_BAR = 1;   // the rows and the scroll bar
constexpr int PAINT_ROWS_ONLY = 2;

struct FolderEntry {
    char name[LIST_NAME_SIZE];
    int32_t selected;   // highlighted
};
struct FileEntry {
    char name[LIST_NAME_SIZE];
    int32_t size;   // bytes, as listed
    int32_t selected;
};

extern FolderEntry folder_list[MAX_FOLDER_ENTRIES];
extern int folder_count;
extern FileEntry file_list[MAX_FILE_ENTRIES];
extern int file_count;

extern int folder_top, file_top;       // entry shown in the first row
extern int folder_rows, file_rows;     // visible rows, set by the browser from its layout
extern int folder_row0, file_row0;     // region index of the first row; rows are consecutive
extern int folder_thumb, file_thumb;   // region index of the thumb; -1 while no list box exists
// Screen y of each track's ends; they move with the window when it is dragged.
extern int folder_track_top, folder_track_bottom;
extern int file_track_top, file_track_bottom;

// A list box at window (x, y), w x h, in dialog_image, with its arrows and thumb; the box
// whose scroll column starts left of window x 401 becomes the folder list.
void make_list_box(int x, int y, int w, int h);
// Appends folder_rows folder rows, then file_rows file rows.
void make_list_rows();
// Both thumbs' heights from the counts; a list that fits hides its thumb (0 x 0).
void size_thumbs();
// Paints the visible rows from entry `top` (and the scroll bar in PAINT_ROWS_AND_BAR) and puts them
// on the screen; the list's top becomes `top`.
void draw_folder_rows(int top, int mode);
void draw_file_rows(int top, int mode);
// The window moved by dy: the tracks go with it.
void move_list_tracks(int dy);

// Presses and releases, for regions under the pointer or pressed before.
// An arrow: its pressed look, then one row of scrolling (no repeat while held).
void press_scroll_arrow(int r);
// A thumb: held from now on; drag_thumbs moves it.
void press_thumb(int r);
// Any pressed arrow or thumb gets its raised look back, wherever the pointer is.
void release_scroll_part(int r);
bool thumb_held();
// Each pass the left button is held on a thumb: the thumb follows the pointer's vertical
// movement, clamped to the track, and the rows follow the thumb.
void drag_thumbs();

// The entry shown by row region r, or -1 when r is no row or its row is past the list's end.
int folder_row_entry(int r);
int file_row_entry(int r);
// Puts a highlight on or takes it off an entry: its flag, and its row when visible.
void set_folder_highlight(int e, bool on);
void set_file_highlight(int e, bool on);
// What a row shows of name: its first LIST_ROW_CHARS characters as the list font draws them
// (shown_text, gui/text_fit.h), before the cut to the row's width.
void row_text(const char *name, char *out, int size);
