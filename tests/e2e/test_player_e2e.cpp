// SPDX-License-Identifier: MIT
// SONGBAY in the real window with real sound: F9 opens it, the file browser adds two generated
// songs, play, pause and play again, close the window while the music goes on, and what the
// program leaves in playlist.als and config.txt. The sound goes through Allegro's ALSA driver
// into a file (config.txt's [sound] section), which the test reads back: 50 ms windows are told
// apart by loudness and by zero crossings, and sox measures the tones of the runs found.
#include "support/captured_sound.h"
#include "support/e2e.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Where the player window opens on 800 x 600, and its controls there.
constexpr int X0 = 200, Y0 = 50;
constexpr int ADD_X = X0 + 24, ADD_Y = Y0 + 156;
constexpr int PLAY_X = X0 + 92, PLAY_Y = Y0 + 154;
constexpr int PAUSE_X = X0 + 123, PAUSE_Y = Y0 + 154;
constexpr int CLOSE_X = X0 + 390, CLOSE_Y = Y0 + 9;
constexpr int ROW0_FILL_X = X0 + 300, ROW0_FILL_Y = Y0 + 178;
// The browser (600 x 500, centred) in music mode: its folder list, and "Select CWD".
constexpr int BROWSER_LIST_X = 150, BROWSER_LIST_Y = 300;
constexpr int SELECT_CWD_X = 100 + 100, SELECT_CWD_Y = 50 + 480;
constexpr int ASIDE_X = 60, ASIDE_Y = 560;       // the pointer's resting place
constexpr int GAME_TITLE_X = 32, TITLE_Y = 36;   // the Game menu's title

constexpr int RATE = 44100;
constexpr int WINDOW = RATE / 20;   // 50 ms
constexpr double FIRST_HZ = 440, SECOND_HZ = 880;
// The file sink takes sound faster than real time (several times over), so the songs are long
// enough for a click to land inside them.
constexpr int FIRST_SECS = 30, SECOND_SECS = 60;

class PlayerE2E : public E2eTest {};

// The two songs' tones, as the capture's windows are named.
const std::vector<Tone> TONES = {{'A', FIRST_HZ}, {'B', SECOND_HZ}};

bool shows_skin_picture(const GameRun &run, DATAFILE *skin, int sx, int sy, int x, int y, int w,
                        int h)
{
    BITMAP *bmp = static_cast<BITMAP *>(skin[0].dat);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            const int c = getpixel(bmp, sx + px, sy + py);
            if (run.at(x + px, y + py) != Rgb{getr32(c), getg32(c), getb32(c)})
                return false;
        }
    return true;
}

}   // namespace

