// SPDX-License-Identifier: MIT
// Adding, picking, marking and removing songs.
#include "player_fixture.h"

#include <cstring>
#include <fstream>

namespace {

// A copy of a generated song under another name in folder dir.
void copy_song(const char *from, const std::string &dir, const std::string &name)
{
    // create_directories makes every missing folder on the way and does nothing when the folder is
    // already there, so several songs can be copied into one folder; without an error_code, a
    // failed copy throws and ends the test.
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(song_path(from), dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

}   // namespace

// Each kind of file the browser can hand over: one that decodes, one that decodes to nothing, one
// whose length rounds down to 0:00, and a name with no file. Only the first becomes an entry.
TEST_F(PlayerTest, AFolderWithOneUndecodableSongAddsOne)
{
    const std::string folder = dir + "/music";
    copy_song("song1.mp3", folder, "good.mp3");
    copy_song("broken.mp3", folder, "bad.mp3");
    copy_song("half.mp3", folder, "short.mp3");
    open_player();
    EXPECT_TRUE(add_song_from_browser(folder.c_str(), "good.mp3"));
    EXPECT_FALSE(add_song_from_browser(folder.c_str(), "bad.mp3")) << "nothing decodes";
    EXPECT_FALSE(add_song_from_browser(folder.c_str(), "short.mp3")) << "shorter than 1 s: 0:00";
    EXPECT_FALSE(add_song_from_browser(folder.c_str(), "gone.mp3")) << "no such file";
    ASSERT_EQ(player_state.count, 1);
    const PlaylistEntry &e = player_state.entries[0];
    EXPECT_STREQ(e.name, "good.mp3");
    EXPECT_EQ(std::string(e.path), folder + "/good.mp3");
    // The entry keeps the file's size on disk, which seeking relies on.
    EXPECT_EQ(e.size, file_size(folder + "/good.mp3"));
    EXPECT_EQ(e.minutes, 0);
    EXPECT_EQ(e.seconds, 2);
    EXPECT_EQ(e.mark, 0);
}

TEST_F(PlayerTest, AFullPlaylistTakesNoMoreAndLosesNothing)
{
    open_player();
    add({"song1.mp3"});
    // Entries 1 to 398 are copies of the first and the count is set by hand, so the list reaches
    // 399 without decoding 398 files.
    for (int i = 1; i < 399; i++)
        player_state.entries[i] = player_state.entries[0];
    player_state.count = 399;
    // The bound is 400 entries: the 400th is taken, the 401st is refused and leaves the count and
    // the earlier entries as they were.
    EXPECT_TRUE(add_song_from_browser(songs_dir().c_str(), "song2.mp3")) << "the 400th fits";
    EXPECT_FALSE(add_song_from_browser(songs_dir().c_str(), "song3.mp3")) << "the 401st does not";
    EXPECT_EQ(player_state.count, 400);
    EXPECT_STREQ(player_state.entries[399].name, "song2.mp3");
    EXPECT_STREQ(player_state.entries[398].name, "song1.mp3");
}

TEST_F(PlayerTest, LongNamesAreCutAndLongPathsAreRefused)
{
    open_player();
    const std::string folder = dir + "/music";
    // The name is 64 bytes. The shown name keeps its first 43 bytes, while the path keeps all of
    // them.
    const std::string long_name = std::string(60, 'n') + ".mp3";
    // 42 bytes, then a two-byte character that would straddle the cut at 43.
    const std::string wide_name = std::string(42, 'w') + "\xC3\xA9" + "tail.mp3";
    copy_song("song1.mp3", folder, long_name);
    copy_song("song1.mp3", folder, wide_name);
    ASSERT_TRUE(add_song_from_browser(folder.c_str(), long_name.c_str()));
    // 43 bytes of name: 60 'n' is cut to 43 'n', and the ".mp3" is lost.
    EXPECT_EQ(std::string(player_state.entries[0].name), long_name.substr(0, 43));
    EXPECT_EQ(std::string(player_state.entries[0].path), folder + "/" + long_name)
        << "the path is whole: it is what plays";
    ASSERT_TRUE(add_song_from_browser(folder.c_str(), wide_name.c_str()));
    // The é takes bytes 42 and 43 of wide_name, so a cut at 43 would keep only its first byte. The
    // name ends after the 42 'w' instead.
    EXPECT_EQ(std::string(player_state.entries[1].name), std::string(42, 'w'))
        << "a character is never split";

    // A folder path that leaves no room for the name within 255 bytes.
    std::string deep = dir;
    // Each step adds 21 bytes until the path has at least 240. With "/song.mp3" (9 bytes) added,
    // the full path is over 255 bytes, which the assert below checks.
    while (deep.size() < 240)
        deep += "/" + std::string(20, 'd');
    copy_song("song1.mp3", deep, "song.mp3");
    ASSERT_GT(deep.size() + 9, 255u);
    EXPECT_FALSE(add_song_from_browser(deep.c_str(), "song.mp3"))
        << "a cut path would name another file";
    // The refusal adds nothing: the two entries from above are all there is.
    EXPECT_EQ(player_state.count, 2);
}

TEST_F(PlayerTest, RemovingMarkedSongsKeepsTheRestInOrder)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3", "song5.mp3", "song6.mp3"});
    // With no sound given, the playing song stands still, so current cannot move on to song 6
    // before the remove.
    fake_sound.give = false;   // song 5 must not end while the marks are made
    click_box(BOX_FIRST_ROW + 4);
    click_box(BOX_FIRST_ROW + 4);   // song 5 plays
    ASSERT_EQ(playing_number(), 5);
    // Songs 2 and 4 are marked (rows 1 and 3). Removing them moves the playing song from index 4
    // to index 2.
    right_click(mid_x(BOX_FIRST_ROW + 1), mid_y(BOX_FIRST_ROW + 1));
    right_click(mid_x(BOX_FIRST_ROW + 3), mid_y(BOX_FIRST_ROW + 3));
    click_box(BOX_REMOVE);

    ASSERT_EQ(player_state.count, 4);
    const char *want[] = {"song1.mp3", "song3.mp3", "song5.mp3", "song6.mp3"};
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(player_state.entries[i].name, want[i]) << i;
    EXPECT_EQ(playing_number(), 3) << "song 5 is song 3 of the new list";
    EXPECT_EQ(player_state.entries[2].size, file_size(song_path("song5.mp3")))
        << "it keeps its own size for seeking";
    EXPECT_TRUE(player_state.playing);
    // The list shows it: row 3 is the playing row, row 5 is gone.
    const int ry = boxes[0].y + 170 + 16 * 2 + 8;
    EXPECT_EQ(getpixel(screen, boxes[0].x + 300, ry), makecol(255, 125, 0));
    EXPECT_EQ(getpixel(screen, boxes[0].x + 300, boxes[0].y + 170 + 16 * 4 + 8), col_white);
}

TEST_F(PlayerTest, RemovingWithNothingMarkedEmptiesTheList)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3"});
    // Play starts song 1 without a pick or a mark, so the remove that follows finds neither.
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    click_box(BOX_REMOVE);
    EXPECT_EQ(player_state.count, 0);
    EXPECT_EQ(player_state.current, -1);
    EXPECT_EQ(player_state.selected, -1);
    EXPECT_TRUE(player_state.playing) << "the song plays on to its end";
    const SkinRect &a = SKIN_LIST_AREA;
    EXPECT_TRUE(same_area(clean_shot()->b, boxes[0].x + a.x, boxes[0].y + a.y, player_skin, a.x,
                          a.y, a.w, a.h))
        << "the empty list area is back";

