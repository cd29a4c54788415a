// SPDX-License-Identifier: MIT
// Play, pause, stop, seek, volume and pan, and the feed that moves on when a song ends.
#include "player_fixture.h"

#include "player/remote.h"
#include "player/stream/audio_seam.h"
#include "player/stream/mp3stream.h"
#include "player/transport.h"
#include "video/event_wait.h"

#include <fstream>

namespace {

bool ends_with(const char *s, const std::string &tail)
{
    const std::string t(s);
    return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
}

}   // namespace

TEST_F(PlayerTest, APickedSongPlaysOnTheSecondPressAndPlayMovesToTheNext)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3", "song5.mp3"});
    click_box(BOX_FIRST_ROW + 2);
    EXPECT_FALSE(player_state.playing) << "one press only picks";
    EXPECT_EQ(player_state.selected, 2);
    click_box(BOX_FIRST_ROW + 2);
    ASSERT_TRUE(player_state.playing);
    EXPECT_EQ(playing_number(), 3);
    EXPECT_TRUE(ends_with(player_state.current_path, "/song3.mp3"));
    EXPECT_EQ(music_service, &player_update) << "the loop feeds the song";
    click_box(BOX_PLAY);
    EXPECT_EQ(playing_number(), 4) << "play while playing: the next song";
    EXPECT_TRUE(ends_with(player_state.current_path, "/song4.mp3"));
    // The music stands still while the player picks: song 4 is only 2 s long.
    fake_sound.give = false;
    click_box(BOX_FIRST_ROW + 0);
    click_box(BOX_PLAY);
    EXPECT_EQ(playing_number(), 1) << "... or the picked one";
}

TEST_F(PlayerTest, TheEndOfTheLastSongStartsTheFirst)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3", "song5.mp3"});
    click_box(BOX_FIRST_ROW + 4);
    click_box(BOX_FIRST_ROW + 4);
    ASSERT_EQ(playing_number(), 5);
    fake_sound.record = true;
    ASSERT_TRUE(run_until([] { return player_state.current != 4; })) << "song 5 never ended";
    EXPECT_EQ(playing_number(), 1);
    EXPECT_TRUE(player_state.playing);
    const size_t song5_end = fake_sound.left.size();
    passes(12);
    // What came out: song 5's 770 Hz, then song 1's 330 Hz (past its encoder's leading silence,
    // whose stray crossings would count as tone).
    EXPECT_NEAR(tone_hz(fake_sound.left, 0, 44100, 44100), 770, 10);
    EXPECT_NEAR(tone_hz(fake_sound.left, song5_end + 4410, song5_end + 44100, 44100), 330, 10);
}

TEST_F(PlayerTest, PauseResumesInPlaceAndStopStartsOver)
{
    open_player();
    add({"intro.mp3"});
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds >= 2; }));
    const SongStream *song = player_state.song;
    click_box(BOX_PAUSE);
    EXPECT_FALSE(player_state.playing);
    EXPECT_EQ(music_service, nullptr) << "paused: nothing to feed";
    const int frames = song->stream->frames_decoded;
    passes(5);
    EXPECT_EQ(song->stream->frames_decoded, frames) << "feeding rests while paused";

    click_box(BOX_STOP);
    EXPECT_EQ(player_state.song, song) << "stop while paused does nothing";
    EXPECT_EQ(player_state.current, 0);

    fake_sound.record = true;
    click_box(BOX_PLAY);
    EXPECT_EQ(player_state.song, song) << "the same song resumes";
    passes(1);
    EXPECT_GT(song->stream->frames_decoded, frames);
    EXPECT_NEAR(tone_hz(fake_sound.left, 0, 8000, 44100), 1200, 30)
        << "where it was: past 1 s " << fake_sound.left.size();

    click_box(BOX_STOP);
    EXPECT_FALSE(player_state.playing);
    EXPECT_EQ(player_state.song, nullptr);
    EXPECT_EQ(player_state.selected, 0) << "the stopped song stays picked";
    EXPECT_EQ(player_state.elapsed_minutes * 60 + player_state.elapsed_seconds, 0);
    fake_sound.left.clear();
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    EXPECT_EQ(playing_number(), 1);
    passes(1);
    EXPECT_NEAR(tone_hz(fake_sound.left, 4000, 14000, 44100), 300, 10) << "from 0:00 again";
}

