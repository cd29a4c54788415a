// SPDX-License-Identifier: MIT
// dialogs/list_view.cpp -- see the header.
//
// The thumb arithmetic counts 17 pixels per row although rows stand 16 apart; with the track
// lengths of the browser's boxes it still puts the thumb exactly at the bottom when the last
// entry shows, and a thumb dragged to the bottom shows exactly the last entry.
#include "dialogs/list_view.h"

#include "dialogs/dialog.h"
#include "gui/buttons.h"
#include "gui/frame.h"
#include "gui/regions.h"
#include "gui/text_fit.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>

FolderEntry folder_list[MAX_FOLDER_ENTRIES];
int folder_count = 0;
FileEntry file_list[MAX_FILE_ENTRIES];
int file_count = 0;

int folder_top = 0, file_top = 0;
int folder_rows = 0, file_rows = 0;
int folder_row0 = -1, file_row0 = -1;
int folder_thumb = -1, file_thumb = -1;
int folder_track_top = 0, folder_track_bottom = 0;
int file_track_top = 0, file_track_bottom = 0;

namespace {

constexpr int THUMB_ROW_PITCH = 17;   // what the thumb formulas count per row
constexpr int THUMB_SLACK = 30;       // thumb height = L (L + 30) / (n 17)
constexpr int SCROLL_OFFSET = 47;     // position divisor n 17 - 47 - L
constexpr int SCROLL_COLUMN_W = 16;   // the column the track, arrows and thumb stand in
constexpr int BAR_REACH = 36;         // the rows' copy widened to take in the scroll bar
// A name's room in its row: from its x (row x + 2) to the fill's last column. A wider name
// would run over the space before the scroll column, which no row repaint clears.
constexpr int LIST_TEXT_W = LIST_ROW_W - 2;

// One list as the code below sees it: the shared state of either list by reference.
struct View {
    int &count, &top, &rows, &row0, &thumb, &track_top, &track_bottom;
    int row_x;
    int capacity;
    const char *(*name)(int e);
    int32_t &(*selected)(int e);

