// SPDX-License-Identifier: MIT
// tests/dialogs/browser_fixture.h -- a headless program with the file browser: folders made at
// test time, the browser opened through its request and driven by real passes of the main loop,
// and a recording stand-in for the player's song hook.
#pragma once

#include "../gui/interface_fixture.h"

#include "dialogs/background.h"
#include "dialogs/browser.h"
#include "dialogs/list_view.h"
#include "gui/buttons.h"
#include "video/keys.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bt {

namespace fs = std::filesystem;

constexpr int WX = 100, WY = 50;   // the 600 x 500 browser centred on 800 x 600

inline void touch(const std::string &path, const std::string &bytes = "")
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder below the system's temp folder, removed by the fixture.
inline std::string new_folder(std::vector<std::string> &made, const char *tag)
{
    const std::string dir = make_temp_dir(tag);
    made.push_back(dir);
    return dir;
}

// n empty files named prefix00.ext ... in dir.
inline void add_files(const std::string &dir, const char *prefix, int n, const char *ext)
{
    for (int i = 0; i < n; i++) {
        char name[64];
        snprintf(name, sizeof name, "%s%02d%s", prefix, i, ext);
        touch(dir + "/" + name);
    }
}

// The names of a folder's visible entries in the order the system lists them (checked against
// the lists without using the browser's own search).
inline std::vector<std::string> listed(const std::string &dir, bool folders, const char *ext)
{
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.' || e.is_directory() != folders)
            continue;
        if (!folders) {
            std::string low = name;
            for (char &c : low)
                c = (char)tolower((unsigned char)c);
            const std::string x = ext;
            if (low.size() < x.size() || low.compare(low.size() - x.size(), x.size(), x) != 0)
                continue;
        }
        out.push_back(name);
    }
    return out;
}

inline void pass(int x, int y, int buttons)
{
    set_mouse(x, y, buttons);
    main_loop_pass();
}

// The pointer gets there first: a press pass that also moved would drag a thumb it just took.
inline void press(int x, int y)
{
    pass(x, y, 0);
    pass(x, y, 1);
}

inline void release(int x, int y)
{
    pass(x, y, 0);   // seen up here ...
    pass(x, y, 0);   // ... released here
}

inline void click(int x, int y)
{
    press(x, y);
    release(x, y);
}

// Screen points of the browser's parts.
inline int folder_row_x() { return WX + FOLDER_ROWS_X + 120; }
inline int file_row_x() { return WX + FILE_ROWS_X + 120; }
inline int row_y(int k) { return WY + LIST_ROWS_Y + LIST_ROW_STEP * k + 8; }
inline void click_folder_row(int k) { click(folder_row_x(), row_y(k)); }
inline void click_file_row(int k) { click(file_row_x(), row_y(k)); }
inline int region_with_id(int kind, int id)
{
    for (int r = region_count - 1; r > dialog_window; r--)
        if (regions[r].kind == kind && regions[r].id == id)
            return r;
    return -1;
}
inline void click_region(int r) { click(ui::mid_x(r), ui::mid_y(r)); }
inline void click_button(int id) { click_region(region_with_id(REGION_BUTTON, id)); }

// The player's side of music mode: its window gives up input and asks for the browser.
inline void open_music(const std::string &dir)
{
    snprintf(music_dir, sizeof music_dir, "%s", dir.c_str());
    window_open = 1;
    keys_enabled = 0;
    table_hover_enabled = 0;
    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
}

inline void open_pictures(const std::string &dir)
{
    snprintf(picture_dir, sizeof picture_dir, "%s", dir.c_str());
    raise_browser_request(BROWSER_PICTURE);
    pass(mouse_x, mouse_y, 0);
}

inline std::string cwd()
{
    char buf[PATH_SIZE];
    return current_dir(buf, sizeof buf) ? buf : "";
}

// What the player was given.
struct SongLog {
    std::vector<std::pair<std::string, std::string>> songs;   // folder, name
    std::string refuse;                                       // a name the player turns down
};
inline SongLog song_log;
inline bool record_song(const char *folder, const char *name)
{
    if (song_log.refuse == name)
        return false;
    song_log.songs.emplace_back(folder, name);
    return true;
}

// Where the text of row k of a list (x = FOLDER_ROWS_X or FILE_ROWS_X) starts, window coords.
inline int row_text_y(int k) { return LIST_ROWS_Y + LIST_ROW_STEP * k + 2; }

// Row k of a list in dialog_image shows exactly `text` in `ink` on `paper`.
inline bool row_shows(int list_x, int k, const char *text, int ink, int paper)
{
    Bitmap want(LIST_ROW_W + 1, 15);
    clear_to_color(want.b, paper);
    textout_ex(want.b, list_font(), text, 2, 1, ink, -1);
    return same_area(dialog_image, list_x, LIST_ROWS_Y + LIST_ROW_STEP * k + 1, want.b, 0, 0,
                     LIST_ROW_W + 1, 15);
}

}   // namespace bt

class Browser : public ::testing::Test {
protected:
    std::vector<std::string> made;
    void SetUp() override
    {
        ui::Layout l;
        l.background = 1;
        ui::prepare(l);
        // The settings the picture commands write go to the test's own start folder.
        set_config_file((std::string(start_dir) + "/config.txt").c_str());
        bt::song_log = {};
        browser_add_song = bt::record_song;
        background_apply_request = 0;
        file_selected = folder_selected = -1;
        file_count = folder_count = 0;
        // A first pass of the loop, as a run has had before anything is clicked: screens
        // compared by a test are taken after it.
        bt::pass(400, 500, 0);
    }
    void TearDown() override
    {
        browser_add_song = nullptr;
        ui::finish();
        std::error_code ec;
        for (const std::string &d : made)
            bt::fs::remove_all(d, ec);
    }
    std::string folder(const char *tag = "browse") { return bt::new_folder(made, tag); }
};