TEST_F(PlayerTest, ASeekToTheFarLeftRestartsFromTheFirstByte)
{
    open_player();
    add({"intro.mp3"});
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds >= 3; }));
    EXPECT_GT(boxes[BOX_SEEK].x, seek_left) << "the thumb follows the music";
    fake_sound.record = true;
    const int x = mid_x(BOX_SEEK), y = mid_y(BOX_SEEK);
    pass(x, y, 1);
    pass(x - 500, y, 1);
    EXPECT_EQ(boxes[BOX_SEEK].x, seek_left) << "held at the left end";
    release(x - 500, y);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds == 0; }, 40));
    passes(8);
    // Somewhere after the buffered data played out, the song's first second is heard again.
    bool low = false;
    for (size_t at = 0; at + 4410 <= fake_sound.left.size() && !low; at += 2205)
        low = std::abs(tone_hz(fake_sound.left, at, at + 4410, 44100) - 300) < 15;
    EXPECT_TRUE(low) << "the 300 Hz start of the song never came back";
}

// A song behind a cover-art tag of 150 KB: a seek to the far left restarts it (it is not dropped
// for the next one), a seek to the middle lands there, each heard in the very next buffer, and
// at its end the next song follows.
TEST_F(PlayerTest, SeeksInATaggedSongAreHeardAtOnceAndTheNextSongFollows)
{
    open_player();
    add({"tagged.mp3", "song2.mp3"});
    EXPECT_EQ(player_state.entries[0].minutes * 60 + player_state.entries[0].seconds, 5)
        << "the tag is no part of the length";
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds >= 2; }));
    const int y = mid_y(BOX_SEEK);
    // The thumb's offset on its track of 375 free pixels: 75 a second of the 5 s song.
    struct Case { int offset; double hz; int secs; const char *why; };
    const Case cases[] = {
        {-500, 300, 0, "far left: the 300 Hz first second again"},
        {187, 1200, 2, "the middle of 5 s: 2 s, in the 1200 Hz part"},
        {-500, 300, 0, "far left again"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const int from = mid_x(BOX_SEEK);
        const int to = from + (seek_left + c.offset - boxes[BOX_SEEK].x);
        pass(from, y, 1);
        pass(to, y, 1);
        release(to, y);
        // The pass that saw the release carried the seek out at once and filled the new audio
        // stream's first buffer; from the next one on, every buffer is the new place's.
        fake_sound.record = true;
        fake_sound.left.clear();
        passes(2);
        EXPECT_EQ(player_state.current, 0) << "the song was dropped";
        ASSERT_GE(fake_sound.left.size(), 3500u + 8820);
        // 0.2 s of it measured, a little way into the second buffer.
        EXPECT_NEAR(tone_hz(fake_sound.left, 3500, 3500 + 8820, 44100), c.hz, 15);
        EXPECT_EQ(player_state.elapsed_seconds, c.secs);
        fake_sound.record = false;
    }
    ASSERT_TRUE(run_until([] { return player_state.current == 1; })) << "song 2 never came";
    EXPECT_TRUE(player_state.playing);
}

// Two songs in a row meet without silence: the Info frame gives none and LAME's delay and padding
// are cut, the next song is opened before the first runs out, and its first sample follows the
// first song's last in the very buffer where that one ends.
TEST_F(PlayerTest, TheNextSongFollowsWithoutAGap)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    click_box(BOX_PLAY);
    fake_sound.record = true;
    ASSERT_TRUE(run_until([] { return player_state.current == 1; })) << "song 2 never came";
    passes(4);   // a second of song 2, which lasts two
    EXPECT_EQ(fake_sound.plays, 1) << "one audio stream carried both songs";
    const std::vector<int16_t> &s = fake_sound.left;
    ASSERT_GT(s.size(), 44100u * 5 / 2);
    // The longest quiet run from the first song's middle on: a sine this loud is near zero for
    // a sample or two at each crossing, so anything longer is the gap.
    size_t longest = 0, run = 0;
    for (size_t i = 44100; i < s.size(); ++i) {
        run = std::abs(s[i]) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    std::printf("[ gap ] %.1f ms of silence between two songs\n", longest * 1000.0 / 44100);
    EXPECT_LE(longest, 44100u / 1000) << "a millisecond at most: the edges of two sines";
    EXPECT_NEAR(tone_hz(s, 44100, 2 * 44100 - 4410, 44100), 330, 10);
    EXPECT_NEAR(tone_hz(s, s.size() - 22050, s.size(), 44100), 440, 10);
}

