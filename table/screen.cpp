// SPDX-License-Identifier: MIT
// table/screen.cpp -- screen composition, the status bar clock and its date tip.
//
// compose_screen paints back_buffer from nothing and copies it to the screen once; the clock
// afterwards only ever touches its own two small rectangles. Whatever is put into back_buffer
// under the software pointer goes through put_with_pointer, so the pointer stays on top and
// pointer_under never keeps pixels that are no longer there.
#include "table/screen.h"

#include "game/board.h"
#include "gui/frame.h"
#include "gui/menu_model.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "platform/dos_fs.h"
#include "platform/regular_file.h"
#include "table/board_view.h"
#include "video/config.h"
#include "video/jpeg_check.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int clock_hour = 0, clock_minute = 0;
char clock_ampm[3] = {0, 0, 0};
int last_minute = 200;
int tip_state = 2;
int tip_save_due = 1;

namespace {

time_t system_now() { return time(nullptr); }

constexpr int TITLE_BAR_ROWS = 27;
constexpr int TIME_W = 55, TIME_H = 15;
constexpr int TIP_W = 150, TIP_H = 18;

// While composing, back_buffer holds no pointer: step by step it is painted from nothing and
// the pointer is drawn once at the end. The frame renderer's mode 0 would patch the old
// pointer_under into the fresh pixels and draw a pointer there, which the final step would then
// save as table: a ghost pointer left behind after the first move. Parking the pointer far off
// the bitmaps for the duration makes those patches clip away.
class PointerAside {
public:
    PointerAside() : x_(pointer_x), y_(pointer_y) { pointer_x = pointer_y = -10000; }
    ~PointerAside()
    {
        pointer_x = x_;
        pointer_y = y_;
    }
    PointerAside(const PointerAside &) = delete;
    PointerAside &operator=(const PointerAside &) = delete;

private:
    int x_, y_;
};

// The decoded background picture, kept between compositions: decoding the JPEG costs more
// than the rest of the screen together, and a new game composes the screen again with the same
// picture. A different name, folder, colour depth or a changed file decodes afresh.
struct PictureCache {
    BITMAP *pic = nullptr;
    char path[PATH_SIZE] = "";   // absolute path it came from
    int depth = 0;
    int w = 0, h = 0;            // the table it was cut for
    FileStamp stamp = {0, 0};
};
PictureCache cache;

void forget_picture()
{
    if (cache.pic)
        destroy_bitmap(cache.pic);
    cache = PictureCache();
}

bool kept_for(const char *path, const FileStamp &stamp)
{
    return cache.pic && cache.depth == get_color_depth() && cache.w == table_image->w &&
           cache.h == table_image->h && strcmp(cache.path, path) == 0 && cache.stamp == stamp;
}

// Keeps pic as the picture of the file at path as stamped; false (pic untouched) when the
// path does not fit.
bool keep(const char *path, const FileStamp &stamp, BITMAP *pic)
{
    if (strlen(path) >= sizeof cache.path)
        return false;
    forget_picture();
    cache.pic = pic;
    snprintf(cache.path, sizeof cache.path, "%s", path);
    cache.depth = get_color_depth();
    cache.w = table_image->w;
    cache.h = table_image->h;
    cache.stamp = stamp;
    return true;
}

// A FIFO or a device where the picture was is never opened to wait on; the player is told
// once a name, as the table is composed again at every deal.
void say_if_not_regular(const char *path)
{
    static char said_for[PATH_SIZE] = "";
    if (strcmp(said_for, path) == 0)
        return;
    const RegularFileName file(path);
    if (!not_a_regular_file(file.error()))
        return;
    snprintf(said_for, sizeof said_for, "%s", path);
    char shown[PATH_SIZE + 8];
    snprintf(shown, sizeof shown, "bg/%s", bg);
    say_not_regular(shown);
}

// Loads the picture at path, or reuses the copy already decoded.
BITMAP *picture_at(const char *path)
{
    FileStamp stamp;
    if (!file_stamp(path, stamp)) {
        forget_picture();
        say_if_not_regular(path);
        return nullptr;
    }
    if (kept_for(path, stamp))
        return cache.pic;
    forget_picture();
    BITMAP *pic = decode_table_picture(path);
    if (!pic)
        return nullptr;
    if (!keep(path, stamp, pic)) {
        destroy_bitmap(pic);
        return nullptr;
    }
    return pic;
}

// Tiles the picture named by bg over both bitmaps; false when there is nothing to tile.
bool tile_background_picture()
{
    // The picture lives in bg/ below the start folder, whatever folder is current.
    char base[PATH_SIZE], path[PATH_SIZE];
    if (start_dir[0])
        snprintf(base, sizeof base, "%s", start_dir);
    else if (!current_dir(base, sizeof base))
        return false;
    if (!join_path3(path, sizeof path, base, "bg", bg))
        return false;
    BITMAP *pic = picture_at(path);
    if (!pic)
        return false;
    // The picture may be kept at its file's depth: each tile is converted once, into the
    // table, and the back buffer takes the table whole.
    for (int y = 0; y < table_image->h; y += pic->h)
        for (int x = 0; x < table_image->w; x += pic->w)
            blit(pic, table_image, 0, 0, x, y, pic->w, pic->h);
    blit(table_image, back_buffer, 0, 0, 0, 0, table_image->w, table_image->h);
    return true;
}

void paint_table()
{
    // A picture that is missing or unreadable leaves the felt: the game goes on regardless.
    if (background == 1 && tile_background_picture())
        return;
    if (background != 1)
        forget_picture();
    clear_to_color(back_buffer, col_felt);
    clear_to_color(table_image, col_felt);
}

void draw_title_bar(int W)
{
    BITMAP *b = back_buffer;
    if (color_class == 2) {
        for (int i = 0; i < TITLE_BAR_ROWS; i++) {
            const int grey = 240 - 7 * i;
            line(b, 0, i, W, i, makecol(grey, grey, grey));
        }
    } else {
        // A palette cannot hold a smooth ramp, so the 8-bit bar is flat with a window icon.
        rectfill(b, 0, 0, W, 26, col_title);
        rectfill(b, 7, 7, 24, 22, col_face);
        line(b, 7, 22, 24, 22, col_black);
        line(b, 24, 7, 24, 22, col_black);
        line(b, 8, 21, 23, 21, col_shadow);
        line(b, 23, 8, 23, 21, col_shadow);
        line(b, 8, 8, 22, 8, col_white);
        line(b, 9, 12, 22, 12, col_white);
        rectfill(b, 9, 9, 22, 10, makecol(0, 0, 255));
    }
    const int tx = color_class == 1 ? 25 : 9;
    textout_ex(b, dialog_font(), TITLE_TEXT, tx, 8, col_white, -1);
    textout_ex(b, dialog_font(), TITLE_TEXT, tx + 1, 8, col_white, -1);
}

void draw_close_box(int W)
{
    draw_frame(back_buffer, W - 27, 6, W - 7, 24, FRAME_PANEL, FRAME_ONTO);
    static const int cross[6][4] = {{-21, 18, -14, 11}, {-21, 19, -13, 11}, {-20, 19, -13, 12},
                                    {-21, 12, -14, 19}, {-21, 11, -13, 19}, {-20, 11, -13, 18}};
    for (const auto &l : cross)
        line(back_buffer, W + l[0], l[1], W + l[2], l[3], col_black);
}

void draw_window_frame(int W, int H)
{
    BITMAP *b = back_buffer;
    line(b, W - 1, 0, W - 1, H - 1, col_black);
    line(b, W - 2, 1, W - 2, H - 2, col_shadow);
    line(b, 0, H - 1, W - 1, H - 1, col_black);
    line(b, 1, H - 2, W - 2, H - 2, col_shadow);
    line(b, 0, 0, 0, H - 2, col_light);
    line(b, 1, 1, 1, H - 3, col_light);
    line(b, 0, 0, W - 2, 0, col_light);
    line(b, 1, 1, W - 3, 1, col_white);
    rect(b, 2, 2, W - 3, H - 3, col_face);
}

void draw_status_bar(int W, int H)
{
    BITMAP *b = back_buffer;
    rectfill(b, 0, H - 28, W - 1, H - 1, col_face);
    draw_frame(b, 0, H - 28, W - 1, H - 1, FRAME_RAISED, FRAME_ONTO);
    draw_frame(b, W - 76, H - 25, W - 5, H - 5, FRAME_TITLE_OPEN, FRAME_ONTO);
    line(b, W - 81, H - 25, W - 81, H - 5, col_white);
    line(b, W - 80, H - 25, W - 80, H - 5, col_shadow);
}

void draw_menu_titles()
{
    for (int i = 0; i < menu_title_count(); i++) {
        const MenuTitle &t = menu_titles[i];
        textout_ex(back_buffer, dialog_font(), menu_texts[i][0], menu_bar_x + t.text_dx, menu_bar_y,
                   ZERO, -1);
        hline(back_buffer, menu_bar_x + t.underline_dx1, menu_bar_y + 14,
              menu_bar_x + t.underline_dx2, ZERO);
    }
}

// Throws away every card and window region: the tables start again with the menu titles and
// the close box, in that order, which remove_region_by_id relies on.
void rebuild_regions(int W)
{
    clear_regions();
    for (int i = 0; i < menu_title_count(); i++) {
        const MenuTitle &t = menu_titles[i];
        const int r = add_region(make_interface_region(REGION_MENU, t.id, menu_bar_x + t.region_dx,
                                                       menu_bar_y + 1, t.region_w, t.region_h, 1));
        add_hover_entry(r);
    }
    close_region = add_region(
        make_interface_region(REGION_SCREEN_CLOSE, ID_SCREEN_CLOSE, W - 27, 6, 20, 18, 0));
    add_hover_entry(close_region);
}

// The time as the status bar shows it, in the top-left of clock_bitmap.
void render_time()
{
    rectfill(clock_bitmap, 0, 0, TIME_W, TIME_H - 1, col_face);
    textprintf_ex(clock_bitmap, dialog_font(), 0, 0, ZERO, -1, "%d:%.2d %c%c", clock_hour,
                  clock_minute, clock_ampm[0], clock_ampm[1]);
}

bool mouse_on_clock(int W, int H)
{
    return W - 75 < mouse_pos_x && mouse_pos_x < W - 20 && H - 24 < mouse_pos_y &&
           mouse_pos_y < H - 6;
}

}   // namespace

