// SPDX-License-Identifier: MIT
// The desktop's media keys and sound menu, played by dbus-send: the game runs under
// dbus-run-session with its sound going into a file through ALSA, and calls on the session
// bus open SONGBAY, start, skip and pause the music; the properties name the song of the
// playlist and its length; while nothing happens the game's loop stays asleep. Without a
// session bus the game starts as before and says so in one line.
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/playlist_record.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace {

constexpr int X0 = 200, Y0 = 50;   // the player window on 800 x 600
constexpr int ASIDE_X = 60, ASIDE_Y = 560;
constexpr int RATE = 44100;
constexpr int WINDOW = RATE / 20;   // 50 ms
// Long enough that the file sink, faster than real time, cannot finish them during the test.
constexpr int FIRST_SECS = 30, SECOND_SECS = 60;
constexpr double FIRST_HZ = 440, SECOND_HZ = 880;

class RemoteE2E : public E2eTest {};

// dbus-send on the game's private bus; its printed reply.
struct Bus {
    std::string address;
    std::string send(const std::string &what) const
    {
        return run_capture("DBUS_SESSION_BUS_ADDRESS='" + address +
                           "' dbus-send --session --print-reply --reply-timeout=10000 "
                           "--dest=org.mpris.MediaPlayer2.tresselin /org/mpris/MediaPlayer2 " +
                           what + " 2>&1");
    }
    std::string call(const char *method) const
    {
        return send(std::string("org.mpris.MediaPlayer2.Player.") + method);
    }
    std::string get(const char *property) const
    {
        return send(std::string("org.freedesktop.DBus.Properties.Get "
                                "string:org.mpris.MediaPlayer2.Player string:") +
                    property);
    }
};

// In dbus-send's printout of Metadata: the value printed after key, e.g. `string "a.mp3"` for
// "xesam:title" gives a.mp3, `int64 30000000` for "mpris:length" gives 30000000.
std::string value_of(const std::string &printed, const char *key)
{
    const size_t k = printed.find(std::string("\"") + key + "\"");
    if (k == std::string::npos)
        return "";
    const size_t v = printed.find("variant", k);
    const size_t end = printed.find('\n', v);
    if (v == std::string::npos)
        return "";
    std::string line = printed.substr(v, end - v);
    const size_t q = line.find('"');
    if (q != std::string::npos)
        return line.substr(q + 1, line.rfind('"') - q - 1);
    return line.substr(line.find_last_of(' ') + 1);
}

bool shows_play_button(const GameRun &run, DATAFILE *skin)
{
    BITMAP *bmp = static_cast<BITMAP *>(skin[0].dat);
    for (int py = 0; py < 23; py++)
        for (int px = 0; px < 25; px++) {
            const int c = getpixel(bmp, 60 + px, 503 + py);
            if (run.at(X0 + 80 + px, Y0 + 143 + py) != Rgb{getr32(c), getg32(c), getb32(c)})
                return false;
        }
    return true;
}

// Voluntary context switches of the game's main thread so far: each is one sleep ended.
long wakeups(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return atol(line.c_str() + 24);
    return -1;
}

// Two songs in the playlist of an earlier run and the sound going into a file; the game under
// its own session bus, whose address the returned Bus holds. Empty address when it failed.
Bus start_under_bus(GameRun &run, const std::string &capture)
{
    const std::string dir = run.folder();
    std::string list;
    for (const auto &[name, hz, secs] :
         {std::tuple<const char *, double, int>{"a.mp3", FIRST_HZ, FIRST_SECS},
          {"b.mp3", SECOND_HZ, SECOND_SECS}}) {
        char cmd[512];
        snprintf(cmd, sizeof cmd,
                 "cd '%s' && sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth %d sine %g vol 0.5 && "
                 "lame --quiet -b 128 t.wav %s && rm t.wav",
                 dir.c_str(), secs, hz, name);
        EXPECT_EQ(run_cmd(cmd), 0) << "sox and lame make the songs";
        const std::string path = dir + "/" + name;
        list += playlist_record(path, name, static_cast<long>(read_text(path).size()), secs);
    }
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary) << list;
    std::ofstream(dir + "/config.txt")
        << shipped_config() << "\n[player]\nmedia_n = 2\n"
        << alsa_capture_config(capture);
    // The game under its own session bus; the bus's address and the game's pid are left in
    // the start folder for the test's dbus-send and for counting its wake-ups.
    std::ofstream(dir + "/under_bus.sh")
        << "#!/bin/sh\nexec dbus-run-session -- sh -c 'echo \"$DBUS_SESSION_BUS_ADDRESS\" > "
           "bus.txt; echo $$ > game.pid; exec \"$0\"' "
        << GAME_DIR "/tresselin\n";
    Bus bus;
    if (run_cmd("chmod +x '" + dir + "/under_bus.sh'") != 0)
        return bus;
    run.use_executable(dir + "/under_bus.sh");
    if (!run.start())
        return bus;
    if (!wait_until([&] {
            bus.address = read_text(dir + "/bus.txt");
            return !bus.address.empty() && bus.address.back() == '\n';
        }))
        return Bus{};
    bus.address.pop_back();
    return bus;
}

bool bus_tools_missing()
{
    return run_cmd("command -v dbus-run-session >/dev/null && command -v dbus-send >/dev/null") != 0;
}

}   // namespace

