// SPDX-License-Identifier: MIT
// player/remote.cpp -- see the header. The two MPRIS interfaces as sd-bus tables: the root one
// (Raise, identity) and the player one (transport, what plays, what may be asked).
#include "player/remote.h"

#include "gui/menus.h"
#include "gui/modal.h"
#include "platform/session_bus.h"
#include "player/covers.h"
#include "player/settings.h"
#include "player/state.h"
#include "player/stream/tags.h"
#include "player/transport.h"
#include "player/window.h"
#include "video/config.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <systemd/sd-bus.h>

namespace {

constexpr const char *ROOT_INTERFACE = "org.mpris.MediaPlayer2";
constexpr const char *PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player";
constexpr int TRACK_ID_SIZE = 64;   // REMOTE_TRACK_PREFIX and an index or "Unlisted"

RemoteCommand pending = RemoteCommand::NONE;   // noted by a handler, carried out after it
// The arguments of a pending SEEK, SET_POSITION or SET_VOLUME.
struct Asked {
    long long us;                   // Seek's offset, SetPosition's place
    char track_id[TRACK_ID_SIZE];   // SetPosition's track; a longer one is no track of ours
    double volume;                  // not NaN
};
Asked asked;
sd_bus_slot *root_slot = nullptr;              // the tables stay on the bus while these live
sd_bus_slot *player_slot = nullptr;

// What the desktop was last told, so a change (whoever made it: the window's buttons, a
// song's end, the bus) is sent once.
struct Told {
    const char *status;
    char track_id[TRACK_ID_SIZE];
    std::string title;
    int described;   // the tag reading the rest of the metadata comes from
    long long length_us;
    bool has_songs;
    bool can_pause;
    int volume;
    int seeks;
};
Told told;
bool told_once = false;

// The media keys work from the game's first moment, not only once SONGBAY's window has been
// opened: what needs the list reads it first, as the window's first opening would (once in a
// run, and without drawing anything).
void need_list()
{
    if (mplayer == 1)
        player_load_settings_once();
}

bool has_songs() { return player_state.count > 0; }
bool can_pause() { return player_state.playing || has_songs(); }
// A song is loaded, playing or paused (it may have left the list since).
bool song_loaded() { return player_state.song != nullptr && !player_state.need_new_song; }

// Copies text, replacing every byte that is not part of well-formed UTF-8 with '?': the bus
// refuses other strings, and file names are whatever bytes the file system holds.
void utf8_copy(char *out, int size, const char *in)
{
    int o = 0;
    const auto *s = reinterpret_cast<const unsigned char *>(in);
    while (*s && o < size - 1) {
        int len = *s < 0x80 ? 1 : (*s >> 5) == 6 ? 2 : (*s >> 4) == 14 ? 3 : (*s >> 3) == 30 ? 4 : 0;
        for (int k = 1; k < len; k++)
            if ((s[k] & 0xc0) != 0x80)
                len = 0;   // also stops at the terminator, which is no continuation byte
        if (len > 1) {
            const unsigned cp =
                len == 2 ? (s[0] & 0x1fu) << 6 | (s[1] & 0x3fu)
                : len == 3 ? (s[0] & 0x0fu) << 12 | (s[1] & 0x3fu) << 6 | (s[2] & 0x3fu)
                           : (s[0] & 0x07u) << 18 | (s[1] & 0x3fu) << 12 | (s[2] & 0x3fu) << 6 |
                                 (s[3] & 0x3fu);
            const unsigned least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
                len = 0;   // overlong forms, surrogates and beyond Unicode are not UTF-8
        }
        if (len == 0 || o + len > size - 1) {
            if (len > 1)
                break;   // a whole character that does not fit ends the text
            out[o++] = '?';
            s++;
            continue;
        }
        memcpy(out + o, s, len);
        o += len;
        s += len;
    }
    out[o] = '\0';
}

// The loaded song's tags and addresses, read when it became the loaded one: every pass asks
// whether the desktop needs telling, and a tag with a cover takes milliseconds to read.
struct Described {
    std::string path;   // the song they belong to; "" for none
    SongTags tags;      // the cover's bytes are let go once it is in the cache
    std::string url, art_url;
    int serial = 0;     // counts readings, so a change of song is told however alike they are
};
Described described;

void read_description()
{
    const PlayerState &p = player_state;
    if (described.path == p.current_path)
        return;
    described.path = p.current_path;
    described.serial++;
    read_song_tags(p.current_path, described.tags);
    described.url = p.current_path[0] == '/' ? file_uri(p.current_path) : std::string();
    cover_file_uri(described.tags.cover, described.tags.cover_ext, described.art_url);
    described.tags.cover = std::vector<unsigned char>();
}

// The loaded song as the desktop sees it: its id, its title, its length.
void describe_song(Told &t)
{
    const PlayerState &p = player_state;
    t.title.clear();
    t.described = 0;
    t.length_us = 0;
    if (!song_loaded()) {
        snprintf(t.track_id, sizeof t.track_id, "%s", REMOTE_NO_TRACK);
        return;
    }
    char name[PLAYLIST_NAME_SIZE];
    if (p.current >= 0 && p.current < p.count) {
        snprintf(t.track_id, sizeof t.track_id, "%s%d", REMOTE_TRACK_PREFIX, p.current);
        snprintf(name, sizeof name, "%.*s", PLAYLIST_NAME_SIZE - 1, p.entries[p.current].name);
    } else {
        // Removed from the list while it plays on: still the song in the speakers.
        snprintf(t.track_id, sizeof t.track_id, "%sUnlisted", REMOTE_TRACK_PREFIX);
        const char *slash = strrchr(p.current_path, '/');
        snprintf(name, sizeof name, "%.*s", PLAYLIST_NAME_SIZE - 1,
                 slash ? slash + 1 : p.current_path);   // cut as the list cuts names
    }
    read_description();
    t.described = described.serial;
    if (!described.tags.title.empty()) {
        t.title = described.tags.title;
    } else {
        // No title in the tags, or none fit to show: the name the list shows.
        char title[PLAYLIST_NAME_SIZE];
        utf8_copy(title, sizeof title, name);
        t.title = title;
    }
    t.length_us = static_cast<long long>(p.song_total_secs) * 1000000;
}

Told now_state()
{
    Told t;
    t.status = remote_playback_status();
    describe_song(t);
    t.has_songs = has_songs();
    t.can_pause = can_pause();
    t.volume = player_state.volume;
    t.seeks = player_seek_count();
    return t;
}

// --- handlers: they note the command; remote_serve carries it out ---

int note(sd_bus_message *m, RemoteCommand c)
{
    pending = c;
    return sd_bus_reply_method_return(m, "");
}

int on_raise(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::RAISE); }
int on_play(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::PLAY); }
int on_pause(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::PAUSE); }
int on_play_pause(sd_bus_message *m, void *, sd_bus_error *)
{
    return note(m, RemoteCommand::PLAY_PAUSE);
}
int on_stop(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::STOP); }
int on_next(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::NEXT); }
int on_previous(sd_bus_message *m, void *, sd_bus_error *)
{
    return note(m, RemoteCommand::PREVIOUS);
}
// The game ends only through its own Exit, which asks about a game in progress (CanQuit is
// false): Quit is answered and ignored, as the interface asks.
int on_ignored(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::NONE); }
int on_seek(sd_bus_message *m, void *, sd_bus_error *)
{
    int64_t offset = 0;
    const int r = sd_bus_message_read(m, "x", &offset);
    if (r < 0)
        return r;
    asked.us = offset;
    return note(m, RemoteCommand::SEEK);
}
int on_set_position(sd_bus_message *m, void *, sd_bus_error *)
{
    const char *track = nullptr;
    int64_t at = 0;
    const int r = sd_bus_message_read(m, "ox", &track, &at);
    if (r < 0)
        return r;
    // Cut to the buffer, a longer id could come out equal to ours: it is none of ours.
    if (snprintf(asked.track_id, sizeof asked.track_id, "%s", track) >=
        static_cast<int>(sizeof asked.track_id))
        asked.track_id[0] = '\0';
    asked.us = at;
    return note(m, RemoteCommand::SET_POSITION);
}
int on_open_uri(sd_bus_message *, void *, sd_bus_error *error)
{
    return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED,
                            "SONGBAY plays the songs of its list only");
}