TEST_F(PlayerE2E, AddPlayPauseAndCloseWithRealSound)
{
    GameRun run(nullptr);
    const std::string dir = run.folder();
    const std::string capture = dir + "/capture.raw";
    // The songs lie in the start folder, where the browser opens: "Select CWD" takes both.
    for (const auto &[name, hz, secs] :
         {std::tuple<const char *, double, int>{"a.mp3", FIRST_HZ, FIRST_SECS},
          {"b.mp3", SECOND_HZ, SECOND_SECS}}) {
        char cmd[512];
        snprintf(cmd, sizeof cmd,
                 "cd '%s' && sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth %d sine %g vol 0.5 && "
                 "lame --quiet -b 128 t.wav %s && rm t.wav",
                 dir.c_str(), secs, hz, name);
        ASSERT_EQ(run_cmd(cmd), 0) << "sox and lame make the songs";
    }
    std::ofstream(dir + "/config.txt")
        << titled_config() << alsa_capture_config(capture);

    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> skin_file(
        load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile);
    DATAFILE *skin = skin_file.get();
    ASSERT_NE(skin, nullptr);

    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_NE(run.output().find("SOUND INITIALIZED SUCCESSFULLY"), std::string::npos)
        << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F9");
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && shows_skin_picture(run, skin, 60, 503, X0 + 80, Y0 + 143, 25, 23);
    })) << "F9 opens the window, centred, with the skin's play button";

    run.click(ADD_X, ADD_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(BROWSER_LIST_X, BROWSER_LIST_Y) == Rgb{255, 255, 255};
    })) << "the add button opens the browser over the window";
    run.click(SELECT_CWD_X, SELECT_CWD_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(BROWSER_LIST_X, BROWSER_LIST_Y) != Rgb{255, 255, 255};
    })) << "the browser closes after its command";
    // Row 1 holds a.mp3: black text on white.
    int ink = 0;
    for (int y = Y0 + 172; y < Y0 + 185; y++)
        for (int x = X0 + 29; x < X0 + 80; x++)
            ink += run.at(x, y) == Rgb{0, 0, 0};
    EXPECT_GT(ink, 10) << "the songs are listed";

    run.click(PLAY_X, PLAY_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(ROW0_FILL_X, ROW0_FILL_Y) == Rgb{255, 125, 0};
    })) << "song 1 plays";
    ASSERT_TRUE(wait_until([&] { return count_of(classify(capture, TONES), 'A') >= 20; }, 30000))
        << "a second of the first song reaches the sound device";
    run.click(PAUSE_X, PAUSE_Y);
    // Paused, no voice plays and the driver stops handing sound to the device.
    ASSERT_TRUE(capture_goes_quiet(capture)) << "pausing silences the music";
    const int heard_before = count_of(classify(capture, TONES), 'A');
    run.click(PLAY_X, PLAY_Y);
    ASSERT_TRUE(wait_until([&] { return count_of(classify(capture, TONES), 'B') >= 20; }, 20000))
        << "the second song follows the first";
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(ROW0_FILL_X, ROW0_FILL_Y + 16) == Rgb{255, 125, 0};
    })) << "its row shows it playing";

    run.click(CLOSE_X, CLOSE_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && !shows_skin_picture(run, skin, 60, 503, X0 + 80, Y0 + 143, 25, 23);
    })) << "the close button closes the window";
    const size_t closed_at = classify(capture, TONES).size();
    ASSERT_TRUE(
        wait_until([&] { return count_of(classify(capture, TONES).substr(closed_at), 'B') >= 20; }, 10000))
        << "the music goes on with the window closed";

    // What the close button wrote, before the program ends.
    const std::string list = read_text(dir + "/mplayer/playlist.als");
    ASSERT_EQ(list.size(), 2u * 316);
    EXPECT_EQ(std::string(list.c_str()), dir + "/a.mp3");
    EXPECT_EQ(std::string(list.c_str() + 316 + 256), "b.mp3");
    const std::string cfg = read_text(dir + "/config.txt");
    EXPECT_NE(cfg.find("media_n = 2"), std::string::npos) << cfg;

    run.alt_x();
    EXPECT_GE(run.wait_exit(20), 0);

    // The whole capture: the first song, broken by the pause and resumed where it stood (not
    // started again: it adds up to its length at most), then the second song.
    const std::string kinds = classify(capture, TONES);
    std::vector<SoundRun> runs;
    for (const SoundRun &r : runs_of(kinds)) {
        // Silences and the edges of a tone are not songs; nor is a window or two that a click
        // of the device at the start or a tone's edge makes look like one (a song is seconds).
        if ((r.kind != 'A' && r.kind != 'B') || r.len < 3)
            continue;
        if (!runs.empty() && runs.back().kind == r.kind)
            runs.back().len = r.from + r.len - runs.back().from;
        else
            runs.push_back(r);
    }
    std::string order;
    for (const SoundRun &r : runs)
        order += r.kind;
    EXPECT_EQ(order.substr(0, 2), "AB") << order << "\n" << kinds.substr(0, 200);
    const int first =
        count_of(kinds.substr(0, runs.size() >= 2 ? runs[1].from : kinds.size()), 'A');
    EXPECT_GE(heard_before, 20);
    EXPECT_GT(first, heard_before + 20) << "it went on after the pause";
    EXPECT_LE(first, FIRST_SECS * 20 + 2) << "the first song was not started over after the pause";
    EXPECT_GE(first, FIRST_SECS * 20 - 20) << "at most the buffers in flight at the pause are lost";
    if (runs.size() >= 2) {
        EXPECT_NEAR(sox_hz(capture, runs[0].from + 2, 40), FIRST_HZ, 5);
        EXPECT_NEAR(sox_hz(capture, runs[1].from + 2, 40), SECOND_HZ, 8);
    }
}

