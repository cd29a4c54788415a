// SPDX-License-Identifier: MIT
// The desktop's media keys and sound menu, played by dbus-send: the game runs under
// dbus-run-session with its sound going into a file through ALSA, and calls on the session
// bus open SONGBAY, start, skip and pause the music; the properties name the song of the
// playlist and its length; while nothing happens the game's loop stays asleep. Without a
// session bus the game starts as before and says so in one line.
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/paced_card.h"
#include "support/playlist_record.h"

#include <algorithm>
#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <vector>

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

struct SongSpec {
    const char *name;
    double hz;
    int secs;
};
const std::vector<SongSpec> TWO_SONGS = {{"a.mp3", FIRST_HZ, FIRST_SECS},
                                         {"b.mp3", SECOND_HZ, SECOND_SECS}};

// The songs in the playlist of an earlier run and the sound going into sound_path through
// ALSA's file sink (a file, or a paced card's pipe); the game under its own session bus, whose
// address the returned Bus holds. Empty address when it failed.
Bus start_under_bus(GameRun &run, const std::string &sound_path,
                    const std::vector<SongSpec> &songs = TWO_SONGS)
{
    const std::string dir = run.folder();
    std::string list;
    for (const SongSpec &song : songs) {
        char cmd[512];
        snprintf(cmd, sizeof cmd,
                 "cd '%s' && sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth %d sine %g vol 0.5 && "
                 "lame --quiet -b 128 t.wav %s && rm t.wav",
                 dir.c_str(), song.secs, song.hz, song.name);
        EXPECT_EQ(run_cmd(cmd), 0) << "sox and lame make the songs";
        const std::string path = dir + "/" + song.name;
        list += playlist_record(path, song.name, static_cast<long>(read_text(path).size()),
                                song.secs);
    }
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary) << list;
    std::ofstream(dir + "/config.txt")
        << shipped_config() << "\n[player]\nmedia_n = " << songs.size() << "\n"
        << alsa_capture_config(sound_path);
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