    int entries() const { return std::max(0, std::min(count, capacity)); }
    int track_length() const { return track_bottom - track_top; }
    bool has_thumb() const { return thumb >= 0 && thumb < region_count; }
};

View folders()
{
    return {folder_count,
            folder_top,
            folder_rows,
            folder_row0,
            folder_thumb,
            folder_track_top,
            folder_track_bottom,
            FOLDER_ROWS_X,
            MAX_FOLDER_ENTRIES,
            [](int e) -> const char * { return folder_list[e].name; },
            [](int e) -> int32_t & { return folder_list[e].selected; }};
}

View files()
{
    return {file_count,
            file_top,
            file_rows,
            file_row0,
            file_thumb,
            file_track_top,
            file_track_bottom,
            FILE_ROWS_X,
            MAX_FILE_ENTRIES,
            [](int e) -> const char * { return file_list[e].name; },
            [](int e) -> int32_t & { return file_list[e].selected; }};
}

// The list views draw only into an open window's image.
bool window_ready() { return dialog_image && dialog_window >= 0 && dialog_window < region_count; }

const Region &window() { return regions[dialog_window]; }

// Row k showing entry e (past the end: a blank row), into dialog_image.
void paint_row(const View &v, int k, int e)
{
    const int x = v.row_x, y = LIST_ROWS_Y + LIST_ROW_STEP * k;
    const bool listed = e >= 0 && e < v.entries();
    const bool on = listed && v.selected(e) == 1;
    rectfill(dialog_image, x, y + 1, x + LIST_ROW_W, y + 15, on ? col_title : col_white);
    if (listed) {
        char text[LIST_NAME_SIZE];   // 34 characters of up to four bytes: the name's own size
        row_text(v.name(e), text, sizeof text);
        fit_text(list_font(), text, LIST_TEXT_W);
        textout_ex(dialog_image, list_font(), text, x + 2, y + 2, on ? col_white : col_black, -1);
    }
    const int r = v.row0 + k;
    if (v.row0 >= 0 && r < region_count)
        regions[r].pressed = on ? 1 : 0;   // a row's pressed is its highlight
}

// The track column with the thumb over it, into dialog_image.
void paint_track(const View &v)
{
    const Region &win = window();
    const Region &t = regions[v.thumb];
    const int x = t.x - win.x;
    const int top = v.track_top - win.y, bottom = v.track_bottom - win.y;
    rectfill(dialog_image, x, top, x + SCROLL_PART, bottom, col_white);
    dot_scroll_track(dialog_image, x + 17, top, bottom + 1);
    if (t.h > 0)
        draw_frame(dialog_image, x, t.y - win.y, x + SCROLL_PART, t.y - win.y + t.h,
                   FRAME_SCROLL_PART, FRAME_COPY);
}

// From window coordinates to the screen, pointer on top.
void show_from_image(int x, int y, int w, int h)
{
    const Region &win = window();
    put_with_pointer(dialog_image, x, y, win.x + x, win.y + y, w, h);
}

// Where the thumb stands for a given top: proportional, and exactly at the bottom when the
// last entry shows (the proportion alone stops a few pixels short).
void place_thumb(const View &v, int top)
{
    Region &t = regions[v.thumb];
    if (t.h <= 0)
        return;
    const int n = v.entries(), L = v.track_length();
    const int span = n * THUMB_ROW_PITCH - SCROLL_OFFSET - L;
    if (top + v.rows >= n)
        t.y = v.track_bottom - t.h;
    else
        t.y = v.track_top + (span > 0 ? ((L - t.h) * top * THUMB_ROW_PITCH) / span : 0);
    t.y = std::max(v.track_top, std::min(t.y, v.track_bottom - t.h));
}

void draw_rows(const View &v, int top, int mode)
{
    if (window_ready()) {
        for (int k = 0; k < v.rows; k++)
            paint_row(v, k, top + k);
        const int rows_h = LIST_ROW_STEP * v.rows + 1;
        if (mode == PAINT_ROWS_AND_BAR && v.has_thumb()) {
            place_thumb(v, top);
            paint_track(v);
            // The track and the rows go into back_buffer; the widened strip then goes to the
            // screen from there. Taken from the image instead, it would put the raised arrows
            // back over an arrow that is held down.
            const Region &win = window();
            const int track_x = regions[v.thumb].x - win.x, track_y = v.track_top - win.y;
            {
                PointerGuard guard;
                blit(dialog_image, back_buffer, track_x, track_y, win.x + track_x,
                     win.y + track_y, SCROLL_COLUMN_W, v.track_length() + 1);
                blit(dialog_image, back_buffer, v.row_x, LIST_ROWS_Y, win.x + v.row_x,
                     win.y + LIST_ROWS_Y, LIST_ROW_W + 1, rows_h);
            }
            show_area(win.x + v.row_x, win.y + LIST_ROWS_Y, LIST_ROW_W + 1 + BAR_REACH, rows_h);
        } else if (v.rows > 0) {
            show_from_image(v.row_x, LIST_ROWS_Y, LIST_ROW_W + 1, rows_h);
        }
    }
    v.top = top;
}

void size_thumb(const View &v)
{
    if (!v.has_thumb())
        return;
    Region &t = regions[v.thumb];
    const int n = v.entries(), L = v.track_length();
    if (n > v.rows && L > 0) {
        t.w = SCROLL_PART;
        t.h = std::min(L, (L * (L + THUMB_SLACK)) / (n * THUMB_ROW_PITCH));
        t.y = v.track_top;
    } else {
        t.w = t.h = t.y = 0;   // the list fits: no thumb, nothing to press
    }
}

void drag_one(const View &v)
{
    if (!v.has_thumb() || regions[v.thumb].pressed != 1 || mouse_dy == 0 || !window_ready())
        return;
    Region &t = regions[v.thumb];
    const int old_y = t.y;
    t.y += mouse_dy;
    t.y = std::min(t.y, v.track_bottom - t.h);
    t.y = std::max(t.y, v.track_top);
    paint_track(v);
    const Region &win = window();
    const int y1 = std::min(old_y, t.y), y2 = std::max(old_y, t.y) + t.h;
    show_from_image(t.x - win.x, y1 - win.y, SCROLL_COLUMN_W, y2 - y1 + 1);

    const int n = v.entries(), L = v.track_length();
    const int travel = L - t.h;
    if (travel <= 0)
        return;
    const int top = (((t.y - v.track_top) * (n * THUMB_ROW_PITCH - SCROLL_OFFSET - L)) / travel) /
                    THUMB_ROW_PITCH;
    if (top >= 0 && v.rows + top <= n)
        draw_rows(v, top, PAINT_ROWS_ONLY);
}

int row_entry(const View &v, int r)
{
    const int k = r - v.row0;
    if (v.row0 < 0 || k < 0 || k >= v.rows)
        return -1;
    const int e = v.top + k;
    return e < v.entries() ? e : -1;
}

void set_highlight(const View &v, int e, bool on)
{
    if (e < 0 || e >= v.entries())
        return;
    v.selected(e) = on ? 1 : 0;
    const int k = e - v.top;
    if (k < 0 || k >= v.rows || !window_ready())
        return;   // out of view: the flag alone; the row shows it when scrolled in
    paint_row(v, k, e);
    show_from_image(v.row_x, LIST_ROWS_Y + LIST_ROW_STEP * k, LIST_ROW_W + 1, LIST_ROW_H);
}

void take_parts(int &thumb, int &track_top, int &track_bottom)
{
    thumb = last_list_box.thumb;
    track_top = last_list_box.track_top;
    track_bottom = last_list_box.track_bottom;
}

int add_rows(int x, int count, int kind, int &made)
{
    const Region &win = window();
    const int first = region_count;
    made = 0;
    for (int i = 0; i < count; i++) {
        Region r{};
        r.kind = kind;
        r.code = INTERFACE_CODE;
        r.x = win.x + x;
        r.y = r.hit_top = win.y + LIST_ROWS_Y + LIST_ROW_STEP * i;
        r.w = LIST_ROW_W;
        r.h = LIST_ROW_H;
        if (add_region(r) < 0)
            break;   // a full table: the rows that fit, and the list shows that many
        made++;
    }
    return made > 0 ? first : -1;
}

}   // namespace