// --- property getters ---

int get_true(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
             sd_bus_error *)
{
    return sd_bus_message_append(reply, "b", 1);
}
int get_false(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
              sd_bus_error *)
{
    return sd_bus_message_append(reply, "b", 0);
}
int get_identity(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                 void *, sd_bus_error *)
{
    return sd_bus_message_append(reply, "s", "SONGBAY");
}
int get_desktop_entry(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                      void *, sd_bus_error *)
{
    return sd_bus_message_append(reply, "s", "tresselin");   // dist/tresselin.desktop
}
int get_no_schemes(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                   void *, sd_bus_error *)
{
    return sd_bus_message_append(reply, "as", 0);
}
int get_mime_types(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                   void *, sd_bus_error *)
{
    return sd_bus_message_append(reply, "as", 1, "audio/mpeg");
}
int get_status(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
               sd_bus_error *)
{
    return sd_bus_message_append(reply, "s", remote_playback_status());
}
// One {sv} entry of an a{sv}, the array's own signature "as" for a list of strings.
int append_artists(sd_bus_message *reply, const std::vector<std::string> &artists)
{
    int r = sd_bus_message_open_container(reply, 'e', "sv");
    if (r >= 0)
        r = sd_bus_message_append(reply, "s", "xesam:artist");
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'v', "as");
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "s");
    for (size_t i = 0; r >= 0 && i < artists.size(); i++)
        r = sd_bus_message_append(reply, "s", artists[i].c_str());
    for (int k = 0; r >= 0 && k < 3; k++)
        r = sd_bus_message_close_container(reply);
    return r;
}

