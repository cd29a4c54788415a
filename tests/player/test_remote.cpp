// SPDX-License-Identifier: MIT
// SONGBAY on the session bus: a private bus daemon per test, a second connection playing the
// desktop's part, and the player's calls served the way the main loop serves them. Calls from
// the desktop move the music as the window's buttons do, properties say what plays, a change
// is announced, Raise opens the window as F9 does, and the loop's sleep wakes on bus traffic.
#include "player_fixture.h"

#include "platform/session_bus.h"
#include "support/playlist_record.h"
#include "video/event_wait.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <string>
#include <vector>
#include <systemd/sd-bus.h>

namespace {

constexpr const char *PLAYER_IFACE = "org.mpris.MediaPlayer2.Player";
constexpr const char *ROOT_IFACE = "org.mpris.MediaPlayer2";
constexpr const char *PROPS_IFACE = "org.freedesktop.DBus.Properties";

struct Metadata {
    std::string track_id, title, album, url, art_url;
    std::vector<std::string> artists;
    long long length_us = -1;
    int track = 0;
};

// Reads the a{sv} of Metadata out of a message positioned at it.
Metadata read_metadata(sd_bus_message *m)
{
    Metadata md;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
        return md;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char *key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const std::string k = key ? key : "";
        char type = 0;
        const char *contents = nullptr;
        sd_bus_message_peek_type(m, &type, &contents);
        sd_bus_message_enter_container(m, 'v', contents);
        const std::string c = contents ? contents : "";
        if (c == "o" || c == "s") {
            const char *v = nullptr;
            sd_bus_message_read_basic(m, c[0], &v);
            const std::string text = v ? v : "";
            if (k == "mpris:trackid")
                md.track_id = text;
            else if (k == "xesam:title")
                md.title = text;
            else if (k == "xesam:album")
                md.album = text;
            else if (k == "xesam:url")
                md.url = text;
            else if (k == "mpris:artUrl")
                md.art_url = text;
        } else if (c == "as" && k == "xesam:artist") {
            sd_bus_message_enter_container(m, 'a', "s");
            const char *v = nullptr;
            while (sd_bus_message_read(m, "s", &v) > 0)
                md.artists.push_back(v ? v : "");
            sd_bus_message_exit_container(m);
        } else if (c == "i" && k == "xesam:trackNumber") {
            sd_bus_message_read_basic(m, 'i', &md.track);
        } else if (c == "x") {
            int64_t v = 0;
            sd_bus_message_read_basic(m, 'x', &v);
            if (k == "mpris:length")
                md.length_us = v;
        } else {
            sd_bus_message_skip(m, contents);
        }
        sd_bus_message_exit_container(m);   // the variant
        sd_bus_message_exit_container(m);   // the entry
    }
    sd_bus_message_exit_container(m);
    return md;
}

class RemoteTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (HasFatalFailure())
            return;
        // --fork prints the address, then the daemon's pid, and the command returns.
        FILE *p = popen("dbus-daemon --session --fork --nopidfile --print-address=1 "
                        "--print-pid=1 2>/dev/null",
                        "r");
        char address[512] = "", pid[32] = "";
        if (p) {
            if (!fgets(address, sizeof address, p) || !fgets(pid, sizeof pid, p))
                address[0] = '\0';
            pclose(p);
        }
        address[strcspn(address, "\n")] = '\0';
        daemon_pid = atoi(pid);
        if (!address[0] || daemon_pid <= 0)
            GTEST_SKIP() << "dbus-daemon (package dbus-daemon) is needed for a private bus";
        setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);   // covers go there
        ASSERT_TRUE(remote_start());

        ASSERT_GE(sd_bus_new(&client), 0);
        sd_bus_set_address(client, address);
        sd_bus_set_bus_client(client, 1);
        ASSERT_GE(sd_bus_start(client), 0);
        ASSERT_GE(sd_bus_match_signal(client, nullptr, nullptr, REMOTE_OBJECT_PATH, PROPS_IFACE,
                                      "PropertiesChanged", on_changed, &changed),
                  0);
        ASSERT_GE(sd_bus_match_signal(client, nullptr, nullptr, REMOTE_OBJECT_PATH, PLAYER_IFACE,
                                      "Seeked", on_seeked, &seeked),
                  0);
    }

    void TearDown() override
    {
        remote_stop();
        client = sd_bus_flush_close_unref(client);
        if (daemon_pid > 0)
            kill(daemon_pid, SIGTERM);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_CACHE_HOME");
        PlayerTest::TearDown();
    }

    static int on_changed(sd_bus_message *m, void *userdata, sd_bus_error *)
    {
        auto *names = static_cast<std::multiset<std::string> *>(userdata);
        const char *iface = nullptr;
        sd_bus_message_read(m, "s", &iface);
        if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
            return 0;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char *name = nullptr;
            sd_bus_message_read(m, "s", &name);
            names->insert(name ? name : "");
            sd_bus_message_skip(m, "v");
            sd_bus_message_exit_container(m);
        }
        return 0;
    }

    static int on_seeked(sd_bus_message *m, void *userdata, sd_bus_error *)
    {
        int64_t at = -1;
        sd_bus_message_read(m, "x", &at);
        static_cast<std::vector<long long> *>(userdata)->push_back(at);
        return 0;
    }

    // Runs both ends until done holds: the game's side as the loop's pass does, the desktop's
    // side as its own loop would. False when it never held.
    bool serve_until(const std::function<bool()> &done, bool whole_passes = false)
    {
        for (int i = 0; i < 2000; i++) {
            if (whole_passes)
                pass(rest_x, rest_y);
            else
                remote_serve();
            while (sd_bus_process(client, nullptr) > 0) {
            }
            if (done())
                return true;
            pollfd fds[2] = {{session_bus_fd(), POLLIN, 0}, {sd_bus_get_fd(client), POLLIN, 0}};
            poll(fds, 2, 5);
        }
        return false;
    }

    // A method call as the desktop makes it; the reply's error name, "" for success.
    std::string call(const char *iface, const char *member, bool whole_passes = false,
                     const char *text = nullptr)
    {
        return text ? call_on(whole_passes, iface, member, "s", text)
                    : call_on(whole_passes, iface, member, "");
    }

    // A method call on iface with arguments (sd-bus's types and values), answered while the
    // loop is served (whole passes or just the bus); the reply's error name.
    template <class... Args>
    std::string call_on(bool whole_passes, const char *iface, const char *member,
                        const char *types, Args... args)
    {
        struct Reply {
            bool done = false;
            std::string error;
        } reply;
        auto handler = [](sd_bus_message *m, void *userdata, sd_bus_error *) -> int {
            auto *r = static_cast<Reply *>(userdata);
            const sd_bus_error *e = sd_bus_message_get_error(m);
            r->error = e && e->name ? e->name : "";
            r->done = true;
            return 0;
        };
        sd_bus_slot *slot = nullptr;
        if (sd_bus_call_method_async(client, &slot, REMOTE_BUS_NAME, REMOTE_OBJECT_PATH, iface,
                                     member, handler, &reply, types, args...) < 0)
            return "not sent";
        const bool answered = serve_until([&] { return reply.done; }, whole_passes);
        sd_bus_slot_unref(slot);
        return answered ? reply.error : "no answer";
    }

    // A method call of the player's interface; the reply's error name.
    template <class... Args>
    std::string call_with(const char *member, const char *types, Args... args)
    {
        return call_on(false, PLAYER_IFACE, member, types, args...);
    }

    // Properties.Set of Volume; the reply's error name.
    std::string set_volume(double v)
    {
        return call_on(false, PROPS_IFACE, "Set", "ssv", PLAYER_IFACE, "Volume", "d", v);
    }

    double number(const char *property)
    {
        sd_bus_message *m = get(PLAYER_IFACE, property, "d");
        double d = -1;
        if (m)
            sd_bus_message_read(m, "d", &d);
        sd_bus_message_unref(m);
        return d;
    }

    long long position()
    {
        sd_bus_message *m = get(PLAYER_IFACE, "Position", "x");
        int64_t x = -1;
        if (m)
            sd_bus_message_read(m, "x", &x);
        sd_bus_message_unref(m);
        return x;
    }

    // Properties.Get; the reply positioned inside its variant, or null.
    sd_bus_message *get(const char *iface, const char *property, const char *type)
    {
        struct Reply {
            bool done = false;
            sd_bus_message *m = nullptr;
        } reply;
        auto handler = [](sd_bus_message *m, void *userdata, sd_bus_error *) -> int {
            auto *r = static_cast<Reply *>(userdata);
            if (!sd_bus_message_is_method_error(m, nullptr))
                r->m = sd_bus_message_ref(m);
            r->done = true;
            return 0;
        };
        sd_bus_slot *slot = nullptr;
        if (sd_bus_call_method_async(client, &slot, REMOTE_BUS_NAME, REMOTE_OBJECT_PATH,
                                     PROPS_IFACE, "Get", handler, &reply, "ss", iface,
                                     property) < 0)
            return nullptr;
        serve_until([&] { return reply.done; });
        sd_bus_slot_unref(slot);
        if (reply.m && sd_bus_message_enter_container(reply.m, 'v', type) < 0)
            reply.m = sd_bus_message_unref(reply.m);
        return reply.m;
    }

    std::string status()
    {
        sd_bus_message *m = get(PLAYER_IFACE, "PlaybackStatus", "s");
        const char *s = nullptr;
        if (m)
            sd_bus_message_read(m, "s", &s);
        const std::string out = s ? s : "(none)";
        sd_bus_message_unref(m);
        return out;
    }

    int flag(const char *property)
    {
        sd_bus_message *m = get(PLAYER_IFACE, property, "b");
        int b = -1;
        if (m)
            sd_bus_message_read(m, "b", &b);
        sd_bus_message_unref(m);
        return b;
    }

    Metadata metadata()
    {
        sd_bus_message *m = get(PLAYER_IFACE, "Metadata", "a{sv}");
        Metadata md;
        if (m)
            md = read_metadata(m);
        sd_bus_message_unref(m);
        return md;
    }

    std::string track(int index) { return REMOTE_TRACK_PREFIX + std::to_string(index); }

    sd_bus *client = nullptr;
    int daemon_pid = -1;
    std::multiset<std::string> changed;   // property names announced so far
    std::vector<long long> seeked;        // Seeked signals so far, their positions
};

