// gui/buttons.cpp -- the push button maker.
#include "gui/buttons.h"

#include "video/system.h"
#include "gui/modal.h"
#include "gui/regions.h"

namespace {


void make_push_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w,
                      int h)
{
    const bool window = dialog_window >= 0 && dialog_window < region_count;
    const int wx = window ? regions[dialog_window].x : 0;
    const int wy = window ? regions[dialog_window].y : 0;
    if (region_count >= 0 && region_count < MAX_REGIONS) {
        Region r{};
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

} // namespace

void make_control(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                  int mode)
{
    if (!image)
        return;
    if (mode == CONTROL_BUTTON)
        make_push_button(image, label, tx, ty, x, y, w, h);
}

void make_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                 int id)
{
    if (region_count >= 0 && region_count < MAX_REGIONS)
        regions[region_count].id = id;
    make_control(image, label, tx, ty, x, y, w, h, CONTROL_BUTTON);
}