TEST_F(PlayerTest, VolumeAndPanAreHeardAtOnceWhilePlaying)
{
    open_player();
    add({"song1.mp3"});
    const int vx = mid_x(BOX_VOLUME), vy = mid_y(BOX_VOLUME);
    pass(vx, vy, 1);
    pass(vx - 300, vy, 1);   // far past the left end
    release(vx - 300, vy);
    EXPECT_EQ(player_state.volume, 0);
    EXPECT_EQ(fake_sound.adjusts, 0) << "nothing plays: nothing to adjust";
    click_box(BOX_PLAY);
    EXPECT_EQ(fake_sound.vol, 0) << "play starts at the level set";
    const int px = mid_x(BOX_PAN), py = mid_y(BOX_PAN);
    pass(px, py, 1);
    pass(px + 300, py, 1);
    EXPECT_EQ(player_state.pan, 255);
    EXPECT_EQ(fake_sound.pan, 255) << "applied while the thumb is still held";
    EXPECT_EQ(fake_sound.vol, 0);
    release(px + 300, py);
}

TEST_F(PlayerTest, ASongThatCannotBeOpenedAnyMoreIsSkipped)
{
    const std::string folder = dir + "/music";
    std::filesystem::create_directories(folder);
    for (const char *n : {"song1.mp3", "song2.mp3", "song3.mp3"})
        std::filesystem::copy_file(song_path(n), folder + "/" + n);
    open_player();
    for (const char *n : {"song1.mp3", "song2.mp3", "song3.mp3"})
        ASSERT_TRUE(add_song_from_browser(folder.c_str(), n));
    std::filesystem::remove(folder + "/song2.mp3");
    click_box(BOX_PLAY);
    ASSERT_EQ(playing_number(), 1);
    ASSERT_TRUE(run_until([] { return player_state.current != 0; }));
    EXPECT_EQ(playing_number(), 3) << "song 2 is gone: song 3 follows song 1";

    std::filesystem::remove(folder + "/song1.mp3");
    std::filesystem::remove(folder + "/song3.mp3");
    ASSERT_TRUE(run_until([] { return !player_state.playing; }))
        << "a round in which nothing opens ends the music";
    EXPECT_EQ(player_state.current, -1);
    EXPECT_EQ(player_state.song, nullptr);
    EXPECT_EQ(music_service, nullptr);
    click_box(BOX_PLAY);
    EXPECT_FALSE(player_state.playing) << "play tries once more, and stops again";
}

TEST_F(PlayerTest, ASongThatCannotBeOpenedIsSaidOnceNotEveryRound)
{
    const std::string folder = dir + "/music";
    std::filesystem::create_directories(folder);
    const char *names[] = {"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3"};
    for (const char *n : names)
        std::filesystem::copy_file(song_path(n), folder + "/" + n);
    open_player();
    for (const char *n : names)
        ASSERT_TRUE(add_song_from_browser(folder.c_str(), n));
    std::filesystem::remove(folder + "/song2.mp3");
    std::filesystem::remove(folder + "/song4.mp3");

    testing::internal::CaptureStdout();
    click_box(BOX_PLAY);
    int rounds = 0, last = player_state.current;
    const bool went_round = run_until(
        [&] {
            if (player_state.current == 0 && last != 0)
                rounds++;
            last = player_state.current;
            return rounds == 3;
        },
        4000);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(went_round) << "songs 1 and 3 take turns, three rounds";
    for (const char *gone : {"song2.mp3", "song4.mp3"}) {
        const std::string line = "SONGBAY: cannot play \"" + folder + "/" + gone + "\", skipped\n";
        size_t n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            n++;
        EXPECT_EQ(n, 1u) << gone << "\n" << out;
    }
}

