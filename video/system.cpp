// SPDX-License-Identifier: MIT
// video/system.cpp -- library start-up, console messages, colours, work bitmaps, data.dat.
#include "video/system.h"

#include "video/quiet_timer.h"

#include "video/config.h"
#include "video/datafile_check.h"
#include "video/desktop_window.h"
#include "video/display.h"
#include "platform/dos_fs.h"
#include "platform/heap.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <jpgalleg.h>

int col_mask, col_black, col_blue, col_white, col_face, col_shadow, col_light, col_title,
    col_felt, col_bright_green;
int color_class = 0;

BITMAP *pointer_sprite = nullptr;
BITMAP *pointer_under = nullptr;
BITMAP *scratch_a = nullptr;
BITMAP *scratch_b = nullptr;
BITMAP *back_buffer = nullptr;
BITMAP *table_image = nullptr;
BITMAP *card_bitmap = nullptr;
BITMAP *reveal_bitmap = nullptr;
BITMAP *clock_bitmap = nullptr;

DATAFILE *datafile = nullptr;

namespace {

// What the loaded datafile takes in memory: the file keeps three bytes a pixel and the loader
// makes four-byte bitmaps, plus room for bitmap headers, row tables and object names.
size_t datafile_memory(long file_bytes)
{
    return file_bytes > 0 ? static_cast<size_t>(file_bytes) / 3 * 4 + (128 << 10) : 0;
}

// The sound library writes a line to stderr for every step of its probe that fails: eight on a
// machine without a sound card, none of them a player's business. They are kept back, and the
// first one is said in a line of ours when sound cannot be had.
char sound_library_error[160] = "";
int sound_library_errors = 0;

void keep_sound_library_error(const char *, int, const char *, int, const char *fmt, ...)
{
    if (sound_library_errors++ > 0 || !fmt)
        return;
    va_list args;
    va_start(args, fmt);
    vsnprintf(sound_library_error, sizeof sound_library_error, fmt, args);
    va_end(args);
}

// The silent driver plays nothing, so a player that believed in it would sit mute forever.
int install_sound_for_real(int digi, int midi, const char *cfg)
{
    sound_library_errors = 0;
    sound_library_error[0] = '\0';
    snd_lib_error_set_handler(keep_sound_library_error);
    int result = 0;
    if (install_sound(digi, midi, cfg) != 0) {
        result = -1;
    } else if (!digi_driver || digi_driver->id == DIGI_NONE) {
        remove_sound();
        result = -1;
    }
    if (result != 0 && sound_library_errors > 0)
        printf("No sound card: the sound library says \"%s\"\n", sound_library_error);
    return result;
}

int install_keyboard_real() { return install_keyboard(); }
int install_timer_real() { return install_timer(); }
int install_mouse_real() { return install_mouse(); }
int set_gfx_mode_real(int card, int w, int h, int vw, int vh)
{
    // An 8-bit mode sets its palette at the next retrace: the timer must be ticking to count it.
    quiet_timer_hold(true);
    const int result = set_gfx_mode(card, w, h, vw, vh);
    quiet_timer_hold(false);
    return result;
}

// The depths the library has modes for; any other depth fails without asking the driver.
bool is_mode_depth(int depth)
{
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Asks for a bitmap's pixel pages in one call instead of one fault a page.
void populate(BITMAP *b)
{
    populate_pages(b->line[0], static_cast<size_t>(b->line[b->h - 1] - b->line[0]) +
                                   static_cast<size_t>(b->w * ((bitmap_color_depth(b) + 7) / 8)));
}

bool make(BITMAP *&slot, int w, int h, bool cleared = true)
{
    slot = create_bitmap(w, h);
    if (slot && cleared)
        clear_to_color(slot, 0);
    return slot != nullptr;
}

// The drivers that make a window on the desktop; the others fill the screen themselves.
bool windowed_card(int card) { return card == GFX_AUTODETECT_WINDOWED || card == GFX_XWINDOWS; }

// Sets the mode for a canvas of cw x ch. A window opens at the size the player last gave it,
// or as the scale setting asks, with a screen bitmap large enough for the canvas to fill the
// whole screen, so that no later size of the window changes the mode. A larger mode the
// system refuses is asked again at the canvas's own size.
int set_canvas_mode(int card, int cw, int ch)
{
    Size window{cw, ch}, most{cw, ch};
    bool maximise = false;
    if (windowed_card(card)) {
        int sw = 0, sh = 0;
        if (get_desktop_resolution(&sw, &sh) != 0)
            sw = sh = 0;
        const Size usable = usable_screen_area();
        const StartSize start = window_start_size(scale, {window_w, window_h}, usable, cw, ch);
        window = start.window;
        if (start.lowered)
            printf("config.txt: [tresselin] scale = %g does not fit the screen's usable %dx%d; "
                   "the window opens at %dx%d\n",
                   scale, usable.w, usable.h, window.w, window.h);
        const Size whole = fit_canvas({std::max(sw, window.w), std::max(sh, window.h)}, cw, ch);
        most = {std::max(whole.w, window.w), std::max(whole.h, window.h)};
        maximise = window_maximised == 1;
    }
    name_desktop_window();
    set_display(cw, ch, cw, ch);
    if (window != Size{cw, ch} || most != Size{cw, ch}) {
        if (system_services.set_gfx_mode(card, window.w, window.h, most.w, most.h) == 0) {
            dress_desktop_window(most, window, maximise);
            return 0;
        }
    }
    if (system_services.set_gfx_mode(card, cw, ch, 0, 0) != 0)
        return -1;
    set_display(cw, ch, cw, ch);
    dress_desktop_window({cw, ch}, {cw, ch}, false);
    return 0;
}

} // namespace

SystemServices real_system_services()
{
    return {install_keyboard_real, install_timer_real, install_sound_for_real, set_gfx_mode_real,
            install_mouse_real};
}

SystemServices system_services = real_system_services();

int screen_w()
{
    if (canvas_w > 0)
        return canvas_w;
    if (gfx_driver)
        return SCREEN_W;
    return screen ? screen->w : 0;
}

int screen_h()
{
    if (canvas_h > 0)
        return canvas_h;
    if (gfx_driver)
        return SCREEN_H;
    return screen ? screen->h : 0;
}

int init_system()
{
    int result = 1;
    jpgalleg_init();
    // The window system's keyboard reads the compose table of the locale: a UTF-8 locale's
    // is thousands of sequences, 15 ms of every start for nothing, as the game takes digits,
    // function keys and shortcuts only. The plain locale's table is a tenth of that.
    setenv("LC_ALL", "C", 1);
    system_services.install_keyboard();
    system_services.install_timer();
    srand((unsigned)time(nullptr));

    if (mplayer == 1) {
        if (system_services.install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0) {
            printf("SOUND INITIALIZED SUCCESSFULLY \n");
        } else {
            printf("ERROR INITIALIZING SOUND \n");
            printf("Damn! you cannot use mp3 player. Hidding mp3 player. \n");
            mplayer = 0;
        }
    }

    if (custom_driver == 1) {
        set_color_depth(color);
        if (set_canvas_mode(custom_driver_name, custom_w, custom_h) == 0) {
            printf("%d %s", color, "BIT GRAPHICS INITIALIZED SUCCESSFULLY\n");
            if (color <= 8) {
                color_class = 1;
                background = 0;
            } else {
                color_class = 2;
            }
        } else {
            printf("%s", "GRAPHICS INITIALIZATION UNSUCCESSFULL, TRY DIFFERENT GRAPHICS DRIVER, "
                         "COLOR DEPTH, SCREEN WIDTH AND HEIGHT\n");
            result = 0;
        }
    } else {
        // Any value other than 1 takes the automatic search: start-up must never go on
        // without a graphics mode.
        int depth = color;
        // A corrupt huge depth would take billions of steps of 8 to come down: start at the
        // first step that can name a real depth (32 or less); the depths tried stay the same.
        if (depth > 39)
            depth -= (depth - 32) / 8 * 8;
        bool found = false;
        while (depth > 7) {
            if (is_mode_depth(depth)) {
                set_color_depth(depth);
                if (set_canvas_mode(GFX_AUTODETECT_FULLSCREEN, 800, 600) == 0) {
                    found = true;
                    break;
                }
            }
            depth -= 8;
        }
        if (found && depth > 8) {
            if (depth == color)
                printf("%d %s", depth, "BIT GRAPHICS INITIALIZED SUCCESSFULLY\n");
            else
                printf("%s %d %s %d %s", "SORRY!", color, "BIT COLOR NOT AVAILABLE, ", depth,
                       "BIT COLOR INITIALIZED SUCCESSFULLY\n");
            color_class = 2;
        } else if (found) {
            if (depth == color)
                printf("%d %s", depth,
                       "BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND SELECTION IS ONLY "
                       "AVAILABLE AT HIGHER COLOR RESOLUTION. \n");
            else
                printf("%s %d %s %d %s", "SORRY!", color, "BIT COLOR NOT AVAILABLE, ", depth,
                       "BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND SELECTION IS ONLY "
                       "AVAILABLE AT HIGHER COLOR RESOLUTION.\n");
            background = 0;
            color_class = 1;
        } else {
            // The console lines are kept letter for letter, "N0" and all: players' scripts match them.
            printf("%s", "N0 SUPPORTED GRAPHICS MODE FOUND. QUITTING\n");
            result = 0;
        }
    }

    if (result == 0) {
        // The mouse driver of the window system needs the window: without a mode it would be
        // called into a driver that never started, and the program would die before its
        // message reached a piped console.
        fflush(stdout);
        return 0;
    }
    if (system_services.install_mouse() < 0) {
        printf("NO MOUSE DETECTED BUT YOU NEED ONE. QUITTING.");
        result = 0;
    } else {
        printf("MOUSE DETECTED \n");
    }
    fflush(stdout);
    return result;
}

bool create_work_bitmaps()
{
    // Windows make their bitmaps at every opening and free them at closing. Left to its
    // defaults the C library hands blocks of this size straight back to the system, and the
    // next window pays a page fault for every page of its fresh memory (several milliseconds
    // for a 600 x 500 window); kept in the heap, the next window reuses them warm.
    keep_big_blocks_in_heap();
    // The four screen-sized ones are not cleared: the first composition paints the back buffer
    // and the table whole, and the scratch bitmaps are drawn before they are read. Clearing
    // them would touch 7.5 MB (1,900 fresh pages) for nothing, a third of the start-up's CPU.
    if (!make(pointer_sprite, 14, 27) || !make(pointer_under, 14, 27) ||
        !make(scratch_a, 800, 600, false) || !make(scratch_b, 800, 600, false) ||
        !make(back_buffer, 800, 600, false) || !make(table_image, 800, 600, false))
        return false;
    populate(back_buffer);
    populate(table_image);
    return make(card_bitmap, 71, 96) && make(reveal_bitmap, 71, 96) &&
           make(clock_bitmap, 150, 18);
}

void destroy_work_bitmaps()
{
    BITMAP **all[] = {&pointer_sprite, &pointer_under, &scratch_a,     &scratch_b,   &back_buffer,
                      &table_image,    &card_bitmap,   &reveal_bitmap, &clock_bitmap};
    for (BITMAP **b : all) {
        if (*b)
            destroy_bitmap(*b);
        *b = nullptr;
    }
}

bool load_resources()
{
    char path[PATH_SIZE];
    if (!path_beside_executable(path, sizeof path, "data.dat"))
        return false;
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    // Held open as checked: a FIFO put in its place would hold the start for ever, and a file
    // swapped in after the check would reach the loader unchecked.
    const RegularFileName file(path);
    if (!file.ok()) {
        if (not_a_regular_file(file.error()))
            say_not_regular("data.dat");
        return false;
    }
    if (!datafile_whole(file.name()))
        return false;   // the library's loader would crash on a cut file
    // Some eighty small blocks: their pages come in with one call rather than a fault each.
    prefault_heap(datafile_memory(static_cast<long>(file.size())));
    datafile = load_datafile(file.name());
    if (!datafile)
        return false;
    // A datafile with fewer objects than we index would be read past its end later.
    int count = 0;
    while (datafile[count].type != DAT_END)
        count++;
    bool ok = count >= DATAFILE_OBJECTS;
    for (int i = 0; ok && i < DATAFILE_OBJECTS; i++) {
        const bool font_slot = (i == DIALOG_FONT || i == LIST_FONT);
        ok = datafile[i].type == (font_slot ? DAT_FONT : DAT_BITMAP);
    }
    if (!ok) {
        unload_datafile(datafile);
        datafile = nullptr;
        return false;
    }
    BITMAP *icons[WINDOW_ICON_PICTURES];
    for (int i = 0; i < WINDOW_ICON_PICTURES; i++)
        icons[i] = data_bitmap(WINDOW_ICON_PICTURE + i);
    show_window_icon(icons, WINDOW_ICON_PICTURES);
    return true;
}

void unload_resources()
{
    if (datafile)
        unload_datafile(datafile);
    datafile = nullptr;
}

BITMAP *data_bitmap(int index)
{
    return (BITMAP *)datafile[index].dat;
}

FONT *dialog_font()
{
    return (FONT *)datafile[DIALOG_FONT].dat;
}

FONT *list_font()
{
    return (FONT *)datafile[LIST_FONT].dat;
}

namespace {

// Copies the top-left 32x32 of pic through scratch_b, turning pixels equal to key into
// replacement, and back into the picture.
void rekey_corner(BITMAP *pic, int key, int replacement)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const int p = getpixel(pic, x, y);
            putpixel(scratch_b, 500 + x, 300 + y, p == key ? replacement : p);
        }
    blit(scratch_b, pic, 500, 300, 0, 0, 32, 32);
}

} // namespace