    // Closing writes the list out. The emptied list gives a playlist file of 0 bytes and a media_n
    // of 0 in the config, which is read back by pointing the config at that file.
    click_box(BOX_CLOSE);
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(dir + "/mplayer/playlist.als", ec), 0u);
    EXPECT_FALSE(ec);
    set_config_file((dir + "/config.txt").c_str());
    EXPECT_EQ(get_config_int("player", "media_n", -1), 0);
}

TEST_F(PlayerTest, RemovingWithNothingMarkedTakesOnlyThePickedSong)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3", "song5.mp3"});
    // A pick with no marks removes only the picked song. Afterwards the pick is cleared, and the
    // playing index 0 stays as it was because it lies before the removed song.
    fake_sound.give = false;        // song 1 must not end and take the pick with it
    click_box(BOX_PLAY);            // song 1 plays
    click_box(BOX_FIRST_ROW + 2);   // song 3 picked, nothing marked
    ASSERT_EQ(player_state.selected, 2);
    click_box(BOX_REMOVE);
    const auto names = [] {
        std::string all;
        for (int i = 0; i < player_state.count; i++)
            all += std::string(player_state.entries[i].name) + " ";
        return all;
    };
    EXPECT_EQ(names(), "song1.mp3 song2.mp3 song4.mp3 song5.mp3 ") << "the rest are kept";
    EXPECT_EQ(player_state.selected, -1);
    EXPECT_EQ(player_state.current, 0) << "the playing song is untouched";
    EXPECT_TRUE(player_state.playing);
    EXPECT_TRUE(ui::shows_text(screen, boxes[0].x + 29, boxes[0].y + 170 + 16 * 2 + 2,
                               "song4.mp3", col_black, list_font()))
        << "the list is drawn again: song 4 moved up to row 3";

    // Marks come first: a picked song stays when others are marked.
    click_box(BOX_FIRST_ROW + 1);                                      // song 2 picked
    // After the first remove, row 3 holds song 5. With a mark present, only marked songs go, so
    // song 2 stays picked at index 1.
    right_click(mid_x(BOX_FIRST_ROW + 3), mid_y(BOX_FIRST_ROW + 3));   // song 5 marked
    click_box(BOX_REMOVE);
    EXPECT_EQ(names(), "song1.mp3 song2.mp3 song4.mp3 ");
    EXPECT_EQ(player_state.selected, 1);
}

