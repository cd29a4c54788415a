// SPDX-License-Identifier: MIT
// A song of the playlist that has turned into a FIFO since it was added: play must pass it
// over at once, and the game must go on drawing and answering Alt+X. (A plain open() of a
// FIFO waits for a writer that never comes.)
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/playlist_record.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Where the player window opens on 800 x 600, and its controls there.
constexpr int X0 = 200, Y0 = 50;
constexpr int PLAY_X = X0 + 92, PLAY_Y = Y0 + 154;
constexpr int ROW_FILL_X = X0 + 300, ROW0_FILL_Y = Y0 + 178;   // rows are 16 apart
constexpr int ASIDE_X = 60, ASIDE_Y = 560;
constexpr int OTHER_X = 120, OTHER_Y = 540;

class SpecialSongsE2E : public E2eTest {};

}   // namespace

TEST_F(SpecialSongsE2E, APlaylistedSongThatBecameAFifoIsPassedOver)
{
    GameRun run(nullptr);
    const std::string dir = run.folder();
    ASSERT_EQ(run_cmd("cd '" + dir + "' && sox -q -R -n -r 44100 -c 2 -b 16 t.wav synth 30 sine "
                      "440 vol 0.5 && lame --quiet -b 128 t.wav b.mp3 && rm t.wav"),
              0)
        << "sox and lame make the song";
    // Song 1 was an MP3 when it was added; now a FIFO with no writer stands in its place.
    ASSERT_EQ(mkfifo((dir + "/a.mp3").c_str(), 0644), 0);
    std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary)
        << playlist_record(dir + "/a.mp3", "a.mp3", 32000, 2)
        << playlist_record(dir + "/b.mp3", "b.mp3", 480000, 30);
    // The sound goes to a file through ALSA: the player needs a sound system to exist.
    std::ofstream(dir + "/config.txt")
        << shipped_config() << "\n[player]\nmedia_n = 2\n"
        << alsa_capture_config(dir + "/capture.raw");

    ASSERT_TRUE(run.start()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F9");
    ASSERT_TRUE(run.wait_shown(
        [&] { return run.at(ROW_FILL_X, ROW0_FILL_Y) == Rgb{255, 255, 255}; }))
        << "F9 opens the window with the list read from playlist.als";

    run.click(PLAY_X, PLAY_Y);
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown(
        [&] { return run.at(ROW_FILL_X, ROW0_FILL_Y + 16) == Rgb{255, 125, 0}; }))
        << "song 2 plays: song 1 was passed over";
    EXPECT_TRUE(run.wait_output("SONGBAY: cannot play \"" + dir + "/a.mp3\", skipped"))
        << run.output();
    EXPECT_TRUE(run.point(OTHER_X, OTHER_Y)) << "the game still draws the pointer where it goes";

    run.alt_x();
    EXPECT_GE(run.wait_exit(20), 0) << "Alt+X still ends the game";
}
