// SPDX-License-Identifier: MIT
// dialogs/background.cpp -- see the header.
#include "dialogs/background.h"

#include "dialogs/browser.h"
#include "dialogs/list_view.h"
#include "game/board.h"
#include "platform/dos_fs.h"
#include "platform/folders.h"
#include "table/cells.h"
#include "table/render.h"
#include "table/screen.h"
#include "video/config.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int MAX_NUMBERED = 999;   // stem-2 ... stem-999: plenty before giving up

// A name the table's loader opens and config.txt keeps as it is.
bool plain_name(const char *name)
{
    const size_t n = strlen(name);
    if (n == 0 || n >= (size_t)BG_NAME_SIZE || name[0] == ' ' || name[n - 1] == ' ')
        return false;
    for (const char *p = name; *p; p++)
        if (*p < ' ' || *p > '~' || *p == '#')
            return false;
    return true;
}

// name made plain: odd characters become '_', and a long stem is cut so ".jpg" survives.
void make_plain(const char *name, char *out, int size)
{
    const char *dot = strrchr(name, '.');
    const char *ext = dot ? dot : "";
    char stem[BG_NAME_SIZE];
    const size_t stem_len = dot ? (size_t)(dot - name) : strlen(name);
    int o = 0;
    for (size_t i = 0; i < stem_len && o < (int)sizeof stem - 1; i++) {
        const unsigned char c = (unsigned char)name[i];
        stem[o++] = (c <= ' ' || c > '~' || c == '#') ? '_' : (char)c;
    }
    stem[o] = '\0';
    char clean_ext[16];
    int e = 0;
    for (const char *p = ext; *p && e < (int)sizeof clean_ext - 1; p++) {
        const unsigned char c = (unsigned char)*p;
        clean_ext[e++] = (c <= ' ' || c > '~' || c == '#') ? '_' : (char)c;
    }
    clean_ext[e] = '\0';
    if (o == 0)
        snprintf(stem, sizeof stem, "picture");
    const int room = size - 1 - e;
    snprintf(out, size, "%.*s%s", room > 0 ? room : 0, stem, clean_ext);
}

// The k-th candidate: the name itself for k 1, "stem-k.ext" after, cut to fit BG_NAME_SIZE.
void candidate(const char *base, int k, char *out, int size)
{
    if (k == 1) {
        snprintf(out, size, "%s", base);
        return;
    }
    const char *dot = strrchr(base, '.');
    const int stem_len = dot ? (int)(dot - base) : (int)strlen(base);
    const char *ext = dot ? dot : "";
    char suffix[16];
    snprintf(suffix, sizeof suffix, "-%d", k);
    const int room = size - 1 - (int)strlen(suffix) - (int)strlen(ext);
    const int keep = stem_len < room ? stem_len : (room > 0 ? room : 0);
    const std::string name = std::string(base, (size_t)keep) + suffix + ext;
    const size_t n = std::min(name.size(), (size_t)size - 1);
    memcpy(out, name.data(), n);
    out[n] = '\0';
}

// A picture whose own name config.txt cannot keep may lie in bg/ already under a plain name
// (its copy from an earlier choice, or the same bytes put there by hand): that one is used
// rather than a copy more.
bool plain_copy_there(const char *source, const char *bg_folder, char *stored, int size)
{
    struct stat st;
    if (stat(source, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bool found = false;
    scan_entries(bg_folder, [&](const FolderItem &item) {
        char path[PATH_SIZE];
        if (item.folder || item.size != (long long)st.st_size || !plain_name(item.name) ||
            !join_path(path, sizeof path, bg_folder, item.name) || !same_file_content(source, path))
            return true;
        snprintf(stored, size, "%s", item.name);
        found = true;
        return false;
    });
    return found;
}

}   // namespace

bool place_picture(const char *source, const char *name, const char *bg_folder, char *stored,
                   int size, int *error)
{
    int ignored = 0;
    int &why = error ? *error : ignored;
    why = 0;
    char base[BG_NAME_SIZE];
    if (plain_name(name))
        snprintf(base, sizeof base, "%s", name);
    else
        make_plain(name, base, sizeof base);
    if (!make_folder(bg_folder)) {
        why = errno ? errno : ENOTDIR;
        return false;
    }
    if (!plain_name(name) && plain_copy_there(source, bg_folder, stored, size))
        return true;
    for (int k = 1; k <= MAX_NUMBERED; k++) {
        char cand[BG_NAME_SIZE], target[PATH_SIZE];
        candidate(base, k, cand, sizeof cand);
        if (!join_path(target, sizeof target, bg_folder, cand)) {
            why = ENAMETOOLONG;
            return false;
        }
        // A link to the very picture (a shipped one) counts as the picture itself.
        if (same_file_content(source, target)) {
            snprintf(stored, size, "%s", cand);
            return true;
        }
        if (path_exists(target))
            continue;   // a different picture has this name: never replace it
        if (!copy_file_into(source, bg_folder, cand, TABLE_PICTURE_MAX_BYTES, &why)) {
            if (path_exists(target))
                continue;   // somebody took the name meanwhile
            return false;
        }
        snprintf(stored, size, "%s", cand);
        return true;
    }
    why = EEXIST;   // every numbered name is taken by another picture
    return false;
}

void apply_background()
{
    background_apply_request = 0;
    if (file_selected < 0 || file_selected >= file_count)
        return;
    const int chosen = file_selected;
    file_list[chosen].selected = 0;

    char source[PATH_SIZE], bg_folder[PATH_SIZE], stored[BG_NAME_SIZE], placed[PATH_SIZE];
    if (!join_path(source, sizeof source, picture_dir, file_entry_name(chosen)) ||
        !join_path(bg_folder, sizeof bg_folder, start_dir, "bg"))
        return;
    // A picture the table could never show is refused before anything is copied; one it can
    // is decoded here once, and the table is handed that decode rather than reading the copy.
    BITMAP *pic = decode_table_picture(source);
    if (!pic)
        return;   // the old picture stays, and so does its name
    int why = 0;
    if (!place_picture(source, file_entry_name(chosen), bg_folder, stored, sizeof stored, &why) ||
        !join_path(placed, sizeof placed, bg_folder, stored)) {
        // The browser closes all the same; without this line the player would take the old
        // table for the new picture failing to show.
        printf("The picture could not be copied into bg/ (%s): the table keeps its picture\n",
               strerror(why ? why : ENAMETOOLONG));
        fflush(stdout);
        destroy_bitmap(pic);
        return;
    }
    keep_table_picture(placed, pic);

    set_config_string("tresselin", "bg", stored);
    save_config();   // now, as Options does: a run ended by a signal or a crash keeps it
    const char *back = get_config_string("tresselin", "bg", "NONE");
    snprintf(bg, sizeof bg, "%s", back ? back : "NONE");

    compose_screen(1);   // the table with the new picture; the regions of the game stay
    draw_cells();
    if (cards_left != 0)
        redraw_board();
}
