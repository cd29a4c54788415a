// SPDX-License-Identifier: MIT
// player/window.cpp -- see the header.
#include "player/window.h"

#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "platform/regular_file.h"
#include "player/displays.h"
#include "player/playlist.h"
#include "player/settings.h"
#include "player/skin.h"
#include "player/state.h"
#include "player/transport.h"
#include "table/moves.h"
#include "video/config.h"
#include "video/datafile_check.h"
#include "video/input.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

DATAFILE *skin_data = nullptr;   // mpdata.dat, loaded for the rest of the run
bool under_browser = false;      // the add button gave input to the file browser
bool built = false;              // boxes and canvas made: later openings only show them again

constexpr int SLIDER_THUMB_W = 7;
constexpr int SLIDER_SHOW_H = 13;
constexpr int SEEK_THUMB_W = 10;
constexpr int SEEK_SHOW_H = 17;
constexpr int VOLUME_PAN_SPLIT = 150;   // a slider thumb above this window row is the volume's

// The hit boxes relative to the window's top-left corner, in table order. The seek, slider
// and scroll thumbs start where opening puts them.
struct BoxPlace {
    int x, y, w, h;
};
constexpr BoxPlace BOX_PLACES[BOX_FIRST_ROW] = {
    //  x    y    w    h
    {  0,   0, 400, 500},   // window
    {385,   4,  10,  10},   // close button
    { 14, 147,  21,  19},   // add
    { 40, 147,  21,  19},   // remove
    { 80, 143,  25,  23},   // play
    {111, 143,  25,  23},   // pause
    {142, 143,  25,  23},   // stop
    {  7, 117,  10,  16},   // seek thumb
    {177, 140,   7,  12},   // volume thumb
    {177, 153,   7,  12},   // pan thumb
    {376, 170,  16,  16},   // scroll up
    {376, 475,  16,  16},   // scroll down
    {376,   0,  15,   0},   // scroll thumb: sized by the list
};
constexpr int ROW_BOX_X = 8, ROW_BOX_W = 364, ROW_BOX_H = 17;

// The pictures of buttons 2..6: normal and pressed.
const SkinRect *button_picture(int b, bool down)
{
    static const SkinRect *const pics[5][2] = {
        {&SKIN_ADD, &SKIN_ADD_DOWN},   {&SKIN_REMOVE, &SKIN_REMOVE_DOWN},
        {&SKIN_PLAY, &SKIN_PLAY_DOWN}, {&SKIN_PAUSE, &SKIN_PAUSE_DOWN},
        {&SKIN_STOP, &SKIN_STOP_DOWN},
    };
    return pics[b - BOX_ADD][down ? 1 : 0];
}

int x0() { return boxes[BOX_WINDOW].x; }
int y0() { return boxes[BOX_WINDOW].y; }

// A picture of the skin straight onto the screen at box b's place (never into the canvas).
void present_picture(const SkinRect &pic, int b)
{
    player_present(player_skin, pic.x, pic.y, boxes[b].x, boxes[b].y, pic.w, pic.h);
}

int slider_value(int x)
{
    return ((x - slider_left) * 255) / (slider_right - slider_left - SLIDER_THUMB_W);
}

void draw_slider_thumb(int x, int y, int value)
{
    const SkinRect &pic = value == 128 ? SKIN_SLIDER_MID : SKIN_SLIDER;
    blit(player_skin, player_canvas, pic.x, pic.y, x - x0(), y - y0(), pic.w, pic.h);
}