// The picked song that cannot be opened is given up for the next one: its row shows what it
// is now (neither picked nor playing), and the song that plays shows as playing.
TEST_F(PlayerTest, APickedSongThatCannotBeOpenedIsRepaintedAfterTheSkip)
{
    const std::string folder = dir + "/music";
    std::filesystem::create_directories(folder);
    for (const char *n : {"song1.mp3", "song2.mp3", "song3.mp3"})
        std::filesystem::copy_file(song_path(n), folder + "/" + n);
    open_player();
    for (const char *n : {"song1.mp3", "song2.mp3", "song3.mp3"})
        ASSERT_TRUE(add_song_from_browser(folder.c_str(), n));
    player_state.entries[2].mark = 1;   // the song played next is marked: playing comes first
    std::filesystem::remove(folder + "/song2.mp3");
    fake_sound.give = false;   // the music stands still while the rows are looked at
    auto fill = [](int row) {
        return getpixel(clean_shot()->b, boxes[0].x + 320, boxes[0].y + 170 + 16 * row + 14);
    };
    click_box(BOX_FIRST_ROW + 1);
    ASSERT_EQ(fill(1), col_title) << "picked";
    click_box(BOX_FIRST_ROW + 1);
    ASSERT_EQ(playing_number(), 3);
    EXPECT_EQ(player_state.selected, -1);
    EXPECT_EQ(fill(1), col_white) << "song 2 is neither picked nor playing";
    EXPECT_EQ(fill(2), makecol(255, 125, 0)) << "song 3 plays";
    EXPECT_EQ(fill(0), col_white);
}

TEST_F(PlayerTest, SongsThatBreakOffAtOnceEndTheMusicAfterOneRound)
{
    const std::string folder = dir + "/music";
    std::filesystem::create_directories(folder);
    open_player();
    // Each file starts like a song and turns to junk after a few frames.
    std::ifstream in(song_path("song1.mp3"), std::ios::binary);
    std::vector<char> head(6000);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    for (const char *n : {"a.mp3", "b.mp3", "c.mp3"}) {
        std::ofstream(folder + "/" + n, std::ios::binary) << std::string(head.data(), head.size());
        ASSERT_TRUE(playlist_add_file(folder.c_str(), n, 200000));
        std::ofstream out(folder + "/" + n, std::ios::binary | std::ios::app);
        for (int i = 0; i < 4000; i++)
            out << "garbage!";
    }
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    ASSERT_TRUE(run_until([] { return !player_state.playing; }, 100))
        << "the player must not cycle through broken songs forever";
    EXPECT_EQ(music_service, nullptr);
}

TEST_F(PlayerTest, AfterTheListWasClearedTheEndedSongIsFollowedOnceSongsArrive)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    click_box(BOX_PLAY);
    click_box(BOX_REMOVE);
    ASSERT_EQ(player_state.count, 0);
    ASSERT_TRUE(run_until([] { return music_service == nullptr; }))
        << "once the song ended, the loop need not be woken for it";
    EXPECT_TRUE(player_state.playing)
        << "still playing: the next update after songs arrive follows";
    add({"song3.mp3", "song4.mp3"});
    passes(1);
    EXPECT_EQ(playing_number(), 1);
    EXPECT_TRUE(ends_with(player_state.current_path, "/song3.mp3"));
}

TEST_F(PlayerTest, NoSoundStreamMeansNoPlaying)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    fake_sound.refuse = true;
    click_box(BOX_PLAY);
    EXPECT_FALSE(player_state.playing);
    EXPECT_EQ(player_state.song, nullptr);
    EXPECT_EQ(music_service, nullptr);
    EXPECT_EQ(fake_sound.plays, 2) << "each song was tried once";
}

