// SPDX-License-Identifier: MIT
// Songs as players have them: cover art in a large ID3v2 tag in front of the music, variable
// bitrates without a Xing header, silence at the start. The seek thumb is dragged like a player
// drags it, and the sound is read back from ALSA's file sink at a card's pace (tests/CMakeLists
// builds bench/paced_sink.c), or, where it is timed against the mouse, from a desktop's sound
// server: a song whose tone changes every two seconds tells where it plays. The lengths the browser stores are compared
// with sox's own measure of the sound the songs were made from.
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/paced_card.h"
#include "support/playlist_record.h"

#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Where the player window opens on 800 x 600, and its controls there.
constexpr int X0 = 200, Y0 = 50;
constexpr int ADD_X = X0 + 24, ADD_Y = Y0 + 156;
constexpr int PLAY_X = X0 + 92, PLAY_Y = Y0 + 154;
constexpr int CLOSE_X = X0 + 390, CLOSE_Y = Y0 + 9;
constexpr int SEEK_LEFT = X0 + 7, SEEK_FREE = 375;   // the thumb's track: 375 free pixels
constexpr int THUMB_Y = Y0 + 117, THUMB_W = 10, THUMB_H = 16;
// The browser (600 x 500, centred) in music mode: its folder list, and "Select CWD".
constexpr int BROWSER_LIST_X = 150, BROWSER_LIST_Y = 300;
constexpr int SELECT_CWD_X = 100 + 100, SELECT_CWD_Y = 50 + 480;
constexpr int ASIDE_X = 60, ASIDE_Y = 560;

constexpr int RATE = 44100;
constexpr int WINDOW = RATE / 20;   // frames in a 50 ms window of the capture
constexpr double WINDOW_SECS = 0.05;
// The tagged song: nine segments of two seconds, 400 Hz, 500 Hz, ... 1200 Hz; then a song of
// its own tone.
constexpr int SEGMENTS = 9, SEGMENT_SECS = 2, TAGGED_SECS = SEGMENTS * SEGMENT_SECS;
constexpr double SECOND_HZ = 1600;
constexpr int SECOND_SECS = 3;
// What "at once" and "where the thumb says" allow.
constexpr double HEARD_WITHIN = 0.3, LANDS_WITHIN = 0.5;

// What a play of the tagged song with two seeks gave: where each seek was heard from, and how
// soon after its release.
struct Landing {
    char kind = 0;            // the segment ('0'..'8') or 'B', the second song
    double heard_after = 0;   // seconds from the release to its first window
    double at = 0;            // the place in the song it started from
};
struct SeekPlay {
    Landing restart, middle;
    double thumb_says = 0;   // seconds, where the thumb stood at the middle seek's release
    std::string kinds;       // the whole capture, a letter a window
};

class RealSongsE2E : public E2eTest {
protected:
    // through_server: the sound goes to a desktop's sound server (ServerCard) instead of the
    // file sink's paced pipe.
    void play_and_seek(SeekPlay &out, bool through_server = false);
};

double segment_hz(int k) { return 400.0 + 100.0 * k; }

// Windows are named '0'..'8' by the segment they come from, 'B' for the second song.
std::vector<Tone> song_tones()
{
    std::vector<Tone> t;
    for (int k = 0; k < SEGMENTS; k++)
        t.push_back({static_cast<char>('0' + k), segment_hz(k)});
    t.push_back({'B', SECOND_HZ});
    return t;
}

bool is_segment(char c) { return c >= '0' && c < '0' + SEGMENTS; }

// The ID3v2 tag's whole length (header included) at the start of an MP3, 0 without one.
long id3v2_bytes(const std::string &mp3)
{
    if (mp3.size() < 10 || mp3.compare(0, 3, "ID3") != 0)
        return 0;
    long n = 0;
    for (int i = 6; i < 10; i++)
        n = n << 7 | (static_cast<unsigned char>(mp3[i]) & 0x7f);
    return n + 10;
}