void build_window()
{
    PlayerState &p = player_state;
    const SkinRect &bg = SKIN_WINDOW;
    blit(player_skin, player_canvas, bg.x, bg.y, 0, 0, bg.w, bg.h);
    textout_ex(player_canvas, dialog_font(), "0:00", 58, 56, col_black, -1);

    const int wx = screen_w() / 2 - PLAYER_W / 2, wy = screen_h() / 2 - PLAYER_H / 2;
    for (int b = 0; b < BOX_COUNT; b++) {
        const BoxPlace place = b < BOX_FIRST_ROW
                                   ? BOX_PLACES[b]
                                   : BoxPlace{ROW_BOX_X, 170 + 16 * (b - BOX_FIRST_ROW), ROW_BOX_W,
                                              ROW_BOX_H};
        boxes[b] = {place.h, place.w, wx + place.x, wy + place.y, 0};
        if (b >= BOX_ADD && b <= BOX_STOP) {
            const SkinRect *pic = button_picture(b, false);
            blit(player_skin, player_canvas, pic->x, pic->y, place.x, place.y, pic->w, pic->h);
        }
    }
    seek_left = wx + 7;
    seek_right = wx + 392;
    slider_left = wx + 177;
    slider_right = wx + 364;
    track_top = wy + 186;
    track_bottom = wy + 474;

    const SkinRect &thumb = SKIN_SEEK_THUMB;
    blit(player_skin, player_canvas, thumb.x, thumb.y, 7, 117, thumb.w, thumb.h);
    const int span = slider_right - slider_left - SLIDER_THUMB_W;
    boxes[BOX_VOLUME].x = slider_left + (span * p.volume) / 255;
    boxes[BOX_PAN].x = slider_left + (span * p.pan) / 255;
    draw_slider_thumb(boxes[BOX_VOLUME].x, boxes[BOX_VOLUME].y, p.volume);
    draw_slider_thumb(boxes[BOX_PAN].x, boxes[BOX_PAN].y, p.pan);
    boxes[BOX_SCROLL_THUMB].w = boxes[BOX_SCROLL_THUMB].h = 0;
    boxes[BOX_SCROLL_THUMB].y = 0;
    list_scroll = 0;
}

// Everything that stands in screen coordinates moves with the window.
void move_window_parts(int dx, int dy)
{
    for (int b = 1; b < BOX_COUNT; b++) {
        boxes[b].x += dx;
        boxes[b].y += dy;
    }
    seek_left += dx;
    seek_right += dx;
    slider_left += dx;
    slider_right += dx;
    track_top += dy;
    track_bottom += dy;
}

void drag_seek_thumb()
{
    HitBox &t = boxes[BOX_SEEK];
    const int old = t.x;
    t.x = std::clamp(t.x + mouse_dx, seek_left, seek_right - SEEK_THUMB_W);
    const int d = t.x - old;
    if (d == 0)
        return;
    const SkinRect &strip = SKIN_SEEK_STRIP, &pic = SKIN_SEEK_THUMB;
    blit(player_skin, player_canvas, strip.x, strip.y, strip.x, strip.y, strip.w, strip.h);
    blit(player_skin, player_canvas, pic.x, pic.y, t.x - x0(), strip.y, pic.w, pic.h);
    show_canvas(std::min(old, t.x) - x0(), strip.y, SEEK_THUMB_W + std::abs(d) + 1, SEEK_SHOW_H);
}

void drag_slider(int b)
{
    HitBox &t = boxes[b];
    const int old = t.x;
    t.x = std::clamp(t.x + mouse_dx, slider_left, slider_right - SLIDER_THUMB_W);
    const int d = t.x - old;
    if (d == 0)
        return;   // held against an end: the value stays
    const SkinRect &strip = t.y - y0() < VOLUME_PAN_SPLIT ? SKIN_VOL_STRIP : SKIN_PAN_STRIP;
    blit(player_skin, player_canvas, strip.x, strip.y, strip.x, strip.y, strip.w, strip.h);
    const int value = slider_value(t.x);
    draw_slider_thumb(t.x, t.y, value);
    show_canvas(std::min(old, t.x) - x0(), t.y - y0(), SLIDER_THUMB_W + std::abs(d) + 1,
                SLIDER_SHOW_H);
    if (b == BOX_VOLUME)
        player_set_volume(value);
    else
        player_set_pan(value);
}

void close_window()
{
    player_window_open = 0;
    table_hover_enabled = 1;
    keys_enabled = 1;
    window_open = 0;
    player_save_settings();   // a failure is said there, once, with the reason
    put_with_pointer(player_under, 0, 0, x0(), y0(), PLAYER_W, PLAYER_H);
}

void open_browser_for_songs()
{
    player_window_open = 0;   // the browser takes input; the window stays on the screen
    under_browser = true;
    browser_add_song = add_song_from_browser;
    raise_browser_request(BROWSER_MUSIC);
}

} // namespace

bool player_files_present()
{
    char folder[PATH_SIZE], path[PATH_SIZE];
    const char *why = nullptr;
    if (!join_path(folder, sizeof folder, start_dir, PLAYER_FOLDER) ||
        !player_file_path(path, sizeof path, SKIN_FILE))
        why = "the start folder's path is too long";
    else if (!file_exists(folder, FA_ALL, nullptr))
        why = "the folder mplayer is missing";
    else {
        // Only a regular file: a FIFO in its place would hold the window's first opening.
        const RegularFileName skin(path);
        if (skin.missing())
            why = "mplayer/mpdata.dat is missing";
        else if (not_a_regular_file(skin.error()))
            why = "mplayer/mpdata.dat is not a regular file";
    }
    if (why) {
        printf("SONGBAY IS NOT AVAILABLE: %s. \n", why);
        fflush(stdout);
    }
    return why == nullptr;
}

