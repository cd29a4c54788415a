// SPDX-License-Identifier: MIT
// dialogs/options.cpp -- the Options dialog.
#include "dialogs/options.h"

#include "dialogs/dialog.h"
#include "dialogs/select_game.h"
#include "gui/frame.h"
#include "gui/menu_model.h"
#include "gui/regions.h"
#include "video/config.h"
#include "video/keys.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <allegro.h>
#include <cstdio>
#include <initializer_list>

int background_at_open = 0;

namespace {

constexpr int WIN_W = 228, WIN_H = 155;

// The rows and the speed field, window coordinates. Each row is a hot area; its box is the
// radio button or check box it sets. Indices are counted from dialog_window.
struct Row {
    int offset;         // region index after the window
    int x, y, w, h;     // hot area
    int box_x, box_y;   // top-left of the 12 x 12 box
};
constexpr int BOX = 12;
//                      offset  hot area            box
constexpr Row MS_ROW = {2, 8, 32, 205, 24, 15, 38};
constexpr Row ALRAND_ROW = {3, 8, 58, 120, 24, 15, 64};
constexpr Row ANIMATION_ROW = {4, 8, 94, 205, 18, 15, 96};
constexpr Row SPEED_FIELD = {5, 152, 75, 45, 18, 0, 0};
constexpr Row BACKGROUND_ROW = {6, 8, 112, 205, 18, 15, 116};

constexpr int SPEED_X = 155, SPEED_Y = 77;   // the number
constexpr int CARET_X = 155, CARET_TOP = 78, CARET_BOTTOM = 90;
constexpr int DIGIT_STEP = 8;   // the caret moves this far per digit
constexpr int MAX_SPEED = ANIMATION_SPEED_MAX;
constexpr int EMPTIED_SPEED = ANIMATION_SPEED_FALLBACK;   // what an emptied field stores

int background_row = 0;   // the open window has a live background row (high-colour modes)

bool options_open()
{
    return dialog_kind == DIALOG_OPTIONS && dialog_window > 0 && dialog_window < region_count &&
           dialog_image;
}

// Written at once so the file on disk holds the choice even if the program is killed later.
void store(const char *section, const char *key, int value)
{
    set_config_int(section, key, value);
    save_config();
}

int win_x() { return regions[dialog_window].x; }
int win_y() { return regions[dialog_window].y; }

// A box look drawn straight on the screen copy: the press and release looks. The window image
// keeps its own look, which the caller updates separately when the state really changed.
void show_box(const Row &row, int style)
{
    const int x = win_x() + row.box_x, y = win_y() + row.box_y;
    draw_frame(back_buffer, x, y, x + BOX, y + BOX, style, FRAME_ONTO);
    show_area(x, y, BOX + 1, BOX + 1);
}

// The same look kept in the window image, for a later drag.
void keep_box(const Row &row, int style)
{
    draw_frame(dialog_image, row.box_x, row.box_y, row.box_x + BOX, row.box_y + BOX, style,
               FRAME_COPY);
}

void set_box(const Row &row, int style)
{
    show_box(row, style);
    keep_box(row, style);
}

Region &region_of(const Row &row) { return regions[dialog_window + row.offset]; }

void add_hot_area(const Row &row)
{
    const Region r = make_interface_region(REGION_WINDOW, HOT_AREA_ID, win_x() + row.x,
                                           win_y() + row.y, row.w, row.h, 1);
    const int index = add_region(r);
    if (index >= 0)
        add_hover_entry(index);
}

int digits_of(int speed)
{
    // An emptied field (0) shows nothing and keeps the caret at its first place.
    if (speed == 0)
        return 0;
    char text[16];
    const int n = snprintf(text, sizeof text, "%d", speed);
    return n > 0 && n < (int)sizeof text ? n : 0;
}

void draw_caret(int colour)
{
    const int x = CARET_X + DIGIT_STEP * field_digits;
    vline(dialog_image, x, CARET_TOP, CARET_BOTTOM, colour);
}

void print_speed()
{
    textprintf_ex(dialog_image, dialog_font(), SPEED_X, SPEED_Y, ZERO, -1, "%d", animation_speed);
}

void show_speed_field()
{
    const Row &f = SPEED_FIELD;
    put_with_pointer(dialog_image, f.x, f.y, win_x() + f.x, win_y() + f.y, f.w + 1, f.h + 1);
}

void draw_step_line()
{
    // Engraved: a shadow line with a white one a pixel right and down.
    BITMAP *im = dialog_image;
    line(im, 5, 85, 130, 85, col_shadow);
    line(im, 130, 84, 130, 56, col_shadow);
    line(im, 130, 55, 221, 55, col_shadow);
    line(im, 6, 86, 131, 86, col_white);
    line(im, 131, 85, 131, 55, col_white);
    line(im, 131, 56, 222, 56, col_white);
}

void draw_background_row()
{
    BITMAP *im = dialog_image;
    FONT *f = dialog_font();
    const Row &b = BACKGROUND_ROW;
    draw_frame(im, b.box_x, b.box_y, b.box_x + BOX, b.box_y + BOX,
               background == 0 ? FRAME_CHECK_ON : FRAME_CHECK_OFF, FRAME_COPY);
    if (color_class == 2) {
        add_hot_area(b);
        background_at_open = background;
        background_row = 1;
        textout_ex(im, f, "No background*", 37, 114, ZERO, -1);
    } else {
        // No picture can be shown in 256 colours: the row is there, greyed, and takes nothing.
        background_row = 0;
        textout_ex(im, f, "No background*", 37, 114, col_shadow, -1);
        textout_ex(im, f, "No background*", 38, 115, col_white, -1);
    }
    textout_ex(im, f, "*", 13, 136, ZERO, -1);
    textout_ex(im, f, "start new game to see effect", 27, 133, ZERO, -1);
}

// A row pressed this pass: held while the button is down, released in options_release.
bool take_press(const Row &row)
{
    const int r = dialog_window + row.offset;
    if (!pointer_inside(r))
        return false;
    regions[r].pressed = 1;
    return true;
}

// Clears a held row; true when it was held, with `inside` telling where it was let go.
bool take_release(const Row &row, bool &inside)
{
    Region &r = region_of(row);
    if (r.pressed != 1)
        return false;
    r.pressed = 0;
    inside = pointer_inside(dialog_window + row.offset);
    return true;
}

void choose_generator(int ms)
{
    set_box(ms ? ALRAND_ROW : MS_ROW, FRAME_RADIO_OFF);
    set_box(ms ? MS_ROW : ALRAND_ROW, FRAME_RADIO_ON);
    ms_deal = ms ? 1 : 0;
    alrand_deal = ms ? 0 : 1;
    // One save for the pair: a run killed between two saves would leave both chosen, or none.
    set_config_int("settings", "ms_deal", ms_deal);
    store("settings", "alrand_deal", alrand_deal);
}

}   // namespace