TEST_F(RemoteTest, TransportCallsMoveTheMusicAndThePropertiesFollow)
{
    open_player();
    EXPECT_EQ(flag("CanPlay"), 0) << "an empty list offers nothing to play";
    EXPECT_EQ(call(PLAYER_IFACE, "PlayPause"), "");
    EXPECT_EQ(status(), "Stopped");

    add({"song1.mp3", "song2.mp3", "song3.mp3"});
    // The songs are 2 s long (make_songs.sh).
    struct Step {
        const char *method;
        const char *status;
        int current;   // -1: nothing loaded
        const char *why;
    };
    const Step steps[] = {
        {"PlayPause", "Playing", 0, "from a stop, the first song"},
        {"Next", "Playing", 1, "the next song"},
        {"Previous", "Playing", 0, "back to the one before"},
        {"Previous", "Playing", 2, "before the first comes the last"},
        {"Next", "Playing", 0, "after the last, the first"},
        {"Pause", "Paused", 0, "pause keeps the song"},
        {"Play", "Playing", 0, "play resumes it"},
        {"Play", "Playing", 0, "play while playing changes nothing"},
        {"PlayPause", "Paused", 0, "play-pause pauses a playing song"},
        {"PlayPause", "Playing", 0, "... and resumes a paused one"},
        {"Stop", "Stopped", -1, "stop gives the song up"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.why);
        ASSERT_EQ(call(PLAYER_IFACE, s.method), "");
        EXPECT_EQ(status(), s.status);
        EXPECT_EQ(player_state.current, s.current);
        const Metadata md = metadata();
        if (s.current < 0) {
            EXPECT_EQ(md.track_id, REMOTE_NO_TRACK);
            EXPECT_EQ(md.title, "");
        } else {
            EXPECT_EQ(md.track_id, track(s.current));
            EXPECT_EQ(md.title, "song" + std::to_string(s.current + 1) + ".mp3");
            EXPECT_EQ(md.length_us, 2000000);
        }
    }
    EXPECT_EQ(flag("CanPlay"), 1);
    EXPECT_EQ(flag("CanGoNext"), 1);
    EXPECT_EQ(flag("CanSeek"), 1);
}

