// SPDX-License-Identifier: MIT
// tests/gui/interface_fixture.h -- a headless program for the menus, keys, release dispatch and
// dialogs: a temporary start folder, the table composed, the clock stopped at a fixed minute,
// and real passes of the main loop driven like a player's mouse and keyboard.
#pragma once

#include "app/main_loop.h"
#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "dialogs/select_game.h"
#include "game/board.h"
#include "game/stats.h"
#include "gui/close_box.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "player/player.h"
#include "player/state.h"
#include "player/window.h"
#include "support/headless.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/press.h"
#include "table/reveal.h"
#include "table/screen.h"
#include "table/start.h"
#include "table/win.h"
#include "video/config.h"
#include "video/keys.h"
#include "video/pointer.h"
#include "video/system.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace ui {

struct Layout {
    int depth = 32;
    int fullscreen = 1;   // bars on, menu bar at 27
    int background = 0;
    int mplayer = 0;
};

inline void reset_interface_state()
{
    if (dialog_window > 0 && dialog_window < region_count)
        close_dialog_window();
    dialog_window = -1;
    dialog_kind = DIALOG_NONE;
    window_open = 0;
    dialog_pending = 0;
    confirm_for_exit = confirm_for_restart = 0;
    restart_enabled = 0;
    typed_number = field_digits = 0;
    memset(menu_request, 0, sizeof menu_request);
    menu_open = 0;
    open_menu = last_menu = -1;
    open_menu_code = 0;
    highlighted_slot = 0;
    keys_enabled = 1;
    select_game_state = 1;
    table_hover_enabled = 1;
    cards_left = 0;
    special_deal = 0;
    game_number = 0;
    browser_request = browser_open = browser_mode = 0;
    player_open_request = player_window_open = 0;
}

// The status bar's clock reads a fixed minute, so screens compared across passes never differ
// by the time; the real source comes back in finish().
inline time_t fixed_clock() { return 1110629220; }   // a moment in March 2005
inline time_t (*&saved_clock())()
{
    static time_t (*saved)() = nullptr;
    return saved;
}

inline void prepare(const Layout &l = Layout())
{
    headless_setup(l.depth);
    reset_interface_state();
    fullscreen = l.fullscreen;
    status_bar = 0;
    background = l.background;
    mplayer = l.mplayer;
    ms_deal = 1;
    alrand_deal = 0;
    animation = 0;
    animation_speed = 20;
    const std::string dir = make_temp_dir("ui");
    snprintf(start_dir, sizeof start_dir, "%s", dir.c_str());
    enter_dir(dir);
    game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
    session_won = session_lost = 0;
    // SONGBAY as a fresh run has it: nothing read yet, no window made, and its skin in the
    // start folder when the player is enabled, so a request for the window opens it.
    player_release_window();
    reset_player_state();
    if (l.mplayer) {
        std::filesystem::create_directories(dir + "/mplayer");
        std::error_code ec;
        std::filesystem::copy_file(GAME_DIR "/mplayer/mpdata.dat", dir + "/mplayer/mpdata.dat", ec);
        if (ec)
            ADD_FAILURE() << "no skin in " GAME_DIR "/mplayer";
    }
    setup_menu_model();
    if (!saved_clock())
        saved_clock() = clock_now;
    clock_now = fixed_clock;
    last_minute = 200;
    compose_screen(0);
    set_mouse(400, 500);
    update_pointer();
    // The clock shows its minute before the first pass, as it would after the loop's first
    // pass: screens a test takes now are what later passes keep.
    if (bars_on())
        update_clock();
}

inline void finish()
{
    reset_interface_state();
    if (saved_clock())
        clock_now = saved_clock();
    restore_cwd();
    std::error_code ec;
    if (start_dir[0] && strstr(start_dir, "tresselin-ui-"))
        std::filesystem::remove_all(start_dir, ec);
    start_dir[0] = '\0';
}

// One pass of the main loop with the mouse at (x, y) and the buttons as given.
inline void pass(int x, int y, int buttons)
{
    set_mouse(x, y, buttons);
    main_loop_pass();
}