TEST_F(RemoteE2E, MediaKeysPlaySkipAndPauseAndTheSongIsNamed)
{
    if (bus_tools_missing())
        GTEST_SKIP() << "dbus-run-session and dbus-send (packages dbus-daemon, dbus-bin) needed";
    GameRun run(nullptr);
    const std::string dir = run.folder();
    const std::string capture = dir + "/capture.raw";
    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> skin_file(
        load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile);
    ASSERT_NE(skin_file, nullptr);

    const Bus bus = start_under_bus(run, capture);
    ASSERT_FALSE(bus.address.empty()) << run.output();
    EXPECT_EQ(run.output().find("session bus"), std::string::npos) << run.output();
    run.move(ASIDE_X, ASIDE_Y);

    // The list of the last run is there for the desktop before any window opened.
    EXPECT_NE(bus.get("CanPlay").find("boolean true"), std::string::npos);
    // Raise opens SONGBAY as F9 does.
    bus.send("org.mpris.MediaPlayer2.Raise");
    ASSERT_TRUE(wait_until([&] { return run.shoot() && shows_play_button(run, skin_file.get()); }))
        << "Raise opens the window";

    // Play-pause starts the first song of the list.
    bus.call("PlayPause");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, FIRST_HZ) >= 20; }, 30000))
        << "a second of the first song is heard";
    EXPECT_NE(bus.get("PlaybackStatus").find("\"Playing\""), std::string::npos);
    std::string md = bus.get("Metadata");
    EXPECT_EQ(value_of(md, "xesam:title"), "a.mp3") << md;
    EXPECT_EQ(value_of(md, "mpris:length"), std::to_string(FIRST_SECS * 1000000LL)) << md;
    EXPECT_EQ(value_of(md, "mpris:trackid"), "/org/tresselin/Tresselin/Track/0") << md;

    // Next: the second song.
    const size_t before_next = windows_in(capture);
    bus.call("Next");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, SECOND_HZ, before_next) >= 20; },
                           30000))
        << "the second song follows Next";
    md = bus.get("Metadata");
    EXPECT_EQ(value_of(md, "xesam:title"), "b.mp3") << md;
    EXPECT_EQ(value_of(md, "mpris:length"), std::to_string(SECOND_SECS * 1000000LL)) << md;

    // Play-pause again: silence, the driver stops handing sound to the device.
    bus.call("PlayPause");
    ASSERT_TRUE(capture_goes_quiet(capture)) << "pausing silences the music";
    EXPECT_NE(bus.get("PlaybackStatus").find("\"Paused\""), std::string::npos);

    // Paused and untouched, with the bus connected, the loop sleeps: over two seconds at most
    // a wake-up or two (a clock minute may turn).
    const int pid = atoi(read_text(dir + "/game.pid").c_str());
    ASSERT_GT(pid, 0);
    const long before = wakeups(pid);
    run.pause(2000);   // a deliberate idle time
    const long after = wakeups(pid);
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 3) << "the main thread woke " << after - before << " times";

    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
}

// The media keys work from the game's first moment: the desktop's play-pause starts the list
// of the last run though SONGBAY's window was never opened, and F9 then shows that song playing.
TEST_F(RemoteE2E, PlayPauseBeforeF9PlaysTheListOfTheLastRun)
{
    if (bus_tools_missing())
        GTEST_SKIP() << "dbus-run-session and dbus-send (packages dbus-daemon, dbus-bin) needed";
    GameRun run(nullptr);
    const std::string capture = run.folder() + "/capture.raw";
    const Bus bus = start_under_bus(run, capture);
    ASSERT_FALSE(bus.address.empty()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.shoot());
    const Rgb table = run.at(X0 + 300, Y0 + 178);

    bus.call("PlayPause");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, FIRST_HZ) >= 20; }, 30000))
        << "a second of the first song is heard";
    EXPECT_NE(bus.get("PlaybackStatus").find("\"Playing\""), std::string::npos);
    EXPECT_EQ(value_of(bus.get("Metadata"), "xesam:title"), "a.mp3");
    ASSERT_TRUE(run.shoot());
    EXPECT_EQ(run.at(X0 + 300, Y0 + 178), table) << "no window opened for it";

    run.key("F9");
    EXPECT_TRUE(run.wait_shown([&] { return run.at(X0 + 300, Y0 + 178) == Rgb{255, 125, 0}; }))
        << "F9 shows song 1 playing";
    EXPECT_EQ(run.at(X0 + 300, Y0 + 194), (Rgb{255, 255, 255})) << "song 2 listed, waiting";

    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
}

TEST_F(RemoteE2E, WithoutASessionBusTheGameStartsAndSaysOneLine)
{
    GameRun run(nullptr);
    // SONGBAY is offered only with sound, and only then is the bus looked for.
    std::ofstream(run.folder() + "/config.txt")
        << shipped_config() << alsa_capture_config(run.folder() + "/capture.raw");
    ASSERT_TRUE(run.start({"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tresselin-bus"}))
        << run.output();
    ASSERT_TRUE(run.wait_output("no session bus")) << run.output();
    const std::string out = run.output();
    const size_t at = out.find("no session bus");
    EXPECT_EQ(out.find("session bus", at + strlen("no session bus")), std::string::npos) << "one line: " << out;
    // It plays on: F9 still opens SONGBAY.
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F9");
    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> skin_file(
        load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile);
    ASSERT_NE(skin_file, nullptr);
    EXPECT_TRUE(wait_until([&] { return run.shoot() && shows_play_button(run, skin_file.get()); }));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
}