bool player_load_skin()
{
    if (player_skin)
        return true;
    char path[PATH_SIZE];
    if (player_file_path(path, sizeof path, SKIN_FILE)) {
        // Held open as checked, so nothing swapped in meanwhile reaches the loader.
        const RegularFileName skin(path);
        if (skin.ok() && datafile_whole(skin.name()))
            skin_data = load_datafile(skin.name());   // a cut file would crash the library's loader
    }
    const int index = color_class == 2 ? 0 : 1;
    BITMAP *skin = nullptr;
    if (skin_data) {
        int objects = 0;
        while (skin_data[objects].type != DAT_END)
            objects++;
        if (objects > index && skin_data[index].type == DAT_BITMAP)
            skin = static_cast<BITMAP *>(skin_data[index].dat);
    }
    if (!skin || skin->w < SKIN_MIN_W || skin->h < SKIN_MIN_H) {
        printf("SONGBAY cannot open: mplayer/mpdata.dat %s. \n",
               skin_data ? "holds no usable skin" : "cannot be read");
        fflush(stdout);
        if (skin_data)
            unload_datafile(skin_data);
        skin_data = nullptr;
        return false;
    }
    player_skin = skin;
    return true;
}

void player_release_window()
{
    if (player_canvas)
        destroy_bitmap(player_canvas);
    if (player_under)
        destroy_bitmap(player_under);
    if (skin_data)
        unload_datafile(skin_data);
    player_canvas = player_under = player_skin = nullptr;
    skin_data = nullptr;
    pressed_box = -1;
    under_browser = false;
    built = false;
}

void player_open_window()
{
    const PlayerState &p = player_state;
    const bool first_time = !built;
    if (first_time) {
        // The desktop's media keys may have read the list and started a song already.
        player_load_settings_once();
        if (!player_load_skin()) {
            player_open_request = 0;
            return;
        }
        if (!player_canvas)
            player_canvas = create_bitmap(PLAYER_W, PLAYER_H);
        if (!player_under)
            player_under = create_bitmap(PLAYER_W, PLAYER_H);
        if (!player_canvas || !player_under) {
            printf("SONGBAY: not enough memory for its window. \n");
            fflush(stdout);
            player_open_request = 0;
            return;
        }
        build_window();
        built = true;
        if (p.song && !p.need_new_song) {
            // What plays or pauses was drawn nowhere while there was no canvas.
            player_show_details();
            player_show_time();
            player_follow_seek();
        }
    }
    player_open_request = 0;
    player_window_open = 1;
    window_open = 1;
    keys_enabled = 0;
    table_hover_enabled = 0;
    if (pointer_h != 20)
        restore_arrow_pointer();   // a target pointer means nothing over the window

    save_without_pointer(player_under, 0, 0, x0(), y0(), PLAYER_W, PLAYER_H);
    put_with_pointer(player_canvas, 0, 0, x0(), y0(), PLAYER_W, PLAYER_H);
    if (first_time) {
        playlist_size_thumb();
        playlist_draw(0, LIST_ROWS_AND_BAR);
    }
}

void player_press()
{
    int hit = -1;
    for (int b = BOX_COUNT - 1; b >= 0 && hit < 0; b--)
        if (inside_box(b))
            hit = b;
    if (hit < 0)
        return;
    boxes[hit].pressed = 1;
    pressed_box = hit;
    const PlayerState &p = player_state;
    if (hit == BOX_WINDOW) {
        pointer_visible = 0;   // the window drag draws the pointer itself
    } else if (hit >= BOX_ADD && hit <= BOX_STOP) {
        present_picture(*button_picture(hit, true), hit);
    } else if (hit == BOX_SCROLL_UP) {
        present_picture(SKIN_UP_DOWN, hit);
        if (list_scroll > 0)
            playlist_draw(list_scroll - 1, LIST_ROWS_AND_BAR);
    } else if (hit == BOX_SCROLL_DOWN) {
        present_picture(SKIN_DOWN_DOWN, hit);
        if (LIST_ROWS + list_scroll < p.count)
            playlist_draw(list_scroll + 1, LIST_ROWS_AND_BAR);
    } else if (hit >= BOX_FIRST_ROW) {
        const int song = hit - BOX_FIRST_ROW + list_scroll;
        if (song < p.count) {
            player_select(song);
            boxes[hit].pressed = 0;
        }
    }
}

