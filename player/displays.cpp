// SPDX-License-Identifier: MIT
// player/displays.cpp -- see the header.
#include "player/displays.h"

#include "gui/frame.h"
#include "gui/text_fit.h"
#include "player/canvas.h"
#include "player/skin.h"
#include "player/state.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int list_scroll = 0;

namespace {

// The list in window coordinates.
constexpr int ROWS_TOP = 170;   // top of row 0; rows are 16 apart
constexpr int ROW_STEP = 16;
constexpr int ROWS_LEFT = 8;
constexpr int ROW_RIGHT = 372;    // last column of a row's fill
constexpr int ROW_SHOW_W = 365;   // a row as it goes to the screen: 365 x 18
constexpr int ROW_SHOW_H = 18;
constexpr int ROWS_SHOW_H = 330;   // the rows area down to the window's bottom edge
constexpr int NUMBER_X = 10;
constexpr int NAME_X = 29;
constexpr int WIDE_NAME_X = 35;   // from song 100 on: room for three digits
constexpr int LENGTH_X = 340;
constexpr int TEXT_DY = 2;
constexpr int BAR_LEFT = 376;   // the scroll column, window x 376..391
constexpr int BAR_RIGHT = 391;
constexpr int BAR_W = 16;
constexpr int TRACK_TOP = 186;   // window y of the track, 186..474
constexpr int TRACK_BOTTOM = 474;
constexpr int TRACK_LEN = 288;
constexpr int SEEK_THUMB_W = 10;
constexpr int SEEK_SHOW_H = 17;
// The details' texts start at x 155; a name has the room to the panel's last column (388): a
// wider one would print over the window's frame, which the panel's repaint never covers.
constexpr int DETAILS_X = 155;
constexpr int DETAILS_NAME_W = SKIN_DETAILS.x + SKIN_DETAILS.w - DETAILS_X;

int x0() { return boxes[BOX_WINDOW].x; }
int y0() { return boxes[BOX_WINDOW].y; }

bool visible(int i)
{
    return 0 <= i - list_scroll && i - list_scroll < LIST_ROWS && i < player_state.count;
}

void copy_skin(const SkinRect &r)
{
    blit(player_skin, player_canvas, r.x, r.y, r.x, r.y, r.w, r.h);
}

void draw_row(int i, int row, int style)
{
    const PlaylistEntry &e = player_state.entries[i];
    int fill = col_white, ink = col_black;
    switch (style) {
    case ROW_PLAYING:
        fill = makecol(255, 125, 0);
        ink = col_white;
        break;
    case ROW_SELECTED:
        fill = col_title;
        ink = col_white;
        break;
    case ROW_MARKED: fill = makecol(190, 255, 0); break;
    default: break;
    }
    const int ry = ROWS_TOP + ROW_STEP * row;
    rectfill(player_canvas, ROWS_LEFT, ry + 1, ROW_RIGHT, ry + 15, fill);
    char text[32];
    FONT *f = list_font();
    if (snprintf(text, sizeof text, "%d", i + 1) > 0)
        textout_ex(player_canvas, f, text, NUMBER_X, ry + TEXT_DY, ink, -1);
    // The name ends where the length column begins: a name of wide letters would cover it.
    const int name_x = i >= 99 ? WIDE_NAME_X : NAME_X;
    char name[PLAYLIST_NAME_SIZE];
    shown_text(f, e.name, name, sizeof name, PLAYLIST_NAME_SIZE);
    fit_text(f, name, LENGTH_X - name_x);
    textout_ex(player_canvas, f, name, name_x, ry + TEXT_DY, ink, -1);
    if (snprintf(text, sizeof text, "%d:%02d", e.minutes, e.seconds) > 0) {
        // A length too wide for its column (a file of gigabytes can measure thousands of
        // minutes) is cut at the row's edge rather than drawn over the scroll bar.
        int cl, ct, cr, cb;
        get_clip_rect(player_canvas, &cl, &ct, &cr, &cb);
        set_clip_rect(player_canvas, std::max(cl, LENGTH_X), ct, std::min(cr, ROW_RIGHT), cb);
        textout_ex(player_canvas, f, text, LENGTH_X, ry + TEXT_DY, ink, -1);
        set_clip_rect(player_canvas, cl, ct, cr, cb);
    }
}

// The track's fine checkerboard, then the thumb at screen y top (when it has a size).
void draw_bar(int top)
{
    rectfill(player_canvas, BAR_LEFT, TRACK_TOP, BAR_RIGHT, TRACK_BOTTOM, col_white);
    for (int y = TRACK_TOP; y <= TRACK_BOTTOM; y++)
        for (int x = y % 2 == 0 ? BAR_LEFT + 1 : BAR_LEFT; x <= BAR_RIGHT; x += 2)
            putpixel(player_canvas, x, y, col_face);
    const HitBox &t = boxes[BOX_SCROLL_THUMB];
    if (t.h != 0)
        draw_frame(player_canvas, BAR_LEFT, top - y0(), BAR_RIGHT, top - y0() + t.h,
                   FRAME_SCROLL_PART, FRAME_COPY);
}

// Where the thumb stands for a list whose top row shows song first.
int thumb_top(int first)
{
    const HitBox &t = boxes[BOX_SCROLL_THUMB];
    const int count = player_state.count;
    if (LIST_ROWS + first == count)
        return track_bottom - t.h;   // pinned to the end, whatever the rounding says
    const int span = 17 * count - 335;
    const int top = span > 0 ? track_top + ((TRACK_LEN - t.h) * first * 17) / span : track_top;
    return std::clamp(top, track_top, std::max(track_top, track_bottom - t.h));
}

void draw_seek_thumb(int x)
{
    copy_skin(SKIN_SEEK_STRIP);
    const SkinRect &p = SKIN_SEEK_THUMB;
    blit(player_skin, player_canvas, p.x, p.y, x - x0(), SKIN_SEEK_STRIP.y, p.w, p.h);
}

// The rows and the track go into back_buffer, and the screen gets both in one strip from
// there. Taken from the canvas instead, the strip would cover a scroll arrow held down with
// the raised arrow of the window's background.
void show_rows_and_bar()
{
    if (player_window_open != 1)
        return;   // under the file browser the canvas waits
    {
        PointerGuard guard;
        blit(player_canvas, back_buffer, ROWS_LEFT, ROWS_TOP, x0() + ROWS_LEFT, y0() + ROWS_TOP,
             ROW_SHOW_W, ROWS_SHOW_H);
        blit(player_canvas, back_buffer, BAR_LEFT, TRACK_TOP, x0() + BAR_LEFT, y0() + TRACK_TOP,
             BAR_W, TRACK_LEN + 1);
    }
    show_area(x0() + ROWS_LEFT, y0() + ROWS_TOP, BAR_RIGHT + 1 - ROWS_LEFT, ROWS_SHOW_H);
}

}   // namespace