int get_metadata(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                 void *, sd_bus_error *)
{
    need_list();
    Told t;
    describe_song(t);
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r >= 0)
        r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", t.track_id);
    if (r >= 0 && song_loaded()) {
        const SongTags &tags = described.tags;
        r = sd_bus_message_append(reply, "{sv}", "mpris:length", "x",
                                  static_cast<int64_t>(t.length_us));
        if (r >= 0)
            r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", t.title.c_str());
        if (r >= 0 && !tags.artists.empty())
            r = append_artists(reply, tags.artists);
        if (r >= 0 && !tags.album.empty())
            r = sd_bus_message_append(reply, "{sv}", "xesam:album", "s", tags.album.c_str());
        if (r >= 0 && tags.track > 0)
            r = sd_bus_message_append(reply, "{sv}", "xesam:trackNumber", "i", tags.track);
        if (r >= 0 && !described.url.empty())
            r = sd_bus_message_append(reply, "{sv}", "xesam:url", "s", described.url.c_str());
        if (r >= 0 && !described.art_url.empty())
            r = sd_bus_message_append(reply, "{sv}", "mpris:artUrl", "s",
                                      described.art_url.c_str());
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}
int get_rate(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
             sd_bus_error *)
{
    return sd_bus_message_append(reply, "d", 1.0);
}
int get_volume(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
               sd_bus_error *)
{
    need_list();
    return sd_bus_message_append(reply, "d", player_state.volume / 255.0);
}
int set_volume(sd_bus *, const char *, const char *, const char *, sd_bus_message *value, void *,
               sd_bus_error *error)
{
    double v = 0;
    const int r = sd_bus_message_read(value, "d", &v);
    if (r < 0)
        return r;
    if (std::isnan(v))
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "Volume must be a number");
    asked.volume = v;
    pending = RemoteCommand::SET_VOLUME;
    return 0;
}
int get_position(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                 void *, sd_bus_error *)
{
    const long long length_us = static_cast<long long>(player_state.song_total_secs) * 1000000;
    // The list's length is whole seconds: the last frames must not put the place beyond it.
    const long long at = song_loaded() ? std::min(player_position_us(), length_us) : 0;
    return sd_bus_message_append(reply, "x", static_cast<int64_t>(at));
}
int get_has_songs(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                  void *, sd_bus_error *)
{
    need_list();
    return sd_bus_message_append(reply, "b", has_songs() ? 1 : 0);
}
int get_can_pause(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                  void *, sd_bus_error *)
{
    need_list();
    return sd_bus_message_append(reply, "b", can_pause() ? 1 : 0);
}

