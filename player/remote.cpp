// SPDX-License-Identifier: MIT
// player/remote.cpp -- see the header. The two MPRIS interfaces as sd-bus tables: the root one
// (Raise, identity) and the player one (transport, what plays, what may be asked).
#include "player/remote.h"

#include "gui/menus.h"
#include "gui/modal.h"
#include "platform/session_bus.h"
#include "player/settings.h"
#include "player/state.h"
#include "player/transport.h"
#include "video/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <systemd/sd-bus.h>

namespace {

constexpr const char *ROOT_INTERFACE = "org.mpris.MediaPlayer2";
constexpr const char *PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player";
constexpr int TRACK_ID_SIZE = 64;   // REMOTE_TRACK_PREFIX and an index or "Unlisted"

RemoteCommand pending = RemoteCommand::NONE;   // noted by a handler, carried out after it
sd_bus_slot *root_slot = nullptr;              // the tables stay on the bus while these live
sd_bus_slot *player_slot = nullptr;

// What the desktop was last told, so a change (whoever made it: the window's buttons, a
// song's end, the bus) is sent once.
struct Told {
    const char *status;
    char track_id[TRACK_ID_SIZE];
    char title[PLAYLIST_NAME_SIZE];
    long long length_us;
    bool has_songs;
    bool can_pause;
    int volume;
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

// The loaded song as the desktop sees it: its id, its title, its length.
void describe_song(Told &t)
{
    const PlayerState &p = player_state;
    t.title[0] = '\0';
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
    utf8_copy(t.title, sizeof t.title, name);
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
// false); seeking is not offered (CanSeek is false). Both calls are then answered and ignored,
// as the interface asks.
int on_ignored(sd_bus_message *m, void *, sd_bus_error *) { return note(m, RemoteCommand::NONE); }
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
        r = sd_bus_message_append(reply, "{sv}", "mpris:length", "x",
                                  static_cast<int64_t>(t.length_us));
        if (r >= 0)
            r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", t.title);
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
int get_position(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                 void *, sd_bus_error *)
{
    const PlayerState &p = player_state;
    const int64_t secs = song_loaded() ? p.elapsed_minutes * 60 + p.elapsed_seconds : 0;
    return sd_bus_message_append(reply, "x", secs * 1000000);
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
    SD_BUS_METHOD("Next", "", "", on_next, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", on_previous, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", on_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", on_play_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", on_stop, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", on_play, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", on_ignored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", on_ignored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", on_open_uri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("PlaybackStatus", "s", get_status, 0, TOLD),
    SD_BUS_PROPERTY("Rate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("Metadata", "a{sv}", get_metadata, 0, TOLD),
    SD_BUS_PROPERTY("Volume", "d", get_volume, 0, TOLD),
    SD_BUS_PROPERTY("Position", "x", get_position, 0, ASKED),
    SD_BUS_PROPERTY("MinimumRate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("MaximumRate", "d", get_rate, 0, CONSTANT),
    SD_BUS_PROPERTY("CanGoNext", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanGoPrevious", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanPlay", "b", get_has_songs, 0, TOLD),
    SD_BUS_PROPERTY("CanPause", "b", get_can_pause, 0, TOLD),
    SD_BUS_PROPERTY("CanSeek", "b", get_false, 0, CONSTANT),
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
    if (strcmp(t.track_id, told.track_id) != 0 || strcmp(t.title, told.title) != 0 ||
        t.length_us != told.length_us)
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
    if (n == 0)
        return;
    changed[n] = nullptr;
    told = t;
    sd_bus_emit_properties_changed_strv(session_bus(), REMOTE_OBJECT_PATH, PLAYER_INTERFACE,
                                        const_cast<char **>(changed));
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
    }
}