int row_style(int i)
{
    const PlayerState &p = player_state;
    if (i == p.current)
        return ROW_PLAYING;
    if (i == p.selected)
        return ROW_SELECTED;
    return p.entries[i].mark == 1 ? ROW_MARKED : ROW_ORDINARY;
}

void playlist_draw(int first, int mode)
{
    first = std::max(first, 0);
    list_scroll = first;
    if (!player_canvas)
        return;
    if (mode == LIST_CLEAR_FIRST)
        rectfill(player_canvas, ROWS_LEFT, ROWS_TOP, 375, 490, col_white);
    for (int i = first; i < first + LIST_ROWS && i < player_state.count; i++)
        draw_row(i, i - first, row_style(i));
    if (mode == LIST_ROWS_ONLY) {
        show_canvas(ROWS_LEFT, ROWS_TOP, ROW_SHOW_W, ROWS_SHOW_H);
        return;
    }
    HitBox &t = boxes[BOX_SCROLL_THUMB];
    if (t.h != 0)
        t.y = thumb_top(first);
    draw_bar(t.y);
    show_rows_and_bar();
}

void playlist_size_thumb()
{
    HitBox &t = boxes[BOX_SCROLL_THUMB];
    const int count = player_state.count;
    t.w = 15;
    t.x = x0() + BAR_LEFT;
    if (count > LIST_ROWS) {
        t.h = (TRACK_LEN * (TRACK_LEN + 30)) / (count * 17);
        t.y = track_top;
    } else {
        t.h = 0;   // neither drawn nor hit
        t.y = 0;
    }
}