TEST_F(PlayerTest, RemovingScrollsBackSoTheListEndsOnTheLastRow)
{
    open_player();
    std::vector<std::string> names;
    for (int i = 0; i < 25; i++)
        names.push_back("song" + std::to_string(1 + i % 6) + ".mp3");
    add(names);
    for (int i = 0; i < 5; i++)
        click_box(BOX_SCROLL_DOWN);
    ASSERT_EQ(list_scroll, 5);
    // 25 songs scrolled by 5 show songs 6 to 25 in rows 0 to 19, so rows 19 and 18 are songs 25
    // and 24.
    right_click(mid_x(BOX_FIRST_ROW + 19), mid_y(BOX_FIRST_ROW + 19));   // song 25
    right_click(mid_x(BOX_FIRST_ROW + 18), mid_y(BOX_FIRST_ROW + 18));   // song 24
    click_box(BOX_REMOVE);
    EXPECT_EQ(player_state.count, 23);
    // 23 songs with 20 rows leave a largest scroll of 23 - 20 = 3, so the list is pulled back from
    // 5 to 3.
    EXPECT_EQ(list_scroll, 3) << "songs 4..23 fill the rows";
    for (int i = 0; i < 4; i++)
        right_click(mid_x(BOX_FIRST_ROW + 5 + i), mid_y(BOX_FIRST_ROW + 5 + i));
    click_box(BOX_REMOVE);
    EXPECT_EQ(player_state.count, 19);
    EXPECT_EQ(list_scroll, 0) << "20 songs or fewer always start at the top";
}

TEST_F(PlayerTest, MarkingAndPicking)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3"});
    click_box(BOX_FIRST_ROW + 1);
    EXPECT_EQ(player_state.selected, 1);
    right_click(mid_x(BOX_FIRST_ROW + 1), mid_y(BOX_FIRST_ROW + 1));
    EXPECT_EQ(player_state.entries[1].mark, 1);
    // Marking a song clears its pick. A left press on it takes the mark off and picks it again,
    // and nothing starts playing.
    EXPECT_EQ(player_state.selected, -1) << "a marked song is no longer picked";
    click_box(BOX_FIRST_ROW + 1);
    EXPECT_EQ(player_state.entries[1].mark, 0) << "a left press takes the mark off";
    EXPECT_EQ(player_state.selected, 1);
    EXPECT_FALSE(player_state.playing);
    // Row 5 is below the three songs, and the second click lands in the window outside the list.
    // Neither click marks any song.
    right_click(mid_x(BOX_FIRST_ROW + 5), mid_y(BOX_FIRST_ROW + 5));
    right_click(boxes[0].x + 50, boxes[0].y + 60);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(player_state.entries[i].mark, 0)
            << "an empty row and the rest of the window: nothing";
}