inline void move_to(int x, int y) { pass(x, y, 0); }

// Press, a pass held, release: what a player's click is to the loop.
inline void click(int x, int y)
{
    pass(x, y, 1);
    pass(x, y, 1);
    pass(x, y, 0);
    pass(x, y, 0);
}

inline void press_at(int x, int y) { pass(x, y, 1); }

inline void release_at(int x, int y)
{
    pass(x, y, 0);
    pass(x, y, 0);
}

// A key read by the key handler alone (no other part of a pass runs).
inline void keys_once(int code)
{
    simulate_keypress(code);
    handle_key();
}

inline void key(int code)
{
    simulate_keypress(code);
    pass(mouse_x, mouse_y, 0);
}

// The composed screen as it is without the pointer.
inline std::unique_ptr<Bitmap> clean_screen()
{
    auto shot = std::make_unique<Bitmap>(back_buffer->w, back_buffer->h);
    blit(back_buffer, shot->b, 0, 0, 0, 0, back_buffer->w, back_buffer->h);
    blit(pointer_under, shot->b, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    return shot;
}

inline bool same_screen(const Bitmap &a, const Bitmap &b)
{
    return same_area(a.b, 0, 0, b.b, 0, 0, a.b->w, a.b->h);
}

// The same, outside one rectangle.
inline bool same_screen_except(const Bitmap &a, const Bitmap &b, int x, int y, int w, int h)
{
    for (int yy = 0; yy < a.b->h; yy++)
        for (int xx = 0; xx < a.b->w; xx++) {
            if (x <= xx && xx < x + w && y <= yy && yy < y + h)
                continue;
            if (getpixel(a.b, xx, yy) != getpixel(b.b, xx, yy))
                return false;
        }
    return true;
}

// Everything drawn into back_buffer also reached the screen.
inline bool screen_shows_back_buffer()
{
    return same_area(screen, 0, 0, back_buffer, 0, 0, back_buffer->w, back_buffer->h);
}

// Every pixel the dialog font sets for text, drawn at (x,y), has colour c on bmp.
inline bool shows_text(BITMAP *bmp, int x, int y, const char *text, int c, FONT *f = nullptr)
{
    if (!f)
        f = dialog_font();
    Bitmap t(text_length(f, text), text_height(f));
    const int other = c == 1 ? 2 : 1;
    clear_to_color(t.b, other);
    textout_ex(t.b, f, text, 0, 0, c, -1);
    int inked = 0;
    for (int ty = 0; ty < t.b->h; ty++)
        for (int tx = 0; tx < t.b->w; tx++)
            if (getpixel(t.b, tx, ty) == c) {
                inked++;
                if (getpixel(bmp, x + tx, y + ty) != c)
                    return false;
            }
    return inked > 0;
}

// Pixels of colour c in the rectangle (x, y, w, h) of bmp.
inline int count_colour(BITMAP *bmp, int x, int y, int w, int h, int c)
{
    int n = 0;
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            n += getpixel(bmp, xx, yy) == c;
    return n;
}

// Middle of a region, where a player would click it.
inline int mid_x(int r) { return regions[r].x + regions[r].w / 2; }
inline int mid_y(int r) { return regions[r].y + regions[r].h / 2; }

// The title of menu m (region index m) and an item of the open menu by id.
inline int item_region(int id)
{
    for (int p = 1; p < hover_count; p++)
        if (regions[hover_list[p]].kind == REGION_MENU_ITEM && regions[hover_list[p]].id == id)
            return hover_list[p];
    return -1;
}

inline int highlighted_id()
{
    return highlighted_slot > 0 ? regions[hover_list[highlighted_slot]].id : 0;
}

inline int requests_raised()
{
    int n = 0;
    for (auto &row : menu_request)
        for (int v : row)
            n += v;
    return n;
}

}   // namespace ui

class Interface : public ::testing::Test {
protected:
    void SetUp() override { ui::prepare(); }
    void TearDown() override { ui::finish(); }
};
