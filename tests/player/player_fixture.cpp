// SPDX-License-Identifier: MIT
// tests/player/player_fixture.cpp -- see the header.
#include "player_fixture.h"

#include "player/stream/audio_seam.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

// Shared by the fake_* seam functions and the tests, and reset to defaults in both SetUp and
// TearDown.
FakeSound fake_sound;

namespace {

// The fakes ignore the stream they are handed, so only this object's address is ever returned.
AUDIOSTREAM fake_stream;

// Counts every request, refused ones too. The buffer holds len frames times the channel count,
// e.g. len 1024 in stereo gives 2048 entries, each 0x8000, which is silence in the offset form
// fake_free_buffer undoes.
AUDIOSTREAM *fake_play(int len, int, int stereo, int freq, int vol, int pan)
{
    ++fake_sound.plays;
    if (fake_sound.refuse)
        return nullptr;
    fake_sound.vol = vol;
    fake_sound.pan = pan;
    fake_sound.stereo = stereo;
    fake_sound.freq = freq;
    fake_sound.buffer.assign(static_cast<size_t>(len) * (stereo ? 2 : 1), 0x8000);
    return &fake_stream;
}

void *fake_get_buffer(AUDIOSTREAM *)
{
    // A null buffer means nothing to fill: either give is off or fake_stop has cleared the buffer.
    if (!fake_sound.give || fake_sound.buffer.empty())
        return nullptr;
    return fake_sound.buffer.data();
}

void fake_free_buffer(AUDIOSTREAM *)
{
    if (!fake_sound.record)
        return;
    // In stereo, left samples sit at even indices. XOR with 0x8000 turns offset samples into
    // signed ones: 0x8000 gives 0, 0xFFFF gives 32767, 0x0000 gives -32768.
    const size_t step = fake_sound.stereo ? 2 : 1;
    for (size_t i = 0; i < fake_sound.buffer.size(); i += step)
        fake_sound.left.push_back(static_cast<int16_t>(fake_sound.buffer[i] ^ 0x8000u));
}

void fake_stop(AUDIOSTREAM *)
{
    ++fake_sound.stops;
    // Once cleared, fake_get_buffer hands out nothing until the next play.
    fake_sound.buffer.clear();
}

void fake_adjust(AUDIOSTREAM *, int vol, int pan, int, int)
{
    ++fake_sound.adjusts;
    fake_sound.vol = vol;
    fake_sound.pan = pan;
}

std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}   // namespace

// Made once per build and kept (ctest runs each test in a process of its own); the folder is
// named after the script's text, and made under a temporary name, then renamed into place.
const std::string &songs_dir()
{
    static std::string dir;
    // An empty dir means no folder was made yet. A failure returns it still empty, so the next
    // call tries again and SetUp's assertion catches it.
    if (!dir.empty())
        return dir;
    // Not beside __FILE__: a package build maps source paths to relative ones, and the tests
    // change folder.
    const std::string script = TEST_SOURCE_DIR "/player/make_songs.sh";
    char tag[32];
    // The name depends on the script's text, so an edited script leads to a fresh folder. The hash
    // is zero-padded to 16 hex digits.
    snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(text_of(script)));
    const std::string wanted = std::string(BUILD_DIR) + "/player_test_songs_" + tag;
    std::error_code ec;
    // broken.mp3 is checked as the sign that a finished folder is already in place.
    if (!std::filesystem::exists(wanted + "/broken.mp3", ec)) {
        std::string tmpl = std::string(BUILD_DIR) + "/player_test_songs_tmp_XXXXXX";
        // The songs are made under a temporary name in the same folder, so the wanted name only
        // ever shows a complete set.
        if (!mkdtemp(tmpl.data())) {
            ADD_FAILURE() << "no temp folder in " << BUILD_DIR;
            return dir;
        }
        if (std::system(("sh '" + script + "' '" + tmpl + "'").c_str()) != 0) {
            ADD_FAILURE() << "make_songs.sh failed (sox and lame needed)";
            std::filesystem::remove_all(tmpl, ec);
            return dir;
        }
        std::filesystem::rename(tmpl, wanted, ec);
        if (ec)
            std::filesystem::remove_all(tmpl, ec);   // another process got there first
    }
    dir = wanted;
    return dir;
}

std::string song_path(const char *name) { return songs_dir() + "/" + name; }

long long file_size(const std::string &path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    // A missing or unreadable file gives -1.
    return ec ? -1 : static_cast<long long>(n);
}

double tone_hz(const std::vector<int16_t> &s, size_t from, size_t to, int rate)
{
    // With fewer than two samples in range there is no crossing to count, so the result is 0.
    to = std::min(to, s.size());
    if (to <= from + 1)
        return 0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; i++)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    // Each cycle crosses zero twice. For example, 880 crossings over 44100 samples at 44100 Hz is
    // one second, giving 880 / 2 / 1 = 440 Hz.
    return crossings / 2.0 / (static_cast<double>(to - from) / rate);
}

std::unique_ptr<Bitmap> clean_shot()
{
    auto shot = std::make_unique<Bitmap>(screen->w, screen->h);
    blit(screen, shot->b, 0, 0, 0, 0, screen->w, screen->h);
    // pointer_under holds what lies beneath the pointer, so drawing it back at the pointer's place
    // removes the pointer from the copy.
    blit(pointer_under, shot->b, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    return shot;
}

void PlayerTest::SetUp()
{
    ui::Layout l;
    l.fullscreen = 0;   // no clock: the screen changes only where the player draws
    l.mplayer = 1;
    ui::prepare(l);
    dir = start_dir;
    ASSERT_TRUE(std::filesystem::exists(dir + "/mplayer/mpdata.dat")) << "the skin is in place";
    write_config("");
    player_release_window();
    reset_player_state();
    fake_sound = FakeSound{};
    // The first five entries route sound to the fakes above; the remaining five are left null.
    audio_seam = AudioSeam{fake_play,   fake_get_buffer, fake_free_buffer, fake_stop,
                           fake_adjust, nullptr,         nullptr,          nullptr,
                           nullptr,     nullptr};
    ASSERT_FALSE(songs_dir().empty());
}

void PlayerTest::TearDown()
{
    reset_player_state();
    player_release_window();
    audio_seam = allegro_audio_seam;
    fake_sound = FakeSound{};
    // Points the settings at a file that is not there, so later code does not read this test's
    // config.txt.
    set_config_file("/nonexistent/none.cfg");
    ui::finish();
}

void PlayerTest::write_config(const std::string &text)
{
    std::ofstream(dir + "/config.txt") << text;
    set_config_file((dir + "/config.txt").c_str());
}

void PlayerTest::pass(int x, int y, int buttons)
{
    set_mouse(x, y, buttons);
    main_loop_pass();
}

void PlayerTest::open_player()
{
    player_open_request = 1;
    pass(rest_x, rest_y);
}

// Two pressed passes, then two released ones, the same way release() finishes.
void PlayerTest::click(int x, int y)
{
    pass(x, y, 1);
    pass(x, y, 1);
    pass(x, y, 0);
    pass(x, y, 0);
}

void PlayerTest::right_click(int x, int y)
{
    pass(x, y, 2);
    pass(x, y, 2);
    pass(x, y, 0);
    pass(x, y, 0);
}

void PlayerTest::add(const std::vector<std::string> &names)
{
    for (const std::string &n : names)
        add_song_from_browser(songs_dir().c_str(), n.c_str());
    // Sizes the list's thumb before drawing, so the bar matches the songs just added.
    playlist_size_thumb();
    playlist_draw(list_scroll, LIST_ROWS_AND_BAR);
}