TEST_F(RemoteTest, ChangesAreAnnouncedWhoeverMadeThem)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    // Adding songs is announced: now there is something to play.
    ASSERT_TRUE(serve_until([&] { return changed.count("CanPlay") == 1; })) << "after adding";
    changed.clear();
    click_box(BOX_PLAY);   // the window's own button, not the bus
    ASSERT_TRUE(serve_until([&] {
        return changed.count("PlaybackStatus") == 1 && changed.count("Metadata") == 1;
    })) << "playing from the window";
    changed.clear();
    // The first song ends by itself: the next one's details are announced, the status is not.
    ASSERT_TRUE(serve_until([&] { return changed.count("Metadata") == 1; }, true));
    EXPECT_EQ(player_state.current, 1);
    EXPECT_EQ(changed.count("PlaybackStatus"), 0u);
    changed.clear();
    ASSERT_EQ(call(PLAYER_IFACE, "Pause"), "");
    ASSERT_TRUE(serve_until([&] { return changed.count("PlaybackStatus") == 1; }));
    EXPECT_EQ(changed.count("Metadata"), 0u) << "the same song stays loaded";
}

TEST_F(RemoteTest, RaiseOpensTheWindowAsF9Does)
{
    ASSERT_EQ(player_window_open, 0);
    // A dialog in the way: F9 would do nothing, and Raise does nothing either.
    window_open = 1;
    keys_enabled = 0;
    EXPECT_EQ(call(ROOT_IFACE, "Raise", true), "");
    pass(rest_x, rest_y);
    EXPECT_EQ(player_window_open, 0);
    EXPECT_EQ(player_open_request, 0);
    window_open = 0;
    keys_enabled = 1;
    // Served within the loop's pass: the reply comes from the pass that opens the window.
    EXPECT_EQ(call(ROOT_IFACE, "Raise", true), "");
    EXPECT_EQ(player_window_open, 1);
    EXPECT_EQ(player_open_request, 0);
}

