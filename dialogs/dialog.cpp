// SPDX-License-Identifier: MIT
// dialogs/dialog.cpp -- the common window mechanism: open, frame, show, press, release, drag,
// close. The dialogs themselves (select_game, confirm, ...) draw their contents into
// dialog_image between open_dialog_window and show_dialog_window and serve their own buttons.
#include "dialogs/dialog.h"
#include "table/moves.h"

#include "game/board.h"
#include "gui/frame.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/reveal.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cstdlib>

int dialog_kind = DIALOG_NONE;
BITMAP *dialog_image = nullptr;
BITMAP *dialog_under = nullptr;

namespace {

DialogHandlers open_handlers;   // the open dialog's, handed over by open_dialog_window

constexpr int CLOSE_BOX_W = 16, CLOSE_BOX_H = 14;
constexpr int BUTTON_PRESSED = 10;
constexpr int BUTTON_RELEASED = 11;
constexpr int CLOSE_BOX_PRESSED = FRAME_CLOSE_DOWN;
constexpr int CLOSE_BOX_RELEASED = FRAME_CLOSE_UP;

bool dialog_is_open() { return dialog_window > 0 && dialog_window < region_count; }

void destroy_dialog_bitmaps()
{
    if (dialog_image)
        destroy_bitmap(dialog_image);
    if (dialog_under)
        destroy_bitmap(dialog_under);
    dialog_image = dialog_under = nullptr;
}

Region window_region(int kind, int x, int y, int w, int h)
{
    Region r{};
    r.kind = kind;
    r.code = INTERFACE_CODE;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    return r;
}

// Draws a control's look straight onto the screen copy (the window image keeps it raised).
void draw_control_look(const Region &r, int style)
{
    draw_frame(back_buffer, r.x, r.y, r.x + r.w, r.y + r.h, style);
    show_area(r.x, r.y, r.w + 1, r.h + 1);
}

}   // namespace

int dialog_x(int w) { return screen_w() / 2 - w / 2; }

int dialog_y(int h) { return screen_h() / 2 - h / 2; }

bool open_dialog_window(int x, int y, int w, int h, const DialogHandlers &handlers)
{
    if (dialog_is_open() || w <= 0 || h <= 0)
        return false;
    destroy_dialog_bitmaps();
    dialog_image = create_bitmap(w, h);
    dialog_under = create_bitmap(w, h);
    if (!dialog_image || !dialog_under) {
        destroy_dialog_bitmaps();
        return false;
    }
    if (region_count + 2 > MAX_REGIONS) {
        destroy_dialog_bitmaps();
        return false;
    }

    table_hover_enabled = 0;
    keys_enabled = 0;
    window_open = 1;
    open_handlers = handlers;

    dialog_window = region_count;
    add_region(window_region(REGION_WINDOW, x, y, w, h));
    add_region(window_region(REGION_CLOSE_BOX, x + w - 20, y + 5, CLOSE_BOX_W, CLOSE_BOX_H));

    draw_dialog_frame(dialog_image, w, h);
    save_without_pointer(dialog_under, 0, 0, x, y, w, h);
    if (pointer_mode != POINTER_ARROW)
        restore_arrow_pointer();   // a target pointer means nothing over a window
    return true;
}

void draw_dialog_frame(BITMAP *image, int w, int h)
{
    if (color_class == 2) {
        clear_to_color(image, col_face);
        rect(image, 0, 0, w - 1, h - 1, col_black);
        for (int i = 3; i <= 21; i++) {
            const int grey = 240 - 10 * i;
            hline(image, 3, i, w - 3, makecol(grey, grey, grey));
        }
    } else {
        draw_frame(image, 0, 0, w - 1, h - 1, FRAME_PANEL, FRAME_COPY);
        rectfill(image, 3, 3, w - 3, 21, col_title);
    }
    draw_frame(image, w - 20, 5, w - 4, 19, FRAME_PANEL, FRAME_COPY);
    line(image, w - 16, 15, w - 9, 8, col_black);
    line(image, w - 15, 15, w - 8, 8, col_black);
    line(image, w - 16, 8, w - 9, 15, col_black);
    line(image, w - 15, 8, w - 8, 15, col_black);
}

void draw_dialog_title(const char *title)
{
    if (!dialog_image)
        return;
    textout_ex(dialog_image, dialog_font(), title, 7, 3, col_white, -1);
    textout_ex(dialog_image, dialog_font(), title, 8, 3, col_white, -1);
}

void show_dialog_window()
{
    if (!dialog_is_open() || !dialog_image)
        return;
    const Region &win = regions[dialog_window];
    save_without_pointer(dialog_under, 0, 0, win.x, win.y, win.w, win.h);
    put_with_pointer(dialog_image, 0, 0, win.x, win.y, win.w, win.h);
}