namespace {

long long wall_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When the capture grew, sampled every millisecond on a thread of its own: the paced card
// writes each period as it takes it, so the time a byte arrived is the time it was heard.
class CaptureClock {
public:
    explicit CaptureClock(std::string path) : path_(std::move(path))
    {
        thread_ = std::thread([this] {
            long long last = -1;
            while (!stop_) {
                struct stat st {};
                if (stat(path_.c_str(), &st) == 0 && st.st_size != last) {
                    last = st.st_size;
                    marks_.push_back({wall_us(), last});
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~CaptureClock() { finish(); }
    CaptureClock(const CaptureClock &) = delete;
    CaptureClock &operator=(const CaptureClock &) = delete;
    void finish()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // When frame f (44.1 kHz stereo, 4 bytes) was heard: the moment the capture first held it,
    // less its place in the period that arrived then. -1 when it never arrived.
    long long heard_us(size_t f) const
    {
        const long long byte = static_cast<long long>(f) * 4;
        for (size_t i = 1; i < marks_.size(); i++)
            if (marks_[i].size > byte)
                return marks_[i].when + (byte - marks_[i - 1].size) / 4 * 1000000 / RATE;
        return -1;
    }

private:
    struct Mark {
        long long when, size;
    };
    std::string path_;
    std::vector<Mark> marks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The first PropertiesChanged that dbus-monitor printed naming title, in microseconds of the
// wall clock; -1 when none did.
long long told_us(const std::string &monitor, const std::string &title)
{
    long long when = -1;
    size_t at = 0;
    while (at < monitor.size()) {
        size_t end = monitor.find('\n', at);
        if (end == std::string::npos)
            end = monitor.size();
        const std::string line = monitor.substr(at, end - at);
        at = end + 1;
        const size_t t = line.find("signal time=");
        if (t != std::string::npos) {
            when = static_cast<long long>(atof(line.c_str() + t + 12) * 1e6);
            if (line.find("member=PropertiesChanged") == std::string::npos)
                when = -1;
        } else if (when >= 0 && line.find("\"" + title + "\"") != std::string::npos) {
            return when;
        }
    }
    return -1;
}

}   // namespace

// Through a card that takes sound at its pace, as a player hears it: Next pressed in the last
// half second of a song goes to the song after it, though that one is already queued behind
// it, and the desktop is told of a song when its first sample is heard, within 50 ms.
TEST_F(RemoteE2E, NextNearTheEndGoesToTheSongHeardNextAndTheTitleChangesWhenHeard)
{
    if (bus_tools_missing() || run_cmd("command -v dbus-monitor >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session, dbus-send and dbus-monitor needed";
    constexpr double A_HZ = 440, B_HZ = 660, C_HZ = 990;
    constexpr int A_SECS = 4, B_SECS = 3, C_SECS = 3;
    GameRun run(nullptr);
    const std::string dir = run.folder();
    const std::string capture = dir + "/capture.raw";
    PacedCard card(dir + "/card", capture, RATE);
    ASSERT_TRUE(card.running());
    const Bus bus = start_under_bus(
        run, dir + "/card", {{"a.mp3", A_HZ, A_SECS}, {"b.mp3", B_HZ, B_SECS}, {"c.mp3", C_HZ, C_SECS}});
    ASSERT_FALSE(bus.address.empty()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    const std::string monitor = dir + "/monitor.txt";
    const std::string pid = run_capture(
        "DBUS_SESSION_BUS_ADDRESS='" + bus.address +
        "' dbus-monitor --session \"type='signal',member='PropertiesChanged'\" > '" + monitor +
        "' 2>&1 & echo $!");
    ASSERT_TRUE(wait_until([&] { return !read_text(monitor).empty(); })) << "dbus-monitor runs";
    CaptureClock clock(capture);

    bus.call("PlayPause");
    // Heard: the capture grows at the card's pace. The last 0.35 s of the first song.
    ASSERT_TRUE(wait_until(
        [&] { return windows_of(capture, A_HZ) >= (A_SECS * 20) - 7; }, 30000))
        << "the first song is heard";
    bus.call("Next");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, C_HZ) >= 10; }, 30000))
        << "the third song comes after the second";
    clock.finish();
    run_cmd("kill " + pid);
    EXPECT_EQ(value_of(bus.get("Metadata"), "xesam:title"), "c.mp3");
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();

    // Every song in turn, the second whole: Next went to it, not past it.
    const std::string kinds = classify(capture, {{'A', A_HZ}, {'B', B_HZ}, {'C', C_HZ}});
    std::string order;
    size_t b_windows = 0;
    for (const SoundRun &r : runs_of(kinds))
        if ((r.kind == 'A' || r.kind == 'B' || r.kind == 'C') && r.len >= 3 &&
            (order.empty() || order.back() != r.kind)) {
            order += r.kind;
            if (r.kind == 'B')
                b_windows = r.len;
        }
    EXPECT_EQ(order, "ABC") << kinds;
    EXPECT_GE(b_windows, static_cast<size_t>(B_SECS * 20 - 2)) << "the second song from its start";

    // The third follows the second by itself: the desktop hears of it as it is heard.
    const std::string raw = read_text(capture);
    const size_t b_at = kinds.find('B');
    ASSERT_NE(b_at, std::string::npos);
    const size_t c_onset = tone_onset(raw, (b_at + 20) * WINDOW, B_HZ, C_HZ);
    ASSERT_GT(c_onset, 0u) << kinds;
    const long long heard = clock.heard_us(c_onset);
    const long long told = told_us(read_text(monitor), "c.mp3");
    ASSERT_GT(heard, 0);
    ASSERT_GT(told, 0) << read_text(monitor).substr(0, 2000);
    std::printf("[ told ] the third song's title %+.1f ms after its first sample was heard\n",
                (told - heard) / 1000.0);
    EXPECT_LE(std::llabs(told - heard), 50000) << "told " << (told - heard) / 1000 << " ms off";
}