// A player who never pressed F9 in this run still has the list of the last one: the media keys
// and the sound menu read it as the window's first opening would, without drawing anything, and
// the window that opens later shows what the desktop started instead of reading the file again.
TEST_F(RemoteTest, MediaKeysWorkBeforeTheWindowWasEverOpened)
{
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary)
        << playlist_record(song_path("song1.mp3"), "song1.mp3",
                           static_cast<long>(file_size(song_path("song1.mp3"))), 2)
        << playlist_record(song_path("song2.mp3"), "song2.mp3",
                           static_cast<long>(file_size(song_path("song2.mp3"))), 2);
    write_config("[player]\nmedia_n = 2\nvolume = 100\n");
    const auto table = clean_shot();

    EXPECT_EQ(flag("CanPlay"), 1) << "the desktop's first question reads the list";
    ASSERT_EQ(call(PLAYER_IFACE, "PlayPause", true), "");
    EXPECT_EQ(status(), "Playing");
    EXPECT_EQ(player_state.current, 0);
    EXPECT_EQ(fake_sound.vol, 100) << "at the volume the settings keep";
    EXPECT_EQ(metadata().title, "song1.mp3");
    passes(3);
    EXPECT_EQ(player_window_open, 0);
    EXPECT_TRUE(ui::same_screen(*clean_shot(), *table)) << "nothing drawn on the table";

    // The file changes behind the game's back: the list in memory is the one that plays.
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary | std::ios::trunc)
        << playlist_record(song_path("song6.mp3"), "song6.mp3",
                           static_cast<long>(file_size(song_path("song6.mp3"))), 2);
    open_player();
    ASSERT_EQ(player_window_open, 1);
    EXPECT_EQ(player_state.count, 2) << "not read a second time";
    EXPECT_EQ(player_state.current, 0);
    EXPECT_EQ(status(), "Playing");
    const int x0 = boxes[BOX_WINDOW].x, y0 = boxes[BOX_WINDOW].y;
    EXPECT_EQ(getpixel(screen, x0 + 300, y0 + 178), makecol(255, 125, 0)) << "row 1 plays";
    EXPECT_EQ(getpixel(screen, x0 + 300, y0 + 194), col_white) << "row 2 waits";
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 26, "Details on song being played:",
                               makecol(56, 56, 56), list_font()))
        << "the details of the song the desktop started";
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 52, "song1.mp3", col_black, list_font()));
}

TEST_F(RemoteTest, TitlesThatAreNotUtf8StillReachTheDesktop)
{
    // A Latin-1 file name: the bus refuses such bytes, so they are shown as '?'.
    const std::string folder = dir + "/names";
    std::filesystem::create_directory(folder);
    const std::string name = "caf\xe9 \xc3\xa9t\xc3\xa9.mp3";
    std::filesystem::copy_file(song_path("song1.mp3"), folder + "/" + name);
    open_player();
    ASSERT_TRUE(add_song_from_browser(folder.c_str(), name.c_str()));
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    const Metadata md = metadata();
    EXPECT_EQ(md.title, "caf? \xc3\xa9t\xc3\xa9.mp3") << "well-formed UTF-8 is kept";
    EXPECT_EQ(md.length_us, 2000000);
}

TEST_F(RemoteTest, WhatIsNotOfferedIsRefusedOrIgnored)
{
    open_player();
    add({"song1.mp3"});
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    EXPECT_EQ(call(PLAYER_IFACE, "OpenUri", false, "file:///tmp/other.mp3"),
              "org.freedesktop.DBus.Error.NotSupported")
        << "only the list's songs are played";
    EXPECT_EQ(call(ROOT_IFACE, "Quit"), "") << "answered, but the game ends only by its Exit";
    EXPECT_EQ(status(), "Playing");
}

TEST_F(RemoteTest, BusTrafficWakesTheLoopsSleep)
{
    const WaitSource real = real_wait_source();
    remote_serve();   // what start-up left (the bus's greeting), as the first pass does
    real.block(0);    // forget any wake-up left from before
    EXPECT_FALSE(real.block(20)) << "an idle bus does not wake the loop";
    sd_bus_slot *slot = nullptr;
    ASSERT_GE(sd_bus_call_method_async(client, &slot, REMOTE_BUS_NAME, REMOTE_OBJECT_PATH,
                                       PROPS_IFACE, "Get", nullptr, nullptr, "ss", PLAYER_IFACE,
                                       "PlaybackStatus"),
              0);
    sd_bus_flush(client);
    bool woke = false;
    // Without the library's input manager the sleep is cut short every few milliseconds, so
    // it is asked again until the call wakes it or five seconds pass.
    for (int i = 0; i < 500 && !woke; i++)
        woke = real.block(10);
    EXPECT_TRUE(woke) << "the call ends the sleep";
    remote_serve();
    EXPECT_FALSE(real.block(20)) << "once served, nothing is left to wake it";
    sd_bus_slot_unref(slot);
}

