// SPDX-License-Identifier: MIT
// tests/player/player_fixture.h -- a headless program with SONGBAY enabled: a start folder
// holding mplayer/mpdata.dat and config.txt, the generated songs, a stand-in for the sound
// library that plays (and records) whatever it is given at once, and passes of the real main
// loop driven like a player's mouse.
#pragma once

#include "gui/interface_fixture.h"
#include "player/displays.h"
#include "player/player.h"
#include "player/playlist.h"
#include "player/settings.h"
#include "player/skin.h"

#include <cstdint>
#include <string>
#include <vector>

// Folder of the songs make_songs.sh made: song1..song6.mp3 (2 s tones of 330, 440, ..., 880
// Hz), intro.mp3 (1 s of 300 Hz, then 4 s of 1200 Hz), tagged.mp3 (intro.mp3 behind a 150 KB
// ID3v2 tag), half.mp3 (0.5 s), broken.mp3 (text), tags1.mp3 and tags2.mp3 (2 s of 440 Hz
// tagged "Déjà vu" and "Second" by "Ann Artist", "Album of Tests", tracks 7/12 and 8/12, both
// with cover.png as their cover).
const std::string &songs_dir();
std::string song_path(const char *name);
long long file_size(const std::string &path);

// The stand-in behind audio_seam: every request gets a buffer at once.
struct FakeSound {
    int plays = 0, stops = 0, adjusts = 0;
    int vol = -1, pan = -1;   // of the last play or adjust
    bool refuse = false;      // play gives no stream
    bool give = true;         // the stream asks for buffers
    bool record = false;      // keep the left channel of every buffer handed over
    std::vector<int16_t> left;
    std::vector<uint16_t> buffer;
    int stereo = 1;
    int freq = 0;
};
extern FakeSound fake_sound;
// Rough frequency of the recorded left channel from sample from to to, by zero crossings.
double tone_hz(const std::vector<int16_t> &s, size_t from, size_t to, int rate);

// The screen as it shows without the pointer (owned by the caller's unique_ptr).
std::unique_ptr<Bitmap> clean_shot();

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // config.txt of the start folder, read from now on.
    void write_config(const std::string &text);
    // One pass of the main loop with the mouse at (x, y).
    void pass(int x, int y, int buttons = 0);
    // Asks for the window as the menu or F9 does; one pass opens it.
    void open_player();
    // Press, a held pass, release at (x, y), as a player's click reaches the loop.
    void click(int x, int y);
    void click_box(int b) { click(mid_x(b), mid_y(b)); }
    void right_click(int x, int y);
    // The button comes up at (x, y): the pass that finds it up, then the one that sees it.
    void release(int x, int y)
    {
        pass(x, y, 0);
        pass(x, y, 0);
    }
    static int mid_x(int b) { return boxes[b].x + boxes[b].w / 2; }
    static int mid_y(int b) { return boxes[b].y + boxes[b].h / 2; }
    // Adds songs (names in songs_dir) as the browser's command does, then shows the list the
    // way the window does when the browser gives input back.
    void add(const std::vector<std::string> &names);
    // Passes, the mouse resting, until cond holds or max passes ran; true if it held.
    template <class F> bool run_until(F cond, int max = 400)
    {
        for (int i = 0; i < max; i++) {
            if (cond())
                return true;
            pass(rest_x, rest_y);
        }
        return cond();
    }
    void passes(int n)
    {
        for (int i = 0; i < n; i++)
            pass(rest_x, rest_y);
    }
    // The playing song's 1-based number, 0 for none.
    static int playing_number() { return player_state.current + 1; }

    std::string dir;                // the start folder
    int rest_x = 5, rest_y = 595;   // where the mouse waits: outside the window
};