void playlist_drag_thumb(int dy)
{
    HitBox &t = boxes[BOX_SCROLL_THUMB];
    if (!player_canvas || t.h == 0)
        return;
    const int old = t.y;
    t.y = std::clamp(t.y + dy, track_top, std::max(track_top, track_bottom - t.h));
    const int d = t.y - old;
    if (d == 0)
        return;   // held against an end: nothing moves
    draw_bar(t.y);
    show_canvas(BAR_LEFT, std::min(old, t.y) - y0(), BAR_W, t.h + std::abs(d) + 1);
    const int span = 17 * player_state.count - 335;
    const int first = span > 0 ? (((t.y - track_top) * span) / (TRACK_LEN - t.h)) / 17 : 0;
    if (LIST_ROWS + first <= player_state.count)
        playlist_draw(first, LIST_ROWS_ONLY);
}

void player_paint_row(int i, int style)
{
    if (!player_canvas || i < 0 || !visible(i))
        return;
    const int row = i - list_scroll;
    draw_row(i, row, style);
    show_canvas(ROWS_LEFT, ROWS_TOP + ROW_STEP * row, ROW_SHOW_W, ROW_SHOW_H);
}

void player_clear_list()
{
    list_scroll = 0;
    if (!player_canvas)
        return;
    copy_skin(SKIN_LIST_AREA);
    show_canvas(SKIN_LIST_AREA.x, SKIN_LIST_AREA.y, SKIN_LIST_AREA.w, SKIN_LIST_AREA.h);
}

void player_show_details()
{
    const PlayerState &p = player_state;
    if (!player_canvas || !p.song || p.current < 0)
        return;
    copy_skin(SKIN_DETAILS);
    const PlaylistEntry &e = p.entries[p.current];
    FONT *f = list_font();
    textout_ex(player_canvas, f, "Details on song being played:", 155, 26, makecol(56, 56, 56), -1);
    char text[64];
    shown_text(f, e.name, text, sizeof text, PLAYLIST_NAME_SIZE);
    fit_text(f, text, DETAILS_NAME_W);
    textout_ex(player_canvas, f, text, DETAILS_X, 52, col_black, -1);
    if (snprintf(text, sizeof text, "%s %d:%02d", "Length:", e.minutes, e.seconds) > 0)
        textout_ex(player_canvas, f, text, 155, 68, col_black, -1);
    const int kbits = mp3stream_get_bitrate(p.song->stream) / 1000;
    if (snprintf(text, sizeof text, "%s %d %s", "Bitrate:", kbits, "Kbits") > 0)
        textout_ex(player_canvas, f, text, 155, 84, col_black, -1);
    show_canvas(SKIN_DETAILS.x, SKIN_DETAILS.y, SKIN_DETAILS.w, SKIN_DETAILS.h);
}

void player_clear_details()
{
    if (!player_canvas)
        return;
    copy_skin(SKIN_DETAILS);
    show_canvas(SKIN_DETAILS.x, SKIN_DETAILS.y, SKIN_DETAILS.w, SKIN_DETAILS.h);
}

void player_show_time()
{
    if (!player_canvas)
        return;
    const PlayerState &p = player_state;
    copy_skin(SKIN_TIME);
    char text[32];
    if (snprintf(text, sizeof text, "%d:%02d", p.elapsed_minutes, p.elapsed_seconds) > 0)
        textout_ex(player_canvas, dialog_font(), text, 58, 56, col_black, -1);
    show_canvas(SKIN_TIME.x, SKIN_TIME.y, SKIN_TIME.w, SKIN_TIME.h);
}

void player_follow_seek()
{
    if (!player_canvas)
        return;
    const PlayerState &p = player_state;
    const long long free_len = seek_right - seek_left - SEEK_THUMB_W;
    const long long secs = p.elapsed_minutes * 60LL + p.elapsed_seconds;
    // A length measured short (a variable bitrate read from the first frame) must not push
    // the thumb off its track.
    const long long along =
        p.song_total_secs > 0 ? std::min(free_len, free_len * secs / p.song_total_secs) : 0;
    HitBox &thumb = boxes[BOX_SEEK];
    const int old = thumb.x;
    thumb.x = seek_left + static_cast<int>(along);
    draw_seek_thumb(thumb.x);
    const int d = thumb.x - old;
    show_canvas(std::min(old, thumb.x) - x0(), SKIN_SEEK_STRIP.y, SEEK_THUMB_W + std::abs(d) + 1,
                SEEK_SHOW_H);
}

void player_clear_seek()
{
    if (!player_canvas)
        return;
    copy_skin(SKIN_SEEK_STRIP);
    show_canvas(SKIN_SEEK_STRIP.x, SKIN_SEEK_STRIP.y, SKIN_SEEK_STRIP.w, SKIN_SEEK_STRIP.h);
}