void player_right_press()
{
    for (int row = 0; row < LIST_ROWS; row++) {
        const int song = row + list_scroll;
        if (inside_box(BOX_FIRST_ROW + row) && song < player_state.count) {
            player_toggle_mark(song);
            return;
        }
    }
}

void player_drag()
{
    // The pointer's way to the press is not part of the drag: the window or thumb is taken
    // where the press found it.
    if (left_pressed)
        return;
    switch (pressed_box) {
    case BOX_WINDOW: {
        const int ox = x0(), oy = y0();
        drag_dialog_window(boxes[BOX_WINDOW].x, boxes[BOX_WINDOW].y, PLAYER_W, PLAYER_H,
                           player_canvas, player_under);
        move_window_parts(x0() - ox, y0() - oy);
        break;
    }
    case BOX_SEEK:
        if (mouse_dx != 0)
            drag_seek_thumb();
        break;
    case BOX_VOLUME:
    case BOX_PAN:
        if (mouse_dx != 0)
            drag_slider(pressed_box);
        break;
    case BOX_SCROLL_THUMB:
        if (mouse_dy != 0)
            playlist_drag_thumb(mouse_dy);
        break;
    default:
        break;
    }
}

void player_release()
{
    const int b = pressed_box;
    pressed_box = -1;
    if (b < 0 || b >= BOX_COUNT)
        return;
    boxes[b].pressed = 0;
    const bool inside = inside_box(b);
    const PlayerState &p = player_state;
    switch (b) {
    case BOX_WINDOW:
        pointer_visible = 1;   // the per-pass pointer redraw takes over again
        break;
    case BOX_SEEK:
        player_seek(boxes[BOX_SEEK].x - seek_left, seek_right - seek_left - SEEK_THUMB_W);
        break;
    case BOX_CLOSE:
        if (inside)
            close_window();
        break;
    case BOX_ADD:
        present_picture(*button_picture(b, false), b);
        if (inside)
            open_browser_for_songs();
        break;
    case BOX_REMOVE:
        present_picture(*button_picture(b, false), b);
        if (inside && p.count != 0)
            player_remove();
        break;
    case BOX_PLAY:
        present_picture(*button_picture(b, false), b);
        if (inside)
            player_play();
        break;
    case BOX_PAUSE:
        present_picture(*button_picture(b, false), b);
        if (inside && p.playing)
            player_pause();
        break;
    case BOX_STOP:
        present_picture(*button_picture(b, false), b);
        if (inside && p.playing)
            player_stop();
        break;
    case BOX_SCROLL_UP:
        present_picture(SKIN_UP, b);
        break;
    case BOX_SCROLL_DOWN:
        present_picture(SKIN_DOWN, b);
        break;
    default:
        break;
    }
}

void player_catch_up()
{
    // Until the browser has come and gone, it has the input.
    if (!under_browser || browser_request == 1 || browser_open == 1)
        return;
    under_browser = false;
    // Given back by the browser's closing, or taken back when no browser could open.
    player_window_open = 1;
    window_open = 1;
    keys_enabled = 0;
    table_hover_enabled = 0;
    // The browser put back the window as it was when it opened; the canvas has moved on
    // (new songs, the time) since.
    playlist_size_thumb();
    playlist_draw(list_scroll, LIST_ROWS_AND_BAR);
    put_with_pointer(player_canvas, 0, 0, x0(), y0(), PLAYER_W, PLAYER_H);
}

void player_follow_volume()
{
    HitBox &t = boxes[BOX_VOLUME];
    if (!player_canvas || pressed_box == BOX_VOLUME)
        return;   // a held thumb is the player's: the value it gives wins at its next move
    const int old = t.x;
    const int span = slider_right - slider_left - SLIDER_THUMB_W;
    t.x = slider_left + (span * player_state.volume) / 255;
    const SkinRect &strip = SKIN_VOL_STRIP;
    blit(player_skin, player_canvas, strip.x, strip.y, strip.x, strip.y, strip.w, strip.h);
    draw_slider_thumb(t.x, t.y, player_state.volume);
    show_canvas(std::min(old, t.x) - x0(), t.y - y0(), SLIDER_THUMB_W + std::abs(t.x - old) + 1,
                SLIDER_SHOW_H);
}