time_t (*clock_now)() = system_now;

BITMAP *decode_table_picture(const char *path)
{
    // The table is tiled from its top-left corner: a picture at least as large as the table
    // shows that much of itself and no more.
    if (!table_image)
        return nullptr;
    return load_jpeg_corner_file(path, TABLE_PICTURE_MAX_BYTES, table_image->w, table_image->h);
}

void keep_table_picture(const char *path, BITMAP *pic)
{
    FileStamp stamp;
    if (pic && (!table_image || !file_stamp(path, stamp) || !keep(path, stamp, pic)))
        destroy_bitmap(pic);
}

void compose_screen(int mode)
{
    const int W = screen_w(), H = screen_h();
    if (special_deal == 1)
        special_deal = 0;
    {
        PointerAside aside;
        paint_table();
        if (bars_on()) {
            draw_title_bar(W);
            draw_close_box(W);
            draw_window_frame(W, H);
            draw_status_bar(W, H);
            menu_bar_y = 27;
            rectfill(back_buffer, 2, 27, W - 3, 45, col_face);
            line(back_buffer, 2, 46, 2, H - 29, col_shadow);
            cascade_top = 160;
        } else {
            menu_bar_y = 0;
            cascade_top = 133;
            rectfill(back_buffer, 0, 0, W, 18, col_face);
        }
        line(back_buffer, 2, menu_bar_y + 19, W - 3, menu_bar_y + 19, col_shadow);
        draw_menu_titles();
        if (mode == 0)
            rebuild_regions(W);
        if (bars_on()) {
            render_time();
            blit(clock_bitmap, back_buffer, 0, 0, W - 70, H - 23, TIME_W, TIME_H);
        }
    }
    // The tip, if one was up, went with the old screen; what it saved belongs to that screen.
    tip_state = 2;
    tip_save_due = 1;

    drop_pointer();   // composed from nothing: there was no pointer to lift
    show_area(0, 0, W, H);
}