void init_ui_colors()
{
    const bool deep = color_class != 1;
    col_mask = deep ? makecol(255, 0, 255) : 0;
    col_black = makecol(0, 0, 0);
    col_blue = makecol(0, 0, 255);
    col_white = makecol(255, 255, 255);
    col_face = deep ? makecol(230, 230, 230) : makecol(202, 202, 202);
    col_shadow = makecol(127, 127, 127);
    col_light = makecol(223, 223, 223);
    col_title = makecol(0, 0, 127);
    col_felt = makecol(0, 120, 0);
    col_bright_green = makecol(0, 255, 0);

    if (color_class == 2) {
        const int key = getpixel(data_bitmap(FACE_LEFT_PICTURE), 0, 0);
        rekey_corner(data_bitmap(FACE_LEFT_PICTURE), key, col_mask);
        rekey_corner(data_bitmap(FACE_RIGHT_PICTURE), key, col_mask);
        BITMAP *win = data_bitmap(WIN_PICTURE);
        rekey_corner(win, getpixel(win, 0, 0), col_felt);
    }
}

void cut_card_corners(BITMAP *bmp, int placement)
{
    const int ox = placement == 1 ? 729 : 0;
    const int oy = placement == 1 ? 504 : 0;
    static const int pts[12][2] = {{0, 0},   {1, 0},   {0, 1},   {0, 95},  {1, 95},  {0, 94},
                                   {70, 95}, {69, 95}, {70, 94}, {70, 0},  {69, 0},  {70, 1}};
    for (const auto &p : pts)
        putpixel(bmp, ox + p[0], oy + p[1], col_mask);
}