namespace {

// Processes that keep every core busy for as long as the object lives: the machine a player's
// browser or compiler keeps busy, on which the main loop comes round late.
class BusyCores {
public:
    explicit BusyCores(int count)
    {
        for (int i = 0; i < count; i++) {
            const pid_t pid = fork();
            if (pid == 0) {
                execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char *>(nullptr));
                _exit(127);
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyCores()
    {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;
    size_t count() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

struct GapCase {
    const char *what;
    int song_rate;   // Hz the first song is made at
    int next_rate;   // and the second
    int busy;        // processes keeping the cores busy while the songs play
};
// The longest silence allowed between two songs, whatever their rates.
constexpr double GAP_LIMIT_MS = 5;

// Plays two 4 s songs in a row and measures, in the capture, the longest silence between the
// first song's last 50 ms window and the second song's first lasting run: the device runs at
// 44.1 kHz, whatever the songs' rate, as a sound card does.
void measure_gap(const GapCase &c, double *gap_ms)
{
    *gap_ms = -1;
    GameRun run(nullptr);
    const std::string dir = run.folder();
    const std::string capture = dir + "/capture.raw";
    for (const auto &[name, hz, rate] : {std::tuple<const char *, double, int>{"a.mp3", FIRST_HZ, c.song_rate},
                                         {"b.mp3", SECOND_HZ, c.next_rate}}) {
        // lame picks a lower rate by itself at low bitrates unless told the song's; below
        // 64 kbit/s its first frame at 22.05 kHz has no room for the Info tag, without which
        // the encoder's padding is played as the silence it is.
        char cmd[512];
        snprintf(cmd, sizeof cmd,
                 "cd '%s' && sox -q -R -n -r %d -c 2 -b 16 t.wav synth 4 sine %g vol 0.5 && "
                 "lame --quiet -b %d --resample %g t.wav %s && rm t.wav",
                 dir.c_str(), rate, hz, rate >= 32000 ? 128 : 64, rate / 1000.0, name);
        ASSERT_EQ(run_cmd(cmd), 0) << "sox and lame make the songs";
    }
    std::ofstream(dir + "/config.txt") << shipped_config() << alsa_capture_config(capture, RATE);

    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> skin_file(
        load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile);
    ASSERT_NE(skin_file.get(), nullptr);

    ASSERT_TRUE(run.start()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F9");
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() &&
               shows_skin_picture(run, skin_file.get(), 60, 503, X0 + 80, Y0 + 143, 25, 23);
    })) << "F9 opens the window";
    run.click(ADD_X, ADD_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(BROWSER_LIST_X, BROWSER_LIST_Y) == Rgb{255, 255, 255};
    })) << "the add button opens the browser";
    run.click(SELECT_CWD_X, SELECT_CWD_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(wait_until([&] {
        return run.shoot() && run.at(BROWSER_LIST_X, BROWSER_LIST_Y) != Rgb{255, 255, 255};
    })) << "the browser closes after its command";
    {
        const BusyCores busy(c.busy);
        ASSERT_EQ(busy.count(), static_cast<size_t>(c.busy));
        run.click(PLAY_X, PLAY_Y);
        ASSERT_TRUE(
            wait_until([&] { return count_of(classify(capture, TONES), 'B') >= 20; }, 60000))
            << "the second song follows the first\n"
            << classify(capture, TONES).substr(0, 400) << "\n"
            << run.output();
    }
    run.alt_x();
    EXPECT_GE(run.wait_exit(20), 0);

    // Between the first song's last window and the second's first, the longest run of quiet
    // samples (a tone this loud is near zero for a sample or two at each crossing).
    // The second song starts with its first run of B windows that lasts (a click of the
    // device at the start can look like a window of it).
    const std::string kinds = classify(capture, TONES);
    size_t first_b = std::string::npos;
    for (const SoundRun &r : runs_of(kinds))
        if (r.kind == 'B' && r.len >= 10) {
            first_b = r.from;
            break;
        }
    ASSERT_NE(first_b, std::string::npos) << kinds;
    const size_t last_a = kinds.rfind('A', first_b);
    ASSERT_NE(last_a, std::string::npos) << kinds;
    const std::string raw = read_text(capture);
    size_t longest = 0, quiet = 0;
    for (size_t f = last_a * WINDOW; f < (first_b + 1) * WINDOW && f * 4 + 1 < raw.size(); f++) {
        const int v = captured_left(raw, f);
        quiet = std::abs(v) < 64 ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
    }
    *gap_ms = longest * 1000.0 / RATE;
    std::printf("[ gap ] %s: %.1f ms of silence between the songs in the capture\n", c.what,
                *gap_ms);
    EXPECT_LE(*gap_ms, GAP_LIMIT_MS) << kinds;

    // Nor may the second start over the end of the first: from the first song's first sound to
    // where the second's tone begins, its whole 4 s must pass.
    const size_t frames = raw.size() / 4;
    size_t start = 0;
    while (start < frames && std::abs(captured_left(raw, start)) < 64)
        start++;
    const size_t onset = tone_onset(raw, start, FIRST_HZ, SECOND_HZ, RATE);
    ASSERT_GT(onset, start) << "the second song's tone is found";
    const double first_ms = (onset - start) * 1000.0 / RATE;
    std::printf("[ gap ] %s: the first song lasted %.1f ms\n", c.what, first_ms);
    EXPECT_GE(first_ms, 4000 - 10) << "the second song starts over the end of the first";
    EXPECT_EQ(kinds.find('A', first_b), std::string::npos)
        << "the first song's sound comes round again\n" << kinds;
}

}   // namespace

// Two songs in a row through the real sound system: what the device gets between the end of
// the first and the start of the second is no longer than 5 ms of silence, everything included
// (the handing on, the resampler, the mixer, a main loop that comes round late), at the same
// rate and between rates, also with every core kept busy. Every song reaches the mixer at its
// rate, so one audio stream carries them all.
TEST_F(PlayerE2E, TheSecondSongFollowsTheFirstWithoutAGap)
{
    const GapCase cases[] = {
        {"44.1 kHz, idle", 44100, 44100, 0},
        {"44.1 kHz, both cores busy", 44100, 44100, 2},
        {"8 kHz, idle", 8000, 8000, 0},
        {"44.1 kHz, then 48 kHz", 44100, 48000, 0},
        {"48 kHz, then 44.1 kHz, both cores busy", 48000, 44100, 2},
        {"8 kHz, then 48 kHz", 8000, 48000, 0},
        {"48 kHz, then 8 kHz, both cores busy", 48000, 8000, 2},
        {"22.05 kHz, then 32 kHz", 22050, 32000, 0},
    };
    for (const GapCase &c : cases) {
        SCOPED_TRACE(c.what);
        double gap_ms = -1;
        measure_gap(c, &gap_ms);
        EXPECT_GE(gap_ms, 0) << "measured";
    }
}

TEST_F(PlayerE2E, WithoutItsFolderSongbayIsNotOffered)
{
    GameRun run(nullptr);
    const std::string dir = run.folder();
    std::ofstream(dir + "/config.txt") << titled_config();
    ASSERT_EQ(run_cmd("rm -rf '" + dir + "/mplayer'"), 0);
    ASSERT_TRUE(run.start()) << run.output();
    const std::string out = run.output();
    EXPECT_NE(out.find("SONGBAY IS NOT AVAILABLE: the folder mplayer is missing."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("SOUND INITIALIZED"), std::string::npos) << "no sound without the player";
    ASSERT_TRUE(run.point(ASIDE_X, ASIDE_Y));
    const Rgb before = run.at(X0 + 200, Y0 + 250);
    const Rgb title = run.at(X0 + 100, Y0 + 8);
    run.key("F9");
    // Keys are served in turn: once the Game menu opened on the next click, F9 had its chance.
    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(3, 45) == Rgb{255, 255, 255};
    })) << "the Game menu after F9";
    EXPECT_EQ(run.at(X0 + 200, Y0 + 250), before) << "F9 opens nothing";
    EXPECT_EQ(run.at(X0 + 100, Y0 + 8), title);
    run.alt_x();
    EXPECT_GE(run.wait_exit(20), 0);
}