void update_clock()
{
    const int W = screen_w(), H = screen_h();
    const time_t now = clock_now();
    char t[64];
    // ctime's fixed layout: weekday 0-2, month 4-6, day 8-9, hh 11-12, mm 14-15, ss 17-18,
    // year 20-23.
    if (!ctime_r(&now, t) || strlen(t) < 24)
        return;
    auto digit = [&t](int i) { return ((unsigned char)t[i] + 2) % 10; };
    int hour = digit(11) * 10 + digit(12);
    const int minute = digit(14) * 10 + digit(15);
    if (hour >= 12) {
        clock_ampm[0] = 'P';
        if (hour != 12)
            hour -= 12;
    } else {
        clock_ampm[0] = 'A';
        if (hour == 0)
            hour = 12;
    }
    clock_ampm[1] = 'M';
    clock_ampm[2] = '\0';
    clock_hour = hour;
    clock_minute = minute;

    if (mouse_on_clock(W, H)) {
        rectfill(clock_bitmap, 0, 0, TIP_W, TIP_H, col_white);
        rect(clock_bitmap, 0, 0, TIP_W - 1, TIP_H - 1, ZERO);
        textprintf_ex(clock_bitmap, dialog_font(), 0, 0, ZERO, -1,
                      " %c%c%c %c%c%c %c%c %c%c%c%c %c%c", t[0], t[1], t[2], t[4], t[5], t[6], t[8],
                      t[9], t[20], t[21], t[22], t[23], t[17], t[18]);
        // A window rests everything on the table; the tip waits until it is gone. The table
        // is saved only when the tip is really put over it, so what comes back is what it hid.
        if (window_open == 0) {
            if (tip_save_due == 1) {
                blit(back_buffer, scratch_b, W - 153, H - 48, W - 200, 0, TIP_W, TIP_H);
                tip_save_due = 0;
            }
            put_with_pointer(clock_bitmap, 0, 0, W - 153, H - 48, TIP_W, TIP_H);
        }
        tip_state = 0;
    } else if (tip_state < 2) {
        tip_state = 1;
    }

    if (minute != last_minute) {
        render_time();
        put_with_pointer(clock_bitmap, 0, 0, W - 70, H - 23, TIME_W, TIME_H);
        last_minute = minute;
    }

    if (tip_state == 1) {
        if (window_open == 0) {
            if (tip_save_due == 0)
                put_with_pointer(scratch_b, W - 200, 0, W - 153, H - 48, TIP_W, TIP_H);
            tip_save_due = 1;
            tip_state = 2;
        } else if (tip_save_due == 1) {
            tip_state = 2;   // never put on screen, so there is nothing to take away
        }
    }
}