void make_list_box(int x, int y, int w, int h)
{
    if (!window_ready())
        return;
    make_control(dialog_image, "", 0, 0, x, y, w, h, CONTROL_LIST_BOX);
    if (last_list_box.folder_list == 1)
        take_parts(folder_thumb, folder_track_top, folder_track_bottom);
    else
        take_parts(file_thumb, file_track_top, file_track_bottom);
}

void make_list_rows()
{
    if (!window_ready())
        return;
    int made = 0;
    folder_row0 = add_rows(FOLDER_ROWS_X, folder_rows, REGION_FOLDER_ROW, made);
    folder_rows = made;
    file_row0 = add_rows(FILE_ROWS_X, file_rows, REGION_FILE_ROW, made);
    file_rows = made;
}

void size_thumbs()
{
    size_thumb(folders());
    size_thumb(files());
}

void draw_folder_rows(int top, int mode) { draw_rows(folders(), top, mode); }

void draw_file_rows(int top, int mode) { draw_rows(files(), top, mode); }

void move_list_tracks(int dy)
{
    folder_track_top += dy;
    folder_track_bottom += dy;
    file_track_top += dy;
    file_track_bottom += dy;
}

void press_scroll_arrow(int r)
{
    if (r < 0 || r >= region_count || regions[r].kind != REGION_SCROLL_ARROW)
        return;
    Region &a = regions[r];
    a.pressed = 1;
    draw_frame(back_buffer, a.x, a.y, a.x + a.w, a.y + a.h, FRAME_SCROLL_DOWN, FRAME_ONTO);
    show_area(a.x, a.y, a.w + 1, a.h + 1);
    // One row per press: holding the button does not repeat.
    switch (a.id) {
    case FOLDER_DOWN_ARROW:
        if (folder_rows + folder_top < folder_count)
            draw_folder_rows(folder_top + 1, PAINT_ROWS_AND_BAR);
        break;
    case FOLDER_UP_ARROW:
        if (folder_top != 0)
            draw_folder_rows(folder_top - 1, PAINT_ROWS_AND_BAR);
        break;
    case FILE_DOWN_ARROW:
        if (file_rows + file_top < file_count)
            draw_file_rows(file_top + 1, PAINT_ROWS_AND_BAR);
        break;
    case FILE_UP_ARROW:
        if (file_top != 0)
            draw_file_rows(file_top - 1, PAINT_ROWS_AND_BAR);
        break;
    default: break;
    }
}

void press_thumb(int r)
{
    if (r >= 0 && r < region_count && regions[r].kind == REGION_THUMB)
        regions[r].pressed = 1;   // its look stays; the drag shows the hold
}

void release_scroll_part(int r)
{
    if (r < 0 || r >= region_count || regions[r].pressed != 1)
        return;
    Region &g = regions[r];
    if (g.kind == REGION_SCROLL_ARROW) {
        g.pressed = 0;
        draw_frame(back_buffer, g.x, g.y, g.x + g.w, g.y + g.h, FRAME_SCROLL_UP, FRAME_ONTO);
        show_area(g.x, g.y, g.w + 1, g.h + 1);
    } else if (g.kind == REGION_THUMB) {
        g.pressed = 0;
        if (g.h <= 0 || !window_ready())
            return;
        const Region &win = window();
        draw_frame(dialog_image, g.x - win.x, g.y - win.y, g.x - win.x + SCROLL_PART,
                   g.y - win.y + g.h, FRAME_SCROLL_PART, FRAME_COPY);
        show_from_image(g.x - win.x, g.y - win.y, SCROLL_PART + 1, g.h + 1);
    }
}

bool thumb_held()
{
    const auto held = [](int t) { return t >= 0 && t < region_count && regions[t].pressed == 1; };
    return held(folder_thumb) || held(file_thumb);
}

void drag_thumbs()
{
    drag_one(folders());
    drag_one(files());
}

int folder_row_entry(int r) { return row_entry(folders(), r); }

int file_row_entry(int r) { return row_entry(files(), r); }

void set_folder_highlight(int e, bool on) { set_highlight(folders(), e, on); }

void set_file_highlight(int e, bool on) { set_highlight(files(), e, on); }

void row_text(const char *name, char *out, int size)
{
    shown_text(list_font(), name, out, size, LIST_ROW_CHARS);
}