TEST_F(RemoteTest, ABusThatGoesAwayIsLeftWithOneLineAndNoBusyLoop)
{
    remote_serve();
    real_wait_source().block(0);   // forget any wake-up left from before
    kill(daemon_pid, SIGTERM);
    daemon_pid = -1;
    testing::internal::CaptureStdout();
    // A hung-up descriptor would end every sleep at once: the connection must be dropped.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; i++) {
        pass(rest_x, rest_y);
        gone = session_bus() == nullptr;
        if (!gone)
            real_wait_source().block(10);
    }
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(gone);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(session_bus_fd(), -1);
    EXPECT_FALSE(real_wait_source().block(20)) << "the sleep lasts again";
}

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The songs' tags name them on the desktop, with the album's cover written once into the cache
// for both songs that carry it; a song without tags keeps its file name.
TEST_F(RemoteTest, TagsAndTheCoverReachTheDesktop)
{
    open_player();
    add({"tags1.mp3", "tags2.mp3", "song1.mp3"});
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    const std::string cover = file_text(song_path("cover.png"));
    ASSERT_GT(cover.size(), 1000u);
    struct Step {
        const char *title;
        int track;
        bool tagged;
    };
    const Step steps[] = {
        {"D\xc3\xa9j\xc3\xa0 vu", 7, true}, {"Second", 8, true}, {"song1.mp3", 0, false}};
    std::string first_art;
    for (const Step &st : steps) {
        SCOPED_TRACE(st.title);
        const Metadata md = metadata();
        EXPECT_EQ(md.title, st.title);
        EXPECT_EQ(md.track, st.track);
        EXPECT_EQ(md.length_us, 2000000);
        const std::string path = player_state.current_path;
        ASSERT_EQ(path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-._~/"),
                  std::string::npos)
            << "a path that needs no escapes: " << path;
        EXPECT_EQ(md.url, "file://" + path);
        if (st.tagged) {
            EXPECT_EQ(md.artists, std::vector<std::string>{"Ann Artist"});
            EXPECT_EQ(md.album, "Album of Tests");
            const std::string folder = "file://" + dir + "/cache/tresselin/covers/";
            ASSERT_EQ(md.art_url.rfind(folder, 0), 0u) << md.art_url;
            EXPECT_EQ(file_text(md.art_url.substr(strlen("file://"))), cover) << "whole";
            if (first_art.empty())
                first_art = md.art_url;
            EXPECT_EQ(md.art_url, first_art) << "one file for the album's cover";
        } else {
            EXPECT_TRUE(md.artists.empty());
            EXPECT_EQ(md.album, "");
            EXPECT_EQ(md.art_url, "");
        }
        ASSERT_EQ(call(PLAYER_IFACE, "Next"), "");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir + "/cache/tresselin/covers"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(RemoteTest, ATagThatIsNotUtf8GivesTheFileName)
{
    // A frame that says UTF-8 and holds Latin-1: the desktop would get bytes it cannot show.
    const std::string folder = dir + "/names";
    std::filesystem::create_directory(folder);
    const std::string title = "TIT2\0\0\0\x06\0\0\x03" "caf\xe9!";
    const std::string tag = std::string("ID3\x04\0\0\0\0\0", 9) + static_cast<char>(title.size());
    std::ofstream(folder + "/bad tag.mp3", std::ios::binary)
        << tag << title << file_text(song_path("song1.mp3"));
    open_player();
    ASSERT_TRUE(add_song_from_browser(folder.c_str(), "bad tag.mp3"));
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    const Metadata md = metadata();
    EXPECT_EQ(md.title, "bad tag.mp3");
    EXPECT_EQ(md.url, "file://" + folder + "/bad%20tag.mp3");
    EXPECT_TRUE(md.artists.empty());
}

// Seek and SetPosition move the song as the thumb does, the stale and the impossible are
// ignored, and every seek, the thumb's too, is followed by Seeked with the new place.
TEST_F(RemoteTest, SeeksFromTheDesktopAndTheThumbAreHeardAndAnnounced)
{
    open_player();
    add({"intro.mp3", "song1.mp3"});   // intro: 1 s of 300 Hz, then 4 s of 1200 Hz
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    const std::string t0 = track(0), t1 = track(1);
    // One buffer (a quarter of a second) is decoded as a seek is carried out; a seek lands on
    // the frame (26 ms) that holds its time.
    constexpr long long AHEAD = 350000, FRAME = 30000;
    struct Step {
        bool set_position;   // else Seek
        const char *track;   // SetPosition's
        long long us;        // its place, Seek's offset
        bool seeks;
        double hz;   // heard next
        const char *why;
    };
    const Step steps[] = {
        {true, t0.c_str(), 3000000, true, 1200, "to 3 s"},
        {true, t1.c_str(), 0, false, 0, "another song's id: stale, ignored"},
        {true, t0.c_str(), -1, false, 0, "before the start: ignored"},
        {true, t0.c_str(), 6000000, false, 0, "past the 5 s end: ignored"},
        {false, nullptr, -10000000, true, 300, "back past the start: the start"},
        {false, nullptr, 2000000, true, 1200, "2 s on"},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.why);
        const size_t signals = seeked.size();
        const long long before = position();
        const std::string error = st.set_position
                                      ? call_with("SetPosition", "ox", st.track, int64_t{st.us})
                                      : call_with("Seek", "x", int64_t{st.us});
        ASSERT_EQ(error, "");
        const long long now = position();
        if (!st.seeks) {
            EXPECT_EQ(now, before) << "the song stays where it was";
            // A Seeked is sent right after the call is carried out, so before the reply to the
            // Get that followed it: it would have come by now.
            EXPECT_EQ(seeked.size(), signals);
            continue;
        }
        const long long target = st.set_position ? st.us : std::max(0LL, before + st.us);
        ASSERT_TRUE(serve_until([&] { return seeked.size() == signals + 1; }));
        EXPECT_EQ(seeked.back(), now) << "Seeked tells the place Position tells";
        EXPECT_GE(now, target - FRAME);
        EXPECT_LE(now, target + AHEAD);
        EXPECT_NE(now % 1000000, 0) << "told in microseconds, not whole seconds";
        fake_sound.record = true;
        fake_sound.left.clear();
        passes(2);
        ASSERT_GE(fake_sound.left.size(), 3500u + 8820);
        EXPECT_NEAR(tone_hz(fake_sound.left, 3500, 3500 + 8820, 44100), st.hz, 15);
        fake_sound.record = false;
    }

    // The thumb, dragged to the middle of its track: 2.5 s of the 5 s song.
    size_t signals = seeked.size();
    const int y = mid_y(BOX_SEEK);
    const int from_x = mid_x(BOX_SEEK), to_x = from_x + (seek_left + 187 - boxes[BOX_SEEK].x);
    pass(from_x, y, 1);
    pass(to_x, y, 1);
    release(to_x, y);
    ASSERT_TRUE(serve_until([&] { return seeked.size() == signals + 1; })) << "the thumb's seek";
    EXPECT_GE(seeked.back(), 2490000 - FRAME);
    EXPECT_LE(seeked.back(), 2490000 + 2 * AHEAD);

    // Paused, the seek waits for play, and the desktop is told where the song now stands.
    ASSERT_EQ(call(PLAYER_IFACE, "Pause"), "");
    signals = seeked.size();
    ASSERT_EQ(call_with("SetPosition", "ox", t0.c_str(), int64_t{500000}), "");
    ASSERT_TRUE(serve_until([&] { return seeked.size() == signals + 1; }));
    EXPECT_EQ(seeked.back(), 500000);
    EXPECT_EQ(position(), 500000);
    EXPECT_EQ(player_state.elapsed_seconds, 0) << "the window's time shows it";
    EXPECT_EQ(boxes[BOX_SEEK].x, seek_left) << "and so does its thumb";
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    fake_sound.record = true;
    fake_sound.left.clear();
    passes(2);
    ASSERT_GE(fake_sound.left.size(), 3500u + 8820);
    EXPECT_NEAR(tone_hz(fake_sound.left, 3500, 3500 + 8820, 44100), 300, 15) << "from 0.5 s";

    // A seek past the end is a Next, and a song change is no seek.
    signals = seeked.size();
    ASSERT_EQ(call_with("Seek", "x", int64_t{10000000}), "");
    EXPECT_EQ(player_state.current, 1);
    EXPECT_EQ(metadata().title, "song1.mp3");
    EXPECT_EQ(seeked.size(), signals);
}

// Volume is read and written from 0.0 to 1.0 over SONGBAY's 0..255: heard at once, the window's
// thumb moved to it, the change announced; out-of-range values are clamped, NaN refused.
TEST_F(RemoteTest, TheDesktopSetsTheVolumeAndTheSliderFollows)
{
    open_player();
    add({"song1.mp3"});
    ASSERT_EQ(call(PLAYER_IFACE, "Play"), "");
    EXPECT_DOUBLE_EQ(number("Volume"), 1.0) << "255 of 255 at the start";
    const int span = slider_right - slider_left - 7;   // the thumb is 7 wide
    struct Case {
        double set;
        const char *error;
        int volume;
        const char *why;
    };
    const Case cases[] = {
        {0.5, "", 128, "a half: 127.5 rounds up"},
        {1.5, "", 255, "above the range: the top"},
        {-0.25, "", 0, "below the range: silence"},
        {0.2, "", 51, "a fifth"},
        {std::nan(""), "org.freedesktop.DBus.Error.InvalidArgs", 51, "NaN: refused, unchanged"},
        {HUGE_VAL, "", 255, "infinity: the top"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const int was = player_state.volume;
        changed.clear();
        EXPECT_EQ(set_volume(c.set), c.error);
        EXPECT_EQ(player_state.volume, c.volume);
        EXPECT_DOUBLE_EQ(number("Volume"), c.volume / 255.0);
        if (c.volume != was) {
            EXPECT_EQ(fake_sound.vol, c.volume) << "heard at once";
            ASSERT_TRUE(serve_until([&] { return changed.count("Volume") == 1; }));
        } else {
            // An announcement would have come before the reply to the Get above.
            EXPECT_EQ(changed.count("Volume"), 0u) << "nothing changed, nothing announced";
        }
        const int x = slider_left + span * c.volume / 255;
        EXPECT_EQ(boxes[BOX_VOLUME].x, x);
        const SkinRect &pic = c.volume == 128 ? SKIN_SLIDER_MID : SKIN_SLIDER;
        EXPECT_TRUE(same_area(clean_shot()->b, x, boxes[BOX_VOLUME].y, player_skin, pic.x, pic.y,
                              pic.w, pic.h))
            << "the window shows the thumb there";
    }
}

}   // namespace

TEST(RemoteWithoutBus, TheGameGoesOnWithOneLine)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    const int was = mplayer;
    mplayer = 1;
    testing::internal::CaptureStdout();
    const bool started = remote_start();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(started);
    EXPECT_EQ(session_bus(), nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no session bus"), std::string::npos) << said;
    remote_serve();   // what every pass then does: nothing
    EXPECT_EQ(session_bus_fd(), -1) << "the sleep watches no bus";
    mplayer = was;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