// A picture of random noise that JPEG cannot squeeze: about 150 KB, as cover art is.
bool make_cover(const std::string &dir)
{
    return run_cmd("cd '" + dir +
                   "' && convert -size 300x300 xc: +noise Random -quality 92 "
                   "cover.jpg") == 0;
}

// A desktop's sound server as the card: a private PulseAudio daemon whose null sink plays at
// real time on its own clock, reached through ALSA's pulse plugin, as most desktops play
// sound. Unlike the file sink's pipe it never holds the writer up (a full buffer says so and
// the sound thread goes on), so what it times is what a player hears. Its monitor is recorded
// into the capture (unsigned, as the file sink writes) while the card lives.
class ServerCard {
public:
    ServerCard(const std::string &dir, const std::string &capture)
        : socket_(dir + "/pulse/native")
    {
        if (run_cmd("command -v pulseaudio && command -v parec && "
                    "ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1") != 0)
            return;
        const std::string env = "HOME='" + dir + "/pulse' PULSE_RUNTIME_PATH='" + dir +
                                "/pulse' PULSE_STATE_PATH='" + dir + "/pulse' ";
        daemon_ = spawn(env + "pulseaudio -n --daemonize=no --exit-idle-time=-1 "
                              "--use-pid-file=no --log-target=stderr -L 'module-null-sink "
                              "sink_name=card rate=44100' -L 'module-native-protocol-unix "
                              "socket=" + socket_ + " auth-anonymous=1' 2>'" + dir +
                        "/pulse.log'");
        if (!wait_until([&] { return run_cmd(server_env() + " pactl info") == 0; }, 10000))
            return;
        recorder_ = spawn(server_env() +
                          " parec -d card.monitor --latency-msec=5 --raw --format=s16le "
                          "--rate=44100 --channels=2 | sox --buffer 512 -t raw -r 44100 -e "
                          "signed -b 16 -c 2 - -t raw -e unsigned -b 16 -c 2 '" + capture + "'");
        ready_ = recorder_ > 0;
    }
    ~ServerCard()
    {
        for (pid_t p : {recorder_, daemon_})
            if (p > 0) {
                kill(-p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
    }
    ServerCard(const ServerCard &) = delete;
    ServerCard &operator=(const ServerCard &) = delete;
    bool ready() const { return ready_; }
    // What the game's environment needs to reach the server.
    std::string server_env() const { return "PULSE_SERVER=unix:" + socket_; }

private:
    // A shell line in a process group of its own, killed with the card (or with the test).
    static pid_t spawn(const std::string &line)
    {
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            execl("/bin/sh", "sh", "-c", ("exec 0</dev/null; " + line).c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        if (pid > 0)
            setpgid(pid, pid);
        return pid;
    }

    std::string socket_;
    pid_t daemon_ = -1, recorder_ = -1;
    bool ready_ = false;
};

// Frames the card has played so far.
long long frames_played(const std::string &capture)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(capture, ec);
    return ec ? 0 : static_cast<long long>(n / 4);
}

// Where the mouse takes the thumb: the pointer drawn there covers the thumb below and right.
constexpr int GRIP_X = THUMB_W / 2, GRIP_Y = THUMB_H / 2;

// The seek thumb's screen x on the last shot, -1 when it is not on its track. Only the part a
// pointer at its grip leaves uncovered is compared.
int thumb_x(const GameRun &run, BITMAP *skin)
{
    for (int x = SEEK_LEFT; x <= SEEK_LEFT + SEEK_FREE; x++) {
        bool same = true;
        for (int py = 0; py < THUMB_H && same; py++)
            for (int px = 0; px < THUMB_W && same; px++) {
                if (px >= GRIP_X && py >= GRIP_Y)
                    continue;
                const int c = getpixel(skin, 168 + px, 503 + py);
                same = run.at(x + px, THUMB_Y + py) == Rgb{getr32(c), getg32(c), getb32(c)};
            }
        if (same)
            return x;
    }
    return -1;
}

// The window stands where it opened: its play button is in place on the last shot.
bool window_in_place(const GameRun &run, BITMAP *skin)
{
    for (int py = 0; py < 23; py++)
        for (int px = 0; px < 25; px++) {
            const int c = getpixel(skin, 60 + px, 503 + py);
            if (run.at(PLAY_X - 12 + px, PLAY_Y - 11 + py) != Rgb{getr32(c), getg32(c), getb32(c)})
                return false;
        }
    return true;
}

// Drags the seek thumb as a player does and lets go. The music moves the thumb once a second,
// so it is taken just after a move, with the pointer's move and the press in one command: a
// press that came late would take the window instead. Moved by the mouse to `to` (clamped to
// the track), held there until the window shows it, released. Returns the frames the card had
// played at the release, or -1 when the thumb could not be taken; `shown` is where the thumb
// stood when it was let go.
long long drag_thumb(GameRun &run, BITMAP *skin, const std::string &capture, int to, int &shown)
{
    int last = -1, at = -1;
    if (!wait_until([&] {
            if (!run.shoot())
                return false;
            at = thumb_x(run, skin);
            const bool moved = last >= 0 && at >= 0 && at != last;
            last = at;
            return moved;
        }))
        return -1;
    run.x11("xdotool mousemove " + std::to_string(run.left() + at + GRIP_X) + " " +
            std::to_string(run.top() + THUMB_Y + GRIP_Y) + " mousedown 1");
    // A player's hold before the drag: the game takes the press where it was made only in its
    // next pass, and its loop sleeps between the music's refills.
    run.pause(200);
    const int want = std::clamp(to, SEEK_LEFT, SEEK_LEFT + SEEK_FREE);
    run.move(want + GRIP_X, THUMB_Y + GRIP_Y);
    const bool held = run.wait_shown(
        [&] { return thumb_x(run, skin) == want && window_in_place(run, skin); }, 5000);
    shown = thumb_x(run, skin);
    run.release();
    const long long released = frames_played(capture);
    run.pause(200);   // let go where it stands: a pointer moving on at once would drag it along
    run.move(ASIDE_X, ASIDE_Y);
    return held ? released : -1;
}

// Runs of segment tones (or of the second song) that last, from window `from` on: runs of
// fewer than three windows are a tone's edge or a click.
std::vector<SoundRun> lasting_runs(const std::string &kinds, size_t from)
{
    std::vector<SoundRun> out;
    for (const SoundRun &r : runs_of(kinds))
        if (r.from + r.len > from && r.len >= 3 && (is_segment(r.kind) || r.kind == 'B'))
            out.push_back(r);
    return out;
}

// Where a seek landed: the first lasting run after the release that does not go on with the
// place playing at the release (its segment, or the next one should its end come first, is
// still heard for what was queued). Its segment ends at a known time, and the run lasts until
// then.
Landing landing_after(const std::string &kinds, long long released)
{
    Landing l;
    const size_t from = static_cast<size_t>(released / WINDOW);
    char before = 0;
    for (const SoundRun &r : lasting_runs(kinds, 0))
        if (r.from < from)
            before = r.kind;
    for (const SoundRun &r : lasting_runs(kinds, from)) {
        if (r.from < from || r.kind == before || (is_segment(before) && r.kind == before + 1))
            continue;
        l.kind = r.kind;
        l.heard_after =
            (static_cast<double>(r.from) * WINDOW - static_cast<double>(released)) / RATE;
        if (is_segment(r.kind))
            l.at = (r.kind - '0' + 1) * SEGMENT_SECS - r.len * WINDOW_SECS;
        return l;
    }
    return l;
}

// The shipped skin, read as the screen shows it (32 bits, unconverted).
std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> load_skin()
{
    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    return {load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile};
}

}   // namespace

// Plays the tagged song, drags the thumb to the far left once the second segment plays, then
// to the middle, and lets the song play out into the next one.
void RealSongsE2E::play_and_seek(SeekPlay &out, bool through_server)
{
    GameRun run(nullptr);
    const std::string dir = run.folder();
    ASSERT_TRUE(make_cover(dir)) << "ImageMagick makes the cover";
    std::string parts;
    for (int k = 0; k < SEGMENTS; k++) {
        char cmd[256];
        snprintf(cmd, sizeof cmd,
                 "cd '%s' && sox -q -R -n -r 44100 -c 2 -b 16 s%d.wav synth %d sine %g vol 0.5",
                 dir.c_str(), k, SEGMENT_SECS, segment_hz(k));
        ASSERT_EQ(run_cmd(cmd), 0) << "sox makes the segments";
        parts += " s" + std::to_string(k) + ".wav";
    }
    char cmd[512];
    snprintf(cmd, sizeof cmd,
             "cd '%s' && sox -q -R%s a.wav && lame --quiet -b 128 --ti cover.jpg a.wav a.mp3 && "
             "sox -q -R -n -r 44100 -c 2 -b 16 b.wav synth %d sine %g vol 0.5 && "
             "lame --quiet -b 128 b.wav b.mp3",
             dir.c_str(), parts.c_str(), SECOND_SECS, SECOND_HZ);
    ASSERT_EQ(run_cmd(cmd), 0) << "sox and lame make the songs";
    const std::string a = read_text(dir + "/a.mp3");
    const long tag = id3v2_bytes(a);
    ASSERT_GE(tag, 140000) << "the cover art makes a tag of about 150 KB";
    ASSERT_LE(tag, 200000);

    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary)
        << playlist_record(dir + "/a.mp3", "a.mp3", static_cast<long>(a.size()), TAGGED_SECS)
        << playlist_record(dir + "/b.mp3", "b.mp3",
                           static_cast<long>(read_text(dir + "/b.mp3").size()), SECOND_SECS);
    const std::string pipe = dir + "/card", capture = dir + "/capture.raw";
    std::ofstream config(dir + "/config.txt");
    config << shipped_config() << "\n[player]\nmedia_n = 2\n";
    std::unique_ptr<PacedCard> paced;
    std::unique_ptr<ServerCard> server;
    std::vector<std::string> game_env;
    if (through_server) {
        ASSERT_EQ(mkdir((dir + "/pulse").c_str(), 0700), 0);
        server = std::make_unique<ServerCard>(dir, capture);
        if (!server->ready())
            GTEST_SKIP() << "no PulseAudio with ALSA's pulse plugin to play through "
                            "(tools/deps.sh --test installs them)\n"
                         << read_text(dir + "/pulse.log");
        config << "\n[sound]\ndigi_card = ALSA\nalsa_device = pulse\nsound_freq = 44100\n"
                  "sound_bits = 16\nsound_stereo = 1\n";
        game_env.push_back(server->server_env());
    } else {
        config << alsa_capture_config(pipe);
        paced = std::make_unique<PacedCard>(pipe, capture);
        ASSERT_TRUE(paced->running());
    }
    config.close();

