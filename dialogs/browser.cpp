// SPDX-License-Identifier: MIT
// dialogs/browser.cpp -- see the header.
//
// The browser works in the process's current folder: the lists are scanned from ".", folders
// are entered with a change of directory and the folder line shows what the system reports
// afterwards. A change that fails, or leads to a folder whose path would not fit, leaves the
// folder as it was, and the refresh that follows shows it again.
#include "dialogs/browser.h"

#include "dialogs/dialog.h"
#include "dialogs/list_view.h"
#include "game/board.h"
#include "gui/buttons.h"
#include "gui/frame.h"
#include "gui/regions.h"
#include "gui/text_fit.h"
#include "platform/folders.h"
#include "video/config.h"
#include "video/jpeg_check.h"
#include "video/overlay.h"
#include "video/system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

char music_dir[PATH_SIZE] = "";
char picture_dir[PATH_SIZE] = "";
char browser_cwd[PATH_SIZE] = "";
int folder_selected = -1;
int file_selected = -1;
int cwd_button = -1;
bool (*browser_add_song)(const char *folder, const char *name) = nullptr;

namespace {

constexpr int NAME_SIZE = 256;        // a file name as the system allows it, and its terminator
constexpr long long PREVIEW_MAX_BYTES = 64LL * 1024 * 1024;   // bigger files get no preview

struct Box {
    int x, y, w, h;
};
struct Layout {
    int folder_rows, file_rows;
    Box folder_box, file_box;
};
//                             rows      folder box            file box
const Layout MUSIC_LAYOUT = {24, 24, {8, 75, 289, 388}, {302, 75, 289, 388}};
const Layout PICTURE_LAYOUT = {25, 17, {8, 75, 289, 404}, {302, 75, 289, 276}};

struct Command {
    const char *label;
    int id;
    int x, y, w, h;   // box, window coordinates
    int tx, ty;       // label
};
const Command MUSIC_COMMANDS[] = {
    //  label            id                 x    y    w    h   tx   ty
    {"Select CWD",     SELECT_CWD_ID,     55, 470, 90, 20, 65, 474},
    {"Select folder",  SELECT_FOLDER_ID,  155, 470, 90, 20, 163, 474},
    {"Select file[s]", SELECT_FILES_ID,   405, 470, 90, 20, 415, 474},
};
const Command PICTURE_COMMAND =
    {"Select background", SELECT_BACKGROUND_ID, 452, 413, 125, 20, 461, 417};

// Drive buttons: 25 x 18, one every 29 pixels from x 7; the Up button below the first.
constexpr int DRIVE_X = 7, DRIVE_Y = 26, DRIVE_STEP = 29, DRIVE_W = 25, DRIVE_H = 18;
constexpr int UP_X = 7, UP_Y = 51, UP_W = 25, UP_H = 18;
// The folder line: at opening the whole bar with "CWD:"; after a change only the path's part,
// from where the opening's path begins to the bar's end.
constexpr int LINE_X1 = 33, LINE_X2 = 593, LINE_TEXT_X = 40;
constexpr const char *LINE_PREFIX = "CWD:";
// The preview: an outline around a 124 x 124 face-coloured well.
constexpr int PREVIEW_X = 316, PREVIEW_Y = 362, PREVIEW_SIZE = 124;

int open_mode = BROWSER_PICTURE;   // the mode of the open (or last) browser
char folder_names[MAX_FOLDER_ENTRIES][NAME_SIZE];
char file_names[MAX_FILE_ENTRIES][NAME_SIZE];

bool browser_ready()
{
    return browser_open == 1 && dialog_image && dialog_window > 0 && dialog_window < region_count;
}

void show_from_image(int x, int y, int w, int h)
{
    const Region &win = regions[dialog_window];
    put_with_pointer(dialog_image, x, y, win.x + x, win.y + y, w, h);
}

// Text in the bar's colours, kept inside the bar however long the path.
void print_in_bar(int x1, int x2, int tx, const char *prefix)
{
    char shown[PATH_SIZE];
    shown_text(list_font(), browser_cwd, shown, sizeof shown, PATH_SIZE);
    rectfill(dialog_image, x1, UP_Y, x2, UP_Y + UP_H, col_shadow);
    set_clip_rect(dialog_image, x1, UP_Y, x2, UP_Y + UP_H);
    if (prefix)
        textprintf_ex(dialog_image, list_font(), tx, UP_Y + 3, col_white, -1, "%s  %s", prefix,
                      shown);
    else
        textprintf_ex(dialog_image, list_font(), tx, UP_Y + 3, col_white, -1, "%s", shown);
    set_clip_rect(dialog_image, 0, 0, dialog_image->w - 1, dialog_image->h - 1);
}

// Where the opening's "CWD:  " ends and its path begins. Measured in the list font: a fixed x
// from a wider font would leave the first pixels of the old path standing before the new one.
int path_x()
{
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%s  ", LINE_PREFIX);
    return LINE_TEXT_X + text_length(list_font(), prefix);
}

// After a folder change: only the path's part of the bar is repainted and shown, so the line
// reads exactly as an opening in the new folder shows it.
void show_folder_line()
{
    const int x = path_x();
    print_in_bar(x, LINE_X2, x, nullptr);
    show_from_image(x, UP_Y, LINE_X2 - x + 1, UP_H + 1);
}

// Enters path; browser_cwd becomes the folder the system reports. A folder that cannot be
// entered, or whose path does not fit browser_cwd, leaves everything as it was. Every way in
// (Up, a drive, a folder) takes the same whole 255 bytes: a narrower limit on some would make
// folders the line can show impossible to reach by those ways.
bool enter_folder(const char *path)
{
    if (!change_dir(path))
        return false;
    char now[PATH_SIZE];
    if (current_dir(now, sizeof now)) {
        memcpy(browser_cwd, now, sizeof browser_cwd);
        return true;
    }
    // Too deep to show: back where the listing is from (or, if that went away, the start).
    if (!change_dir(browser_cwd) && change_dir(start_dir))
        snprintf(browser_cwd, sizeof browser_cwd, "%s", start_dir);
    return false;
}

// The remembered folder of the mode, or the start folder when it went away meanwhile.
void enter_first_folder(const char *want)
{
    char now[PATH_SIZE];
    if ((change_dir(want) || change_dir(start_dir)) && current_dir(now, sizeof now))
        memcpy(browser_cwd, now, sizeof browser_cwd);
    else
        snprintf(browser_cwd, sizeof browser_cwd, "%s", want);
}

// One button per drive whose root can be entered, labelled as DOS named drives.
void add_drive_buttons()
{
    int k = 0;
    for (int d = 0; d < drive_count(); d++) {
        char root[PATH_SIZE];
        if (!drive_root(d, root, sizeof root) || !change_dir(root))
            continue;
        const char letter = drive_letter(d);
        const char label[] = {letter, ':', '\\', '\0'};
        make_button(dialog_image, label, DRIVE_X + 4 + DRIVE_STEP * k, DRIVE_Y + 3,
                    DRIVE_X + DRIVE_STEP * k, DRIVE_Y, DRIVE_W, DRIVE_H, (unsigned char)letter);
        k++;
    }
}

void make_command(const Command &c)
{
    make_button(dialog_image, c.label, c.tx, c.ty, c.x, c.y, c.w, c.h, c.id);
}

void show_lists_from_top()
{
    size_thumbs();
    draw_file_rows(0, PAINT_ROWS_AND_BAR);
    draw_folder_rows(0, PAINT_ROWS_AND_BAR);
}

// The end of every folder change: no choice survives it, and both lists start at the top.
void refresh_lists()
{
    for (int e = 0; e < file_count; e++)
        file_list[e].selected = 0;
    if (folder_selected >= 0 && folder_selected < folder_count)
        folder_list[folder_selected].selected = 0;
    scan_folder();
    show_lists_from_top();
}

void go_up()
{
    enter_folder("..");   // at a root ".." is the root itself
    show_folder_line();
    refresh_lists();
}

void go_to_drive(int id)
{
    for (int d = 0; d < drive_count(); d++) {
        char root[PATH_SIZE];
        if ((unsigned char)drive_letter(d) != id || !drive_root(d, root, sizeof root))
            continue;
        enter_folder(root);
        show_folder_line();
        refresh_lists();
        return;
    }
}

void open_chosen_folder(int e, int row)
{
    for (int f = 0; f < file_count; f++)
        file_list[f].selected = 0;
    folder_list[e].selected = 0;
    regions[row].pressed = 0;
    enter_folder(folder_entry_name(e));
    show_folder_line();
    scan_folder();
    show_lists_from_top();
}

// The clicked picture's top-left 124 x 124, unscaled; a file that cannot be decoded leaves
// the well empty.
void show_preview(int e)
{
    rectfill(dialog_image, PREVIEW_X, PREVIEW_Y, PREVIEW_X + PREVIEW_SIZE - 1,
             PREVIEW_Y + PREVIEW_SIZE - 1, col_face);
    if (BITMAP *pic = load_jpeg_corner_file(file_entry_name(e), PREVIEW_MAX_BYTES, PREVIEW_SIZE,
                                            PREVIEW_SIZE)) {
        blit(pic, dialog_image, 0, 0, PREVIEW_X, PREVIEW_Y, pic->w, pic->h);
        destroy_bitmap(pic);
    }
    show_from_image(PREVIEW_X, PREVIEW_Y, PREVIEW_SIZE, PREVIEW_SIZE);
}

void folder_row_press(int r)
{
    const int e = folder_row_entry(r);
    if (e < 0)
        return;
    if (folder_list[e].selected == 1) {
        open_chosen_folder(e, r);   // the second click on the chosen folder enters it
        return;
    }
    set_folder_highlight(e, true);
    if (folder_selected != -1 && folder_selected != e)
        set_folder_highlight(folder_selected, false);
    folder_selected = e;
}

void file_row_press(int r)
{
    const int e = file_row_entry(r);
    if (e < 0)
        return;
    if (file_list[e].selected == 1) {
        set_file_highlight(e, false);
        if (open_mode == BROWSER_PICTURE)
            file_selected = -1;   // the preview stays on view
        return;
    }
    set_file_highlight(e, true);
    if (open_mode == BROWSER_PICTURE) {
        show_preview(e);
        // One picture at most is chosen.
        if (file_selected != -1 && file_selected != e)
            set_file_highlight(file_selected, false);
    }
    file_selected = e;
}

void add_songs(bool marked_only)
{
    for (int e = 0; e < file_count; e++) {
        if (marked_only) {
            if (file_list[e].selected != 1)
                continue;
            file_list[e].selected = 0;
        }
        if (browser_add_song)
            browser_add_song(browser_cwd, file_entry_name(e));   // a refusal skips that one
    }
}

void close_by_command()
{
    close_dialog_window();
    select_game_state = cards_left == 0 ? 1 : 0;
}

void select_folder()
{
    if (folder_selected >= 0 && folder_selected < folder_count) {
        folder_list[folder_selected].selected = 0;
        // A chosen folder that cannot be entered leaves the folder as it was, like any failing
        // change: the scan is then of the current folder, and its files are the ones added.
        enter_folder(folder_entry_name(folder_selected));
        scan_folder();
    }
    add_songs(false);
    close_by_command();
}

void run_command(int r)
{
    const int id = regions[r].id;
    if (r == cwd_button) {
        go_up();
    } else if (open_mode == BROWSER_MUSIC && id == SELECT_CWD_ID) {
        add_songs(false);
        close_by_command();
    } else if (open_mode == BROWSER_MUSIC && id == SELECT_FOLDER_ID) {
        select_folder();
    } else if (open_mode == BROWSER_MUSIC && id == SELECT_FILES_ID) {
        add_songs(true);
        close_by_command();
    } else if (open_mode == BROWSER_PICTURE && id == SELECT_BACKGROUND_ID) {
        if (file_selected != -1)
            background_apply_request = 1;   // applied once the browser is gone, this pass
        close_by_command();
    } else {
        go_to_drive(id);
    }
}

} // namespace