void close_dialog_window()
{
    if (!dialog_is_open())
        return;
    // Options saves its settings and the file browser remembers its folder here, first.
    if (open_handlers.closing)
        open_handlers.closing();
    open_handlers = {};
    const bool music_browser = browser_open == 1 && browser_mode == 1;
    if (music_browser) {
        player_window_open = 1;   // the player window under the browser takes input again
    } else {
        table_hover_enabled = 1;
        keys_enabled = 1;
        window_open = 0;
        dialog_kind = DIALOG_NONE;
    }
    browser_open = 0;
    // A drag cannot outlive its window (Esc while the title bar is held).
    pointer_visible = 1;

    const Region win = regions[dialog_window];
    if (dialog_under)
        put_with_pointer(dialog_under, 0, 0, win.x, win.y, win.w, win.h);
    destroy_dialog_bitmaps();
    for (int r = region_count - 1; r >= dialog_window; r--)
        remove_listed_region(r);
    region_count = dialog_window;
    dialog_window = -1;
}

void dismiss_dialog()
{
    close_dialog_window();
    select_game_state = cards_left == 0 ? 1 : 0;
    confirm_for_exit = 0;
    confirm_for_restart = 0;
}

void drag_dialog_window(int &x, int &y, int w, int h, BITMAP *image, BITMAP *under)
{
    const int dx = mouse_dx, dy = mouse_dy;
    if ((dx == 0 && dy == 0) || !image || !under)
        return;
    const int ox = x, oy = y, nx = x + dx, ny = y + dy;

    // The pointer is drawn by this step while the per-pass redraw rests: take the old one off
    // first, or the part of it outside the window would stay behind on the table.
    {
        PointerGuard guard(pointer_prev_x, pointer_prev_y);
        blit(under, back_buffer, 0, 0, ox, oy, w, h);
        blit(back_buffer, under, nx, ny, 0, 0, w, h);
        blit(image, back_buffer, 0, 0, nx, ny, w, h);
    }

    // One copy covering both window places and both pointer places.
    const int x1 = std::min({ox, nx, pointer_prev_x, pointer_x});
    const int y1 = std::min({oy, ny, pointer_prev_y, pointer_y});
    const int x2 = std::max({ox + w, nx + w, pointer_prev_x + pointer_w, pointer_x + pointer_w});
    const int y2 = std::max({oy + h, ny + h, pointer_prev_y + pointer_h, pointer_y + pointer_h});
    show_area(x1, y1, x2 - x1, y2 - y1);

    x = nx;
    y = ny;
    if (dialog_is_open())
        for (int r = dialog_window + 1; r < region_count; r++) {
            regions[r].x += dx;
            regions[r].y += dy;
        }
    pointer_prev_x = pointer_x;
    pointer_prev_y = pointer_y;
}

bool pointer_inside(int r)
{
    if (r < 0 || r >= region_count)
        return false;
    const Region &g = regions[r];
    return g.x < mouse_pos_x && mouse_pos_x < g.x + g.w && g.y < mouse_pos_y &&
           mouse_pos_y < g.y + g.h;
}

bool release_control(int r, int released_style)
{
    if (r < 0 || r >= region_count || regions[r].pressed != 1)
        return false;
    regions[r].pressed = 0;
    draw_control_look(regions[r], released_style);
    return pointer_inside(r);
}

void dialog_press()
{
    if (!dialog_is_open())
        return;
    for (int r = region_count - 1; r >= dialog_window; r--) {
        if (!pointer_inside(r))
            continue;
        if (regions[r].kind == REGION_BUTTON) {
            regions[r].pressed = 1;
            draw_control_look(regions[r], BUTTON_PRESSED);
        }
        // Scroll arrows, thumbs and list rows take their presses in the list views.
    }
    if (open_handlers.press)
        open_handlers.press();   // Options' rows are hot areas, held until the release
    const int win = dialog_window;
    if (!pointer_inside(win))
        return;
    if (pointer_inside(win + 1)) {
        regions[win + 1].pressed = 1;
        draw_control_look(regions[win + 1], CLOSE_BOX_PRESSED);
    } else if (mouse_pos_y - regions[win].y < DIALOG_TITLE_BAR) {
        regions[win].pressed = 1;   // the title bar is held: the main loop drags from now on
        pointer_visible = 0;        // the drag draws the pointer itself
    }
}

void dialog_release()
{
    // Each step checks again: a command may have closed the window (and a new game may have
    // rebuilt the region table) before the next one runs.
    // The open dialog's own buttons, rows and lists are released first, by the dialog.
    if (dialog_is_open() && open_handlers.release)
        open_handlers.release();
    if (dialog_is_open() && release_control(dialog_window + 1, CLOSE_BOX_RELEASED))
        dismiss_dialog();
    if (dialog_is_open() && regions[dialog_window].pressed == 1) {
        regions[dialog_window].pressed = 0;
        pointer_visible = 1;   // the drag is over: the per-pass pointer redraw takes over
    }
}

bool dialog_window_pressed() { return dialog_is_open() && regions[dialog_window].pressed == 1; }

void drag_open_dialog()
{
    if (!dialog_is_open())
        return;
    Region &win = regions[dialog_window];
    const int old_y = win.y;
    drag_dialog_window(win.x, win.y, win.w, win.h, dialog_image, dialog_under);
    if (open_handlers.moved)
        open_handlers.moved(win.y - old_y);   // e.g. the thumbs' limits go with the window
}