    const auto skin_file = load_skin();
    ASSERT_NE(skin_file, nullptr);
    BITMAP *skin = static_cast<BITMAP *>(skin_file.get()[0].dat);

    ASSERT_TRUE(run.start(game_env)) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F9");
    ASSERT_TRUE(run.wait_shown([&] { return thumb_x(run, skin) == SEEK_LEFT; }))
        << "F9 opens the window with the seek thumb at the left";
    run.click(PLAY_X, PLAY_Y);
    run.move(ASIDE_X, ASIDE_Y);
    const std::vector<Tone> tones = song_tones();
    ASSERT_TRUE(wait_until([&] { return count_of(classify(capture, tones), '1') >= 10; }, 20000))
        << "the song plays into its second segment";

    // Far left, then the middle, each dragged once the sound of the place before is clear.
    int shown = -1;
    const long long left_release = drag_thumb(run, skin, capture, SEEK_LEFT - 100, shown);
    ASSERT_GE(left_release, 0) << "the thumb is taken and dragged to the far left";
    ASSERT_EQ(shown, SEEK_LEFT);
    ASSERT_TRUE(wait_until(
        [&] {
            out.restart = landing_after(classify(capture, tones), left_release);
            return out.restart.kind != 0 &&
                   (out.restart.kind != '0' || frames_played(capture) > left_release + 3 * RATE);
        },
        20000))
        << classify(capture, tones);
    out.restart = landing_after(classify(capture, tones), left_release);
    std::printf("[ seek ] far left: heard after %.2f s, from %.2f s of the song\n",
                out.restart.heard_after, out.restart.at);