void scan_folder()
{
    folder_selected = -1;
    file_selected = -1;
    folder_count = 0;
    file_count = 0;
    const char *mask = open_mode == BROWSER_MUSIC ? "*.mp3" : "*.jpg";
    scan_entries(".", [mask](const FolderItem &item) {
        if (item.folder) {
            if (folder_count < MAX_FOLDER_ENTRIES) {
                copy_whole_chars(folder_names[folder_count], NAME_SIZE, item.name);
                copy_whole_chars(folder_list[folder_count].name, LIST_NAME_SIZE, item.name);
                folder_list[folder_count].selected = 0;
                folder_count++;
            }
        } else if (file_count < MAX_FILE_ENTRIES && mask_matches(mask, item.name)) {
            copy_whole_chars(file_names[file_count], NAME_SIZE, item.name);
            copy_whole_chars(file_list[file_count].name, LIST_NAME_SIZE, item.name);
            file_list[file_count].size = (int32_t)std::min<long long>(item.size, INT32_MAX);
            file_list[file_count].selected = 0;
            file_count++;
        }
        // Both tables full: the rest of a huge folder is not worth reading.
        return folder_count < MAX_FOLDER_ENTRIES || file_count < MAX_FILE_ENTRIES;
    });
    folder_top = 0;
    file_top = 0;
}

