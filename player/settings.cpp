// SPDX-License-Identifier: MIT
// player/settings.cpp -- see the header.
#include "player/settings.h"

#include "gui/text_fit.h"
#include "platform/regular_file.h"
#include "platform/regular_packfile.h"
#include "platform/safe_write.h"
#include "player/state.h"
#include "video/config.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Lengths beyond this come only from a damaged file; they would overflow the seconds count.
constexpr int MAX_MINUTES = 99999;

SaveNotice playlist_notice;   // a failed save is said once until one works again

int32_t get_le32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

void put_le32(unsigned char *p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

// The record's bytes as the list keeps them. The file is data from outside: texts always end
// inside their fields and numbers stay where the player's arithmetic can take them.
void decode_entry(const unsigned char *rec, PlaylistEntry &e)
{
    memcpy(e.path, rec, PLAYLIST_PATH_SIZE);
    e.path[PLAYLIST_PATH_SIZE - 1] = '\0';
    copy_field_chars(e.name, PLAYLIST_NAME_SIZE,
                     reinterpret_cast<const char *>(rec) + PLAYLIST_PATH_SIZE, PLAYLIST_NAME_SIZE);
    const unsigned char *n = rec + PLAYLIST_PATH_SIZE + PLAYLIST_NAME_SIZE;
    e.size = std::max(0, get_le32(n));
    e.minutes = std::clamp(get_le32(n + 4), 0, MAX_MINUTES);
    e.seconds = std::clamp(get_le32(n + 8), 0, 59);
    e.mark = get_le32(n + 12) == 1 ? 1 : 0;
}

void encode_entry(const PlaylistEntry &e, unsigned char *rec)
{
    memset(rec, 0, PLAYLIST_RECORD_BYTES);
    memcpy(rec, e.path, PLAYLIST_PATH_SIZE);
    memcpy(rec + PLAYLIST_PATH_SIZE, e.name, PLAYLIST_NAME_SIZE);
    unsigned char *n = rec + PLAYLIST_PATH_SIZE + PLAYLIST_NAME_SIZE;
    put_le32(n, e.size);
    put_le32(n + 4, e.minutes);
    put_le32(n + 8, e.seconds);
    put_le32(n + 12, e.mark);
}

}   // namespace

bool player_file_path(char *buf, int size, const char *name)
{
    return join_path3(buf, size, start_dir, PLAYER_FOLDER, name);
}

void player_read_settings()
{
    PlayerState &p = player_state;
    p.count = std::clamp(read_config_int("player", "media_n", 0), 0, PLAYLIST_MAX);
    p.volume = std::clamp(read_config_int("player", "volume", 255), 0, 255);
    p.pan = std::clamp(read_config_int("player", "pan", 128), 0, 255);
}

void player_read_playlist()
{
    PlayerState &p = player_state;
    p.first_open = false;
    memset(p.entries, 0, sizeof p.entries);
    char path[PATH_SIZE];
    PACKFILE *f = nullptr;
    // A FIFO or a device in the list's place would hold the window's first opening for ever.
    if (p.count > 0 && player_file_path(path, sizeof path, PLAYLIST_FILE)) {
        errno = 0;
        f = pack_fopen_regular(path);
        if (!f && not_a_regular_file(errno))
            say_not_regular("mplayer/playlist.als");
    }
    if (!f) {
        p.count = 0;   // no list on disk: an empty list, whatever media_n says
        return;
    }
    unsigned char rec[PLAYLIST_RECORD_BYTES];
    for (int i = 0; i < p.count; i++) {
        // A short last record still gives what it holds; the rest of the slot stays zero.
        memset(rec, 0, sizeof rec);
        const long got = pack_fread(rec, PLAYLIST_RECORD_BYTES, f);
        if (got <= 0)
            break;
        decode_entry(rec, p.entries[i]);
        if (got < PLAYLIST_RECORD_BYTES)
            break;
    }
    pack_fclose(f);
}

void player_load_settings()
{
    player_read_settings();
    player_read_playlist();
}

void player_load_settings_once()
{
    if (player_state.first_open)
        player_load_settings();
}

bool player_save_settings()
{
    const PlayerState &p = player_state;
    char path[PATH_SIZE];
    int list_error = ENAMETOOLONG;
    bool ok = player_file_path(path, sizeof path, PLAYLIST_FILE);
    if (ok) {
        std::vector<unsigned char> bytes(static_cast<size_t>(p.count) * PLAYLIST_RECORD_BYTES);
        for (int i = 0; i < p.count; i++)
            encode_entry(p.entries[i], bytes.data() + static_cast<size_t>(i) * PLAYLIST_RECORD_BYTES);
        ok = write_file_whole(path, bytes.data(), bytes.size(), &list_error);
    }
    // media_n must say how many records the file on disk holds: a count that outgrew the
    // file would show blank songs at the next start.
    if (ok)
        set_config_int("player", "media_n", p.count);
    set_config_int("player", "volume", p.volume);
    set_config_int("player", "pan", p.pan);
    // Written now rather than at exit, so the file and the count agree even if the run
    // ends abruptly.
    int config_error = 0;
    const bool config_ok = save_config_quietly(config_error);
    // One full disk is one failure: a list and settings refused together are said in one line.
    if (!ok)
        note_save(playlist_notice, false,
                  config_ok ? "mplayer/playlist.als could not be written: the old list is kept "
                              "on disk"
                            : "mplayer/playlist.als could not be written: the old list is kept "
                              "on disk, and config.txt the settings it had",
                  list_error);
    else
        note_save(playlist_notice, true, "");
    if (ok || config_ok)
        note_config_save(config_ok, config_error);
    return ok;
}