    const long long mid_release = drag_thumb(run, skin, capture, SEEK_LEFT + SEEK_FREE / 2, shown);
    ASSERT_GE(mid_release, 0) << "the thumb is taken and dragged to the middle";
    out.thumb_says = static_cast<double>(shown - SEEK_LEFT) * TAGGED_SECS / SEEK_FREE;
    // Once a segment has followed, the landing run is whole: its length tells where in its
    // segment the sound came from.
    ASSERT_TRUE(wait_until(
        [&] {
            return lasting_runs(classify(capture, tones), static_cast<size_t>(mid_release / WINDOW))
                       .size() >= 3;
        },
        20000))
        << classify(capture, tones);
    out.middle = landing_after(classify(capture, tones), mid_release);
    std::printf("[ seek ] middle: the thumb says %.2f s; heard after %.2f s, from %.2f s\n",
                out.thumb_says, out.middle.heard_after, out.middle.at);

    // Played to its end, the song hands over to the next one.
    ASSERT_TRUE(wait_until([&] { return count_of(classify(capture, tones), 'B') >= 10; }, 20000))
        << "the second song follows";
    out.kinds = classify(capture, tones);
    run.alt_x();
    EXPECT_GE(run.wait_exit(20), 0) << run.output();
}

// A song behind a 150 KB cover-art tag: the thumb dragged to the far left restarts it (its first
// segment comes next, not the next song), dragged to the middle it plays on from where the
// thumb stands; played out, the next song follows at once.
TEST_F(RealSongsE2E, SeeksInASongWithCoverArtLandWhereTheThumbSaysAndTheNextSongFollows)
{
    SeekPlay play;
    play_and_seek(play);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(play.restart.kind, '0') << "the first segment follows";
    EXPECT_NEAR(play.restart.at, 0.0, LANDS_WITHIN) << "from its very start";
    EXPECT_TRUE(is_segment(play.middle.kind)) << play.middle.kind;
    EXPECT_NEAR(play.middle.at, play.thumb_says, LANDS_WITHIN) << "where the thumb says";

    const std::string &kinds = play.kinds;
    size_t first_b = 0;
    for (const SoundRun &r : lasting_runs(kinds, 0))
        if (r.kind == 'B') {
            first_b = r.from;
            break;
        }
    const size_t last_a = kinds.rfind(static_cast<char>('0' + SEGMENTS - 1), first_b);
    ASSERT_NE(last_a, std::string::npos) << "the last segment was heard\n" << kinds;
    EXPECT_LE((first_b - last_a - 1) * WINDOW_SECS, HEARD_WITHIN) << "the next song at once";
    EXPECT_GE(count_of(kinds.substr(0, first_b), static_cast<char>('0' + SEGMENTS - 1)), 36)
        << "the last segment whole";
}

// The same play through a desktop's sound server, timed: the new place of each seek heard
// within 0.3 s of the release.
TEST_F(RealSongsE2E, ASeekIsHeardWithinAThirdOfASecondOfTheRelease)
{
    SeekPlay play;
    play_and_seek(play, true);
    if (HasFatalFailure() || IsSkipped())
        return;
    EXPECT_EQ(play.restart.kind, '0') << "the first segment follows";
    EXPECT_LE(play.restart.heard_after, HEARD_WITHIN) << "far left";
    EXPECT_TRUE(is_segment(play.middle.kind)) << play.middle.kind;
    EXPECT_LE(play.middle.heard_after, HEARD_WITHIN) << "middle";
}