namespace {

// A sound library that tells where things stand: every buffer is given at the start of a sample
// far longer than a song, the voice stays at its start, and the device holds nothing. So a song
// that takes the sound over is heard as far ahead as its first sample lies in that buffer plus
// one HEARD_MS lead: HEARD_MS after the hand-over, at the least.
constexpr int HEARD_MS = 400;
long long fake_clock_ms = 0;
long long fake_now() { return fake_clock_ms; }
AudioWatch lead_watch(AUDIOSTREAM *) { return {0, 0, AUDIO_DUE_NOW}; }
int lead_position(int) { return 0; }
AudioPlace lead_place(AUDIOSTREAM *) { return {44100 * HEARD_MS / 1000, 1 << 24}; }
int no_latency() { return 0; }

// The sound library behind the fixture's stand-in tells where the sound stands.
void tell_where_sound_is()
{
    audio_seam.watch = lead_watch;
    audio_seam.position = lead_position;
    audio_seam.place = lead_place;
    audio_seam.latency = no_latency;
}

// The fake clock for the life of the object, then the real one back.
struct FakeClock {
    WaitSource real = wait_source;
    FakeClock() { wait_source.now_ms = fake_now; }
    ~FakeClock() { wait_source = real; }
};

}   // namespace

// The song that follows is queued behind the one heard a while before it is heard: until then
// the window and the desktop still name the song heard, and Next counts from it, so Next in
// that while goes to the queued song itself, from its start, not past it.
TEST_F(PlayerTest, TheNextSongIsNamedWhenHeardAndNextCountsFromTheSongHeard)
{
    const FakeClock clock;
    tell_where_sound_is();
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3"});
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.queued_index == 1; })) << "song 2 never came";
    EXPECT_EQ(playing_number(), 1) << "song 1 is still heard";
    EXPECT_TRUE(ends_with(player_state.current_path, "/song2.mp3")) << "song 2 is fed";
    EXPECT_GE(player_ms_to_song_change(), HEARD_MS) << "the loop wakes when it is heard";
    fake_clock_ms += player_ms_to_song_change() - 1;
    passes(1);
    EXPECT_EQ(playing_number(), 1) << "a millisecond before song 2 is heard";
    fake_clock_ms += 1;
    passes(1);
    EXPECT_EQ(playing_number(), 2) << "song 2 is heard";
    EXPECT_EQ(player_ms_to_song_change(), WAIT_NO_DEADLINE);

    // Song 3 queued behind song 2: Next goes to song 3, from its start.
    ASSERT_TRUE(run_until([] { return player_state.queued_index == 2; })) << "song 3 never came";
    EXPECT_EQ(playing_number(), 2);
    remote_carry_out(RemoteCommand::NEXT);
    EXPECT_EQ(playing_number(), 3) << "Next from song 2, the one heard";
    EXPECT_EQ(player_state.queued_index, -1);
    EXPECT_EQ(mp3stream_get_position_secs(player_state.song->stream), 0) << "from its start";
    passes(2);
    EXPECT_EQ(playing_number(), 3);
}

// Paused while the next song is queued: the song heard has no sound left to resume, so the
// queued one is named, and play starts it from its beginning (its sound so far was all queued,
// and pausing dropped it).
TEST_F(PlayerTest, PausedWhileTheNextSongIsQueuedItIsNamedAndStartsOver)
{
    const FakeClock clock;
    tell_where_sound_is();
    open_player();
    add({"song1.mp3", "song2.mp3"});
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.queued_index == 1; })) << "song 2 never came";
    passes(3);   // song 2 is fed on, a second of it queued
    ASSERT_EQ(player_state.queued_index, 1);
    ASSERT_GE(player_state.song->stream->frames_decoded, 30);
    click_box(BOX_PAUSE);
    EXPECT_FALSE(player_state.playing);
    EXPECT_EQ(playing_number(), 2) << "song 2 is the one paused";
    EXPECT_EQ(player_ms_to_song_change(), WAIT_NO_DEADLINE);
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    EXPECT_EQ(playing_number(), 2);
    passes(1);
    EXPECT_LE(player_state.song->stream->frames_decoded, 20) << "from its beginning";
}