void open_options()
{
    // press, release, closing, moved
    static constexpr DialogHandlers handlers = {options_press, options_release, options_closing,
                                                nullptr};
    if (!open_dialog_window(dialog_x(WIN_W), dialog_y(WIN_H), WIN_W, WIN_H, handlers))
        return;
    BITMAP *im = dialog_image;
    FONT *f = dialog_font();
    draw_step_line();
    textout_ex(im, f, "speed(1-200):", 135, 57, col_white, -1);
    const Row &s = SPEED_FIELD;
    draw_frame(im, s.x, s.y, s.x + s.w, s.y + s.h, FRAME_CHECK_OFF, FRAME_COPY);
    field_digits = digits_of(animation_speed);
    if (animation_speed != 0)
        print_speed();
    draw_caret(ZERO);
    draw_dialog_title("Options");
    keep_box(ANIMATION_ROW, animation == 1 ? FRAME_CHECK_ON : FRAME_CHECK_OFF);
    // A hand-edited file may set both generators (Alrand deals then, and shows so) or neither
    // (MS deals then; both buttons show empty rather than leave a hole in the window).
    keep_box(MS_ROW, FRAME_RADIO_OFF);
    keep_box(ALRAND_ROW, FRAME_RADIO_OFF);
    if (ms_deal == 1) {
        keep_box(MS_ROW, FRAME_RADIO_ON);
        keep_box(ALRAND_ROW, FRAME_RADIO_OFF);
    }
    if (alrand_deal == 1) {
        keep_box(MS_ROW, FRAME_RADIO_OFF);
        keep_box(ALRAND_ROW, FRAME_RADIO_ON);
    }
    textout_ex(im, f, "MS Freecell Deals", 37, 36, ZERO, -1);
    textout_ex(im, f, "Alrand Deals", 37, 62, ZERO, -1);
    textout_ex(im, f, "Animation(card movement)", 37, 94, ZERO, -1);
    dialog_kind = DIALOG_OPTIONS;
    for (const Row *row : {&MS_ROW, &ALRAND_ROW, &ANIMATION_ROW, &SPEED_FIELD})
        add_hot_area(*row);
    draw_background_row();
    show_dialog_window();
}