constexpr uint64_t CONSTANT = SD_BUS_VTABLE_PROPERTY_CONST;
constexpr uint64_t TOLD = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;   // remote_serve sends changes
constexpr uint64_t ASKED = 0;   // never announced (Position moves all the time): read it

// name, signature, getter, flags
const sd_bus_vtable root_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", on_raise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", on_ignored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", get_false, 0, CONSTANT),
    SD_BUS_PROPERTY("CanRaise", "b", get_true, 0, CONSTANT),
    SD_BUS_PROPERTY("HasTrackList", "b", get_false, 0, CONSTANT),
    SD_BUS_PROPERTY("Identity", "s", get_identity, 0, CONSTANT),
    SD_BUS_PROPERTY("DesktopEntry", "s", get_desktop_entry, 0, CONSTANT),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", get_no_schemes, 0, CONSTANT),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", get_mime_types, 0, CONSTANT),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable player_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_METHOD("Next", "", "", on_next, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", on_previous, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", on_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", on_play_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", on_stop, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", on_play, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", on_seek, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", on_set_position, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", on_open_uri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("PlaybackStatus", "s", get_status, 0, TOLD),
    SD_BUS_PROPERTY("Rate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("Metadata", "a{sv}", get_metadata, 0, TOLD),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", get_volume, set_volume, 0, TOLD),
    SD_BUS_PROPERTY("Position", "x", get_position, 0, ASKED),
    SD_BUS_PROPERTY("MinimumRate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("MaximumRate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("CanGoNext", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanGoPrevious", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanPlay", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanPause", "b", get_can_pause, 0, TOLD),
    SD_BUS_PROPERTY("CanSeek", "b", get_true, 0, CONSTANT),
    SD_BUS_PROPERTY("CanControl", "b", get_true, 0, CONSTANT),
    SD_BUS_VTABLE_END,
};

// Sends PropertiesChanged for what differs from what the desktop was last told.
void tell_changes()
{
    const Told t = now_state();
    if (!told_once) {
        // The first look is the desktop's own Get; nothing was told yet that could be stale.
        told = t;
        told_once = true;
        return;
    }
    const char *changed[8];
    int n = 0;
    if (strcmp(t.status, told.status) != 0)
        changed[n++] = "PlaybackStatus";
    if (strcmp(t.track_id, told.track_id) != 0 || t.title != told.title ||
        t.described != told.described || t.length_us != told.length_us)
        changed[n++] = "Metadata";
    if (t.volume != told.volume)
        changed[n++] = "Volume";
    if (t.has_songs != told.has_songs) {
        changed[n++] = "CanGoNext";
        changed[n++] = "CanGoPrevious";
        changed[n++] = "CanPlay";
    }
    if (t.can_pause != told.can_pause)
        changed[n++] = "CanPause";
    const bool sought = t.seeks != told.seeks;
    if (n == 0 && !sought)
        return;
    changed[n] = nullptr;
    told = t;
    if (n > 0)
        sd_bus_emit_properties_changed_strv(session_bus(), REMOTE_OBJECT_PATH, PLAYER_INTERFACE,
                                            const_cast<char **>(changed));
    // Position is never announced: a desktop that keeps its own clock learns of a jump here.
    if (sought)
        sd_bus_emit_signal(session_bus(), REMOTE_OBJECT_PATH, PLAYER_INTERFACE, "Seeked", "x",
                           static_cast<int64_t>(player_position_us()));
}

void leave_bus()
{
    root_slot = sd_bus_slot_unref(root_slot);
    player_slot = sd_bus_slot_unref(player_slot);
    session_bus_close();
}

}   // namespace

const char *remote_playback_status()
{
    if (player_state.playing)
        return "Playing";
    return song_loaded() ? "Paused" : "Stopped";
}

bool remote_start()
{
    if (mplayer != 1)
        return false;   // no SONGBAY to control: the name stays free
    int r = session_bus_open();
    const char *step = "no session bus";
    if (r >= 0) {
        r = sd_bus_add_object_vtable(session_bus(), &root_slot, REMOTE_OBJECT_PATH, ROOT_INTERFACE,
                                     root_table, nullptr);
        step = "cannot offer SONGBAY on the session bus";
    }
    if (r >= 0)
        r = sd_bus_add_object_vtable(session_bus(), &player_slot, REMOTE_OBJECT_PATH,
                                     PLAYER_INTERFACE, player_table, nullptr);
    if (r >= 0) {
        r = session_bus_request_name(REMOTE_BUS_NAME);
        step = "cannot take SONGBAY's name on the session bus";
    }
    if (r < 0) {
        printf("%s (%s): media keys will not reach SONGBAY.\n", step, strerror(-r));
        fflush(stdout);
        leave_bus();
        return false;
    }
    pending = RemoteCommand::NONE;
    told_once = false;
    described = Described{};
    tell_changes();
    return true;
}

void remote_serve()
{
    if (!session_bus())
        return;
    // A flood of calls must not hold the pass: what is left is read in the next one (the bus
    // library then asks the sleep to return at once).
    for (int i = 0; i < 64 && session_bus_process(); i++) {
        const RemoteCommand c = pending;
        pending = RemoteCommand::NONE;
        remote_carry_out(c);
    }
    if (session_bus())
        tell_changes();
}

void remote_stop()
{
    leave_bus();
    pending = RemoteCommand::NONE;
    told_once = false;
    described = Described{};
}

void remote_carry_out(RemoteCommand c)
{
    if (c != RemoteCommand::NONE && c != RemoteCommand::RAISE)
        need_list();
    const PlayerState &p = player_state;
    // Next and previous go round the list from the loaded song, or from the picked one (after
    // stop, the stopped song).
    const int from = p.current >= 0 && p.current < p.count ? p.current
                     : p.selected < p.count              ? p.selected
                                                         : -1;
    switch (c) {
    case RemoteCommand::NONE:
        break;
    case RemoteCommand::PLAY:
        if (!p.playing)
            player_play();   // while playing, SONGBAY's play would move on; the desktop's not
        break;
    case RemoteCommand::PAUSE:
        player_pause();
        break;
    case RemoteCommand::PLAY_PAUSE:
        if (p.playing)
            player_pause();
        else
            player_play();
        break;
    case RemoteCommand::STOP:
        player_stop();
        break;
    case RemoteCommand::NEXT:
        if (p.count > 0)
            player_play_song(from < 0 ? 0 : (from + 1) % p.count);
        break;
    case RemoteCommand::PREVIOUS:
        if (p.count > 0)
            player_play_song(from < 0 ? p.count - 1 : (from - 1 + p.count) % p.count);
        break;
    case RemoteCommand::RAISE:
        // As F9 asks for it: only while no window, menu or dialog is in the way.
        if (mplayer == 1 && player_window_open == 0 && menu_open == 0 && keys_enabled == 1)
            player_open_request = 1;
        break;
    case RemoteCommand::SEEK:
        remote_seek(asked.us);
        break;
    case RemoteCommand::SET_POSITION:
        remote_set_position(asked.track_id, asked.us);
        break;
    case RemoteCommand::SET_VOLUME:
        remote_set_volume(asked.volume);
        break;
    }
}

void remote_seek(long long offset_us)
{
    if (!song_loaded())
        return;
    const long long length_us = static_cast<long long>(player_state.song_total_secs) * 1000000;
    // Saturated: an offset near the type's ends must not wrap round to the other side.
    const long long from = player_position_us();
    const long long to = offset_us > 0 && from > LLONG_MAX - offset_us   ? LLONG_MAX
                         : offset_us < 0 && from < LLONG_MIN - offset_us ? LLONG_MIN
                                                                         : from + offset_us;
    if (to >= length_us || !player_seek_ms(std::max(0LL, to) / 1000))
        remote_carry_out(RemoteCommand::NEXT);   // past the end, as the interface says
    else
        player_show_paused_seek();
}

void remote_set_position(const char *track_id, long long at_us)
{
    if (!song_loaded())
        return;
    Told t;
    describe_song(t);
    const long long length_us = static_cast<long long>(player_state.song_total_secs) * 1000000;
    if (!track_id || strcmp(track_id, t.track_id) != 0 || at_us < 0 || at_us > length_us)
        return;
    if (player_seek_ms(at_us / 1000))
        player_show_paused_seek();
}

void remote_set_volume(double volume)
{
    if (std::isnan(volume))
        return;
    need_list();
    player_set_volume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 255)));
    player_follow_volume();
}
