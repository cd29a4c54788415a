// SPDX-License-Identifier: MIT
// gui/buttons.cpp -- the control maker: push buttons and the list boxes of the file browser.
#include "gui/buttons.h"

#include "gui/frame.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "video/system.h"

// Draws dialog controls into a window image and registers each one as a clickable region in screen
// coordinates. The region is offset by the open dialog's window region whenever dialog_window
// indexes an existing region. make_button first writes the caller's id into the next region slot,
// then make_control dispatches on mode. The list-box maker draws its well and scroll bar, then
// leaves its three region indices and track ends in last_list_box for the list view to read after
// the call.
ListBoxParts last_list_box = {0, -1, -1, -1, 0, 0};

namespace {

void make_push_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h)
{
    // With dialog_window outside 0 to region_count - 1 there is no window to offset by, so window
    // x and y are used as screen x and y.
    const bool window = dialog_window >= 0 && dialog_window < region_count;
    const int wx = window ? regions[dialog_window].x : 0;
    const int wy = window ? regions[dialog_window].y : 0;
    if (region_count >= 0 && region_count < MAX_REGIONS) {
        Region r{};
        // The id is read back from the slot add_region is about to fill. make_button writes it
        // there first; a direct make_control call keeps whatever that slot already held.
        r.id = regions[region_count].id;   // the caller's id
        r.kind = REGION_BUTTON;
        r.code = INTERFACE_CODE;
        r.w = w;
        r.h = h;
        r.x = x + wx;
        r.y = y + wy;
        r.pressed = 0;
        r.aux = 0;
        r.enabled = 0;
        add_region(r);
    }

    // The raised look of a bevel over a face fill, drawn straight into the image; pressing
    // later shifts this face on the screen copy only.
    rectfill(image, x, y, x + w, y + h, col_face);
    line(image, x, y + h, x + w, y + h, ZERO);
    line(image, x + w, y + h, x + w, y, ZERO);
    line(image, x + 1, y + h - 1, x + w - 1, y + h - 1, col_shadow);
    line(image, x + w - 1, y + h - 1, x + w - 1, y + 1, col_shadow);
    line(image, x, y, x, y + h - 1, col_white);
    line(image, x, y, x + w - 1, y, col_white);
    line(image, x + 1, y + 1, x + 1, y + h - 2, col_light);
    line(image, x + 1, y + 1, x + w - 2, y + 1, col_light);
    // The browser's buttons use its list font so their captions match its lists.
    FONT *f = browser_open == 1 ? list_font() : dialog_font();
    textprintf_ex(image, f, tx, ty, ZERO, -1, "%s", label ? label : "");
}

int add_scroll_region(int kind, int id, int x, int y, int w, int h)
{
    return add_region(make_interface_region(kind, id, x, y, w, h, 0));
}

void make_list_box(BITMAP *image, int x, int y, int w, int h)
{
    const bool window = dialog_window >= 0 && dialog_window < region_count;
    const int wx = window ? regions[dialog_window].x : 0;
    const int wy = window ? regions[dialog_window].y : 0;
    const int R = x + w, B = y + h;

    rectfill(image, x + 2, y + 2, R - 2, B - 2, col_white);
    // The sunken well: light below and right, dark above and left.
    line(image, x, B, R, B, col_white);
    line(image, R, B, R, y, col_white);
    line(image, x + 1, B - 1, R - 1, B - 1, col_light);
    line(image, R - 1, B - 1, R - 1, y + 1, col_light);
    line(image, x, y, x, B - 1, col_black);
    line(image, x, y, R - 1, y, col_black);
    line(image, x + 1, y + 1, x + 1, B - 2, col_shadow);
    line(image, x + 1, y + 1, R - 2, y + 1, col_shadow);
    dot_scroll_track(image, R, y + 2, B - 17);

    draw_frame(image, R - 17, y + 2, R - 2, y + 17, FRAME_SCROLL_PART, FRAME_COPY);
    draw_frame(image, R - 17, B - 17, R - 2, B - 2, FRAME_SCROLL_PART, FRAME_COPY);
    // Each arrow is a five-row triangle centred on column R - 10. The up arrow widens from 1 to 9
    // pixels going down from y + 7. The down arrow narrows from 9 to 1 going down from B - 11.
    for (int i = 0; i <= 4; i++) {
        line(image, R - 10 - i, y + 7 + i, R - 10 + i, y + 7 + i, col_black);
        line(image, R - 10 - (4 - i), B - 11 + i, R - 10 + (4 - i), B - 11 + i, col_black);
    }

    ListBoxParts &p = last_list_box;
    // The scroll column's left edge decides the list. For example, R - 17 = 271 is below 401, so
    // this is the folder box.
    p.folder_list = R - 17 < FOLDER_COLUMN_LIMIT ? 1 : 0;
    // The up arrow covers y + 2 to y + 17, so the thumb's track starts one row below it and ends
    // one row above the down arrow.
    p.track_top = wy + y + 18;
    p.track_bottom = wy + B - 18;
    p.up_arrow = p.down_arrow = p.thumb = -1;
    // All three regions need room, or none is added and every index stays -1.
    if (region_count < 0 || region_count + 3 > MAX_REGIONS)
        return;   // no half-made scroll bar: without its regions the box simply does not scroll
    p.up_arrow =
        add_scroll_region(REGION_SCROLL_ARROW, p.folder_list ? FOLDER_UP_ARROW : FILE_UP_ARROW,
                          wx + R - 17, wy + y + 2, SCROLL_PART, SCROLL_PART);
    p.down_arrow =
        add_scroll_region(REGION_SCROLL_ARROW, p.folder_list ? FOLDER_DOWN_ARROW : FILE_DOWN_ARROW,
                          wx + R - 17, wy + B - 17, SCROLL_PART, SCROLL_PART);
    // The thumb starts as a 0 x 0 region at y 0; the list view sizes and places it later.
    p.thumb = add_scroll_region(REGION_THUMB, 0, wx + R - 17, 0, 0, 0);
}

}   // namespace

void dot_scroll_track(BITMAP *image, int right, int y1, int y2)
{
    // On even rows dots fall at right - 16, right - 14 and so on to right - 2; on odd rows they
    // fall at right - 17 to right - 3, giving a checkerboard.
    for (int yy = y1; yy < y2; yy++)
        for (int xx = (yy % 2 == 0) ? right - 16 : right - 17; xx < right - 1; xx += 2)
            putpixel(image, xx, yy, col_face);
}

void make_control(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                  int mode)
{
    if (!image)
        return;
    if (mode == CONTROL_BUTTON)
        make_push_button(image, label, tx, ty, x, y, w, h);
    else if (mode == CONTROL_LIST_BOX)
        make_list_box(image, x, y, w, h);
}

void make_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                 int id)
{
    // When the table is full the id is not written, and the button is still drawn without a
    // region.
    if (region_count >= 0 && region_count < MAX_REGIONS)
        regions[region_count].id = id;
    make_control(image, label, tx, ty, x, y, w, h, CONTROL_BUTTON);
}
