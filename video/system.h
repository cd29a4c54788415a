// SPDX-License-Identifier: MIT
// video/system.h -- the library start-up with its console messages, the colour set, the work
// bitmaps and the resource datafile. All of these are made once at start-up and live until exit.
#pragma once
#include <allegro.h>

// Colour set, computed with makecol once the graphics mode is known (init_ui_colors).
extern int col_mask;   // transparent colour of sprites and cut-outs
extern int col_black;
extern int col_blue;
extern int col_white;
extern int col_face;           // buttons, bars and menus
extern int col_shadow;         // inner shadow of bevels
extern int col_light;          // inner light of bevels
extern int col_title;          // 8-bit title bar, highlighted menu item
extern int col_felt;           // the table
extern int col_bright_green;   // light edge of cell outlines
extern int color_class;        // 1 in an 8-bit mode, 2 in deeper modes
// Colour value 0, the ink of texts and outlines: black on the screen at every depth, and never
// the mask colour, so it is drawn even where sprites are masked.
constexpr int ZERO = 0;

// Work bitmaps (sizes fixed, whatever the screen size).
extern BITMAP *pointer_sprite;   // 14x27, the pointer picture in use
extern BITMAP *pointer_under;    // 14x27, back_buffer pixels under the drawn pointer
extern BITMAP *scratch_a;        // 800x600 work area of the frame renderer and the menus
extern BITMAP *scratch_b;        // 800x600 saved screen areas (close box, tip, dialogs)
extern BITMAP *back_buffer;      // 800x600 the composed screen
extern BITMAP *table_image;      // 800x600 the bare table with the cell row, no cards
extern BITMAP *card_bitmap;      // 71x96 redraws a card when its selection ends
extern BITMAP *reveal_bitmap;    // 71x96 rebuilds a cascade after a right-button view
extern BITMAP *clock_bitmap;     // 150x18 the clock text and its date tip

// The resource datafile and its objects by index.
extern DATAFILE *datafile;
constexpr int CARD_BACK = 52;
constexpr int FACE_LEFT_PICTURE = 70;
constexpr int FACE_RIGHT_PICTURE = 71;
constexpr int WIN_PICTURE = 72;
constexpr int WATERMARK_PICTURE = 73;
constexpr int ABOUT_PICTURE = 74;
constexpr int ARROW_PICTURE = 75;
constexpr int COLUMN_TARGET_PICTURE = 76;
constexpr int CELL_TARGET_PICTURE = 77;
constexpr int DIALOG_FONT = 78;
constexpr int LIST_FONT = 79;
constexpr int AUTHOR_PICTURE = 80;
// The emblem at each of the window icon's sizes (WINDOW_ICON_SIZES, video/desktop_window.h).
constexpr int WINDOW_ICON_PICTURE = 81;
constexpr int WINDOW_ICON_PICTURES = 4;
constexpr int DATAFILE_OBJECTS = 85;

BITMAP *data_bitmap(int index);
FONT *dialog_font();
FONT *list_font();

// The library calls that start drivers. Tests substitute them: the X server accepts every
// depth, so the depth-search fallbacks and their messages can only be reached through here.
struct SystemServices {
    int (*install_keyboard)();
    int (*install_timer)();
    int (*install_sound)(int digi, int midi, const char *cfg);
    int (*set_gfx_mode)(int card, int w, int h, int vw, int vh);
    int (*install_mouse)();
};
extern SystemServices system_services;
SystemServices real_system_services();

// Starts the library modules and the graphics mode with their console messages.
// 1: go on; 0: the program must stop. May clear mplayer and background; sets color_class.
int init_system();
// Creates the work bitmaps in their documented order; false if any could not be made.
bool create_work_bitmaps();
void destroy_work_bitmaps();
// Loads data.dat from beside the executable; false when it cannot be used.
bool load_resources();
void unload_resources();
// Colour set and col_mask; prepares pictures 70-72. The pointer's pictures come from them
// next (init_pointer, pointer.h), which every start runs after this.
void init_ui_colors();
// Paints three mask pixels at each corner of a card area: placement 0 at (0,0),
// placement 1 at (729,504).
void cut_card_corners(BITMAP *bmp, int placement);
// Screen size, 0 when no graphics driver is set (headless).
int screen_w();
int screen_h();