const char *folder_entry_name(int e)
{
    return e >= 0 && e < folder_count ? folder_names[e] : "";
}

const char *file_entry_name(int e)
{
    return e >= 0 && e < file_count ? file_names[e] : "";
}

void open_browser()
{
    browser_request = 0;
    const int mode = browser_mode == BROWSER_MUSIC ? BROWSER_MUSIC : BROWSER_PICTURE;
    browser_open = 1;   // before the buttons are made: they take the list font
    folder_thumb = file_thumb = -1;
    folder_row0 = file_row0 = -1;
    cwd_button = -1;
    // press, release, closing, moved
    static constexpr DialogHandlers handlers = {browser_press, browser_release, browser_closing,
                                                move_list_tracks};
    if (!open_dialog_window(dialog_x(BROWSER_W), dialog_y(BROWSER_H), BROWSER_W, BROWSER_H,
                            handlers)) {
        browser_open = 0;
        if (mode == BROWSER_MUSIC)
            player_window_open = 1;   // the player must not wait for a browser that never came
        return;
    }
    open_mode = mode;
    draw_dialog_title("Browser");

    // Probing the drives changes the current folder; the mode's folder is entered after it.
    add_drive_buttons();
    enter_first_folder(mode == BROWSER_MUSIC ? music_dir : picture_dir);
    cwd_button = region_count;
    make_button(dialog_image, "Up", UP_X + 5, UP_Y + 2, UP_X, UP_Y, UP_W, UP_H, 0);
    print_in_bar(LINE_X1, LINE_X2, LINE_TEXT_X, LINE_PREFIX);

    const Layout &l = mode == BROWSER_MUSIC ? MUSIC_LAYOUT : PICTURE_LAYOUT;
    folder_rows = l.folder_rows;
    file_rows = l.file_rows;
    make_list_box(l.folder_box.x, l.folder_box.y, l.folder_box.w, l.folder_box.h);
    make_list_box(l.file_box.x, l.file_box.y, l.file_box.w, l.file_box.h);
    if (mode == BROWSER_MUSIC) {
        for (const Command &c : MUSIC_COMMANDS)
            make_command(c);
    } else {
        rect(dialog_image, PREVIEW_X - 1, PREVIEW_Y - 1, PREVIEW_X + PREVIEW_SIZE,
             PREVIEW_Y + PREVIEW_SIZE, col_black);
        textout_ex(dialog_image, list_font(), "Preview", 355, 416, col_black, -1);
        make_command(PICTURE_COMMAND);
    }

    scan_folder();
    make_list_rows();
    show_dialog_window();
    show_lists_from_top();
}