void options_press()
{
    if (!options_open())
        return;
    // Each row on its own: the chosen generator's row ignores presses, so its radio button
    // never shows a pressed look.
    if (ms_deal == 0 && take_press(MS_ROW))
        show_box(MS_ROW, FRAME_RADIO_HELD);
    if (alrand_deal == 0 && take_press(ALRAND_ROW))
        show_box(ALRAND_ROW, FRAME_RADIO_HELD);
    if (take_press(ANIMATION_ROW))
        show_box(ANIMATION_ROW, animation == 1 ? FRAME_CHECK_ON_HELD : FRAME_CHECK_OFF_HELD);
    if (background_row == 1 && take_press(BACKGROUND_ROW))
        show_box(BACKGROUND_ROW, background == 0 ? FRAME_CHECK_ON_HELD : FRAME_CHECK_OFF_HELD);
}

void options_release()
{
    if (!options_open())
        return;
    bool inside = false;
    if (background_row == 1 && take_release(BACKGROUND_ROW, inside)) {
        if (inside)
            background = background == 0 ? 1 : 0;   // written when the window closes
        // The box shows "no background": ticked while the picture is off.
        (inside ? set_box : show_box)(BACKGROUND_ROW,
                                      background == 0 ? FRAME_CHECK_ON : FRAME_CHECK_OFF);
    }
    if (take_release(ANIMATION_ROW, inside)) {
        if (inside) {
            animation = animation == 1 ? 0 : 1;
            store("settings", "animation", animation);
        }
        (inside ? set_box : show_box)(ANIMATION_ROW,
                                      animation == 1 ? FRAME_CHECK_ON : FRAME_CHECK_OFF);
    }
    if (take_release(MS_ROW, inside)) {
        if (inside)
            choose_generator(1);
        else
            show_box(MS_ROW, FRAME_RADIO_OFF);
    }
    if (take_release(ALRAND_ROW, inside)) {
        if (inside)
            choose_generator(0);
        else
            show_box(ALRAND_ROW, FRAME_RADIO_OFF);
    }
}

void options_key(int key_code)
{
    if (!options_open())
        return;
    const int d = (key_code & 0xff) - '0';
    const long long longer = (long long)animation_speed * 10 + d;
    if (d >= 0 && d <= 9 && longer > 0 && longer <= MAX_SPEED) {
        // A leading 0 makes 0 and is refused; most shown speeds pass 200 with one more digit,
        // so a new speed is typed into an emptied field.
        draw_caret(col_white);
        animation_speed = (int)longer;
        print_speed();
        field_digits++;
        draw_caret(ZERO);
    } else if (key_code == K_BACKSPACE && animation_speed != 0) {
        const Row &f = SPEED_FIELD;
        rectfill(dialog_image, f.x + 2, f.y + 2, f.x + f.w - 2, f.y + f.h - 2, col_white);
        animation_speed /= 10;
        if (animation_speed != 0)
            print_speed();
        field_digits = digits_of(animation_speed);
        draw_caret(ZERO);
    }
    show_speed_field();
}

void options_closing()
{
    if (dialog_kind != DIALOG_OPTIONS)
        return;
    if (animation_speed == 0)
        animation_speed = EMPTIED_SPEED;
    // Every value this dialog writes is saved as it is written, so a speed the configuration
    // already holds is on disk already: closing without a change costs no file write.
    bool changed = false;
    const int missing = animation_speed ^ 1;   // differs from the speed whatever it is
    if (get_config_int("settings", "animation_speed", missing) != animation_speed) {
        set_config_int("settings", "animation_speed", animation_speed);
        changed = true;
    }
    if (background_row == 1 && background != background_at_open) {
        set_config_int("tresselin", "background", background);
        setup_menu_model();   // the menu bar shows it the next time it is drawn
        changed = true;
    }
    background_row = 0;
    if (changed)
        save_config();
}
