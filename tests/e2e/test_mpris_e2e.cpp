// SPDX-License-Identifier: MIT
// The desktop's own media client, playerctl, drives SONGBAY: the game runs under
// dbus-run-session with its sound going into a file through ALSA. The song's tags and cover
// reach the client, its position and volume commands seek and set the level, the sound
// follows the seek and the window's volume thumb follows the level.
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/playlist_record.h"

#include "player/skin.h"

#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int X0 = 200, Y0 = 50;   // the player window on 800 x 600
constexpr int ASIDE_X = 60, ASIDE_Y = 560;
// The file sink takes sound faster than real time: long halves, so every command lands in the
// half it means.
constexpr int HALF_SECS = 40;
constexpr double LOW_HZ = 440, HIGH_HZ = 880;

class MprisE2E : public E2eTest {};

// playerctl on the game's private bus, for the game's player; its printout without the
// trailing newline.
struct Client {
    std::string address;
    std::string run(const std::string &args) const
    {
        std::string out = run_capture("DBUS_SESSION_BUS_ADDRESS='" + address +
                                      "' playerctl --player=tresselin " + args + " 2>&1");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

bool shows_skin_picture(const GameRun &run, DATAFILE *skin, const SkinRect &pic, int x, int y)
{
    BITMAP *bmp = static_cast<BITMAP *>(skin[0].dat);
    for (int py = 0; py < pic.h; py++)
        for (int px = 0; px < pic.w; px++) {
            const int c = getpixel(bmp, pic.x + px, pic.y + py);
            if (run.at(x + px, y + py) != Rgb{getr32(c), getg32(c), getb32(c)})
                return false;
        }
    return true;
}

}   // namespace

TEST_F(MprisE2E, PlayerctlSeesTheTagsSeeksAndSetsTheVolume)
{
    if (run_cmd("command -v dbus-run-session >/dev/null && command -v playerctl >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session and playerctl (packages dbus-daemon, playerctl) needed";
    GameRun run(nullptr);
    const std::string dir = run.folder();
    const std::string capture = dir + "/capture.raw";

    // A tagged song whose second half is an octave up, so the sound tells where a seek went,
    // with a cover sox draws; and a plain song after it.
    ASSERT_EQ(run_cmd("cd '" + dir + "' && " + "sox -q -R -n -r 44100 -c 2 -b 16 low.wav synth " +
                      std::to_string(HALF_SECS) + " sine 440 vol 0.5 && " +
                      "sox -q -R -n -r 44100 -c 2 -b 16 high.wav synth " +
                      std::to_string(HALF_SECS) + " sine 880 vol 0.5 && " +
                      "sox -q low.wav high.wav t.wav && " +
                      "sox -q low.wav -n spectrogram -x 120 -y 65 -r -o cover.png && " +
                      "LC_ALL=C.UTF-8 lame --quiet -b 128 --tt 'Déjà vu' --ta 'Ann Artist' "
                      "--tl 'Album of Tests' --tn 3/9 --ti cover.png t.wav 'a song.mp3' && "
                      "lame --quiet -b 128 low.wav b.mp3 && rm low.wav high.wav t.wav"),
              0)
        << "sox and lame make the songs";
    const std::string song = dir + "/a song.mp3";
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary)
        << playlist_record(song, "a song.mp3", static_cast<long>(read_text(song).size()),
                           2 * HALF_SECS)
        << playlist_record(dir + "/b.mp3", "b.mp3",
                           static_cast<long>(read_text(dir + "/b.mp3").size()), HALF_SECS);
    std::ofstream(dir + "/config.txt") << shipped_config() << "\n[player]\nmedia_n = 2\n"
                                       << alsa_capture_config(capture);
    // The game under its own session bus, its covers in the start folder's cache.
    std::ofstream(dir + "/under_bus.sh")
        << "#!/bin/sh\nexport XDG_CACHE_HOME=\"$PWD/cache\"\n"
           "exec dbus-run-session -- sh -c 'echo \"$DBUS_SESSION_BUS_ADDRESS\" > bus.txt; "
           "exec \"$0\"' "
        << GAME_DIR "/tresselin\n";
    ASSERT_EQ(run_cmd("chmod +x '" + dir + "/under_bus.sh'"), 0);
    run.use_executable(dir + "/under_bus.sh");
    ASSERT_TRUE(run.start()) << run.output();
    Client client;
    ASSERT_TRUE(wait_until([&] {
        client.address = read_text(dir + "/bus.txt");
        return !client.address.empty() && client.address.back() == '\n';
    }));
    client.address.pop_back();
    run.move(ASIDE_X, ASIDE_Y);

    client.run("play");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, LOW_HZ) >= 20; }, 30000))
        << "a second of the song's first half is heard";
    EXPECT_EQ(client.run("status"), "Playing");

    // The tags, as the client shows them.
    EXPECT_EQ(client.run("metadata title"), "D\xc3\xa9j\xc3\xa0 vu");
    EXPECT_EQ(client.run("metadata artist"), "Ann Artist");
    EXPECT_EQ(client.run("metadata album"), "Album of Tests");
    EXPECT_EQ(client.run("metadata xesam:trackNumber"), "3");
    EXPECT_EQ(client.run("metadata xesam:url"), "file://" + dir + "/a%20song.mp3");
    const std::string art = client.run("metadata mpris:artUrl");
    const std::string covers = "file://" + dir + "/cache/tresselin/covers/";
    ASSERT_EQ(art.rfind(covers, 0), 0u) << art;
    EXPECT_EQ(read_text(art.substr(strlen("file://"))), read_text(dir + "/cover.png"))
        << "the cover, whole";

    // Into the second half: from there on the octave is heard, and the place is told finer
    // than in seconds.
    size_t from = windows_in(capture);
    EXPECT_EQ(client.run("position " + std::to_string(HALF_SECS + 5)), "");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, HIGH_HZ, from) >= 20; }, 30000))
        << "the seek is heard";
    const double at = atof(client.run("position").c_str());
    EXPECT_GE(at, HALF_SECS + 5);
    EXPECT_LT(at, 2 * HALF_SECS);
    // Back by 30 s, relative: the first half again.
    from = windows_in(capture);
    EXPECT_EQ(client.run("position 30-"), "");
    ASSERT_TRUE(wait_until([&] { return windows_of(capture, LOW_HZ, from) >= 20; }, 30000))
        << "the seek back is heard";
    EXPECT_LT(atof(client.run("position").c_str()), HALF_SECS);

    // The volume, with SONGBAY's window open: its thumb moves to the middle (128 of 255).
    run.key("F9");
    headless_library();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> skin(
        load_datafile(GAME_DIR "/mplayer/mpdata.dat"), unload_datafile);
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(run.wait_shown([&] {
        return shows_skin_picture(run, skin.get(), SKIN_SLIDER, X0 + 177 + 180, Y0 + 140);
    })) << "the window opens, the volume at the top";
    EXPECT_EQ(client.run("volume 0.5"), "");
    EXPECT_NEAR(atof(client.run("volume").c_str()), 128 / 255.0, 1e-5);
    EXPECT_TRUE(run.wait_shown([&] {
        return shows_skin_picture(run, skin.get(), SKIN_SLIDER_MID, X0 + 177 + 90, Y0 + 140);
    })) << "the window's thumb follows";

    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
}