void browser_press()
{
    if (!browser_ready())
        return;
    for (int r = region_count - 1; r > dialog_window + 1; r--) {
        if (!pointer_inside(r))
            continue;
        switch (regions[r].kind) {
        case REGION_SCROLL_ARROW: press_scroll_arrow(r); return;
        case REGION_THUMB: press_thumb(r); return;
        case REGION_FOLDER_ROW: folder_row_press(r); return;
        case REGION_FILE_ROW: file_row_press(r); return;
        default: break;
        }
    }
}

void browser_release()
{
    for (int r = region_count - 1; browser_ready() && r > dialog_window + 1; r--) {
        if (r >= region_count || regions[r].pressed != 1)
            continue;
        const int kind = regions[r].kind;
        if (kind == REGION_BUTTON) {
            if (release_control(r, FRAME_BUTTON_UP))
                run_command(r);   // may close the window: the loop test sees it
        } else if (kind == REGION_SCROLL_ARROW || kind == REGION_THUMB) {
            release_scroll_part(r);
        }
    }
}

void browser_closing()
{
    if (browser_open != 1)
        return;
    char *keep = open_mode == BROWSER_MUSIC ? music_dir : picture_dir;
    memcpy(keep, browser_cwd, PATH_SIZE);
    // config.txt, the statistics and bg/ are all found from the start folder.
    change_dir(start_dir);
    folder_thumb = file_thumb = -1;
    folder_row0 = file_row0 = -1;
    cwd_button = -1;
}

bool browser_thumb_pressed()
{
    return browser_open == 1 && thumb_held();
}
