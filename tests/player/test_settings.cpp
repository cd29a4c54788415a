// SPDX-License-Identifier: MIT
// playlist.als and section [player]: what the window's close button writes and the first
// opening reads back.
#include "player_fixture.h"
#include "gui/text_fit.h"
#include "support/full_disk.h"
#include "video/config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty vector, so a
// size check fails rather than the test crashing.
Bytes read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Assembles four bytes, lowest first, into an int. The top byte is made unsigned before its 24-bit
// shift so that 0xFF does not overflow int. Bytes 02 00 00 00 give 2, and FD FF FF FF give -3.
int le32(const Bytes &b, size_t at)
{
    return static_cast<int>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                            static_cast<unsigned>(b[at + 3]) << 24);
}

// Inverse of le32: byte i takes bits 8*i to 8*i+7 of v. For example, -3 is stored as FD FF FF FF,
// and le32 reads it back as -3.
void put_le32(Bytes &b, size_t at, int v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i));
}

// One 316-byte record written by hand: path, name, size, minutes, seconds, mark.
Bytes record(const std::string &path, const std::string &name, int size, int min, int sec, int mark)
{
    // Fields are fixed: the path is at 0..255, the name at 256..299, and the four ints at 300,
    // 304, 308 and 312. The buffer starts zero-filled, so any text shorter than its field ends
    // with a NUL. Text of 256 or 44 bytes or more fills its field and has no terminator.
    Bytes r(316, 0);
    memcpy(r.data(), path.data(), std::min<size_t>(path.size(), 256));
    memcpy(r.data() + 256, name.data(), std::min<size_t>(name.size(), 44));
    put_le32(r, 300, size);
    put_le32(r, 304, min);
    put_le32(r, 308, sec);
    put_le32(r, 312, mark);
    return r;
}

// Truncates playlist.als and writes the records back to back with no header. An empty vector
// therefore leaves an empty file.
void write_playlist(const std::string &dir, const std::vector<Bytes> &records)
{
    std::ofstream out(dir + "/mplayer/playlist.als", std::ios::binary | std::ios::trunc);
    for (const Bytes &r : records)
        out.write(reinterpret_cast<const char *>(r.data()), static_cast<std::streamsize>(r.size()));
}

}   // namespace

TEST_F(PlayerTest, CloseButtonWritesTheListAndSettingsAndTheNextRunReadsThem)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    ASSERT_EQ(player_state.count, 2);
    // A right click on the second row marks that song, which is why the second record carries mark
    // 1 and the first carries 0.
    right_click(mid_x(BOX_FIRST_ROW + 1), mid_y(BOX_FIRST_ROW + 1));   // mark song 2
    player_set_volume(77);
    player_set_pan(200);
    click_box(BOX_CLOSE);
    ASSERT_EQ(player_window_open, 0);

    const Bytes b = read_bytes(dir + "/mplayer/playlist.als");
    ASSERT_EQ(b.size(), 2u * 316) << "two records of 316 bytes";
    const std::string want_path = songs_dir() + "/song2.mp3";
    // Record i starts at i * 316, so 316 is the offset of song 2.
    const size_t r = 316;   // the second record
    // Building the string from a char pointer stops at the first NUL, which the zero padding after
    // the path supplies.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[r])), want_path);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[r + 256])), "song2.mp3");
    // The size field holds the file's byte count on disk, compared against the fixture's
    // file_size.
    EXPECT_EQ(le32(b, r + 300), file_size(want_path)) << "size, little-endian at 300";
    EXPECT_EQ(le32(b, r + 304), 0) << "minutes at 304";
    EXPECT_EQ(le32(b, r + 308), 2) << "seconds at 308: a 2 s song";
    EXPECT_EQ(le32(b, r + 312), 1) << "the mark at 312";
    // Offset 312 is the first record's mark field, and song 1 was never marked.
    EXPECT_EQ(le32(b, 312), 0);

    const std::string cfg = read_text(dir + "/config.txt");
    EXPECT_NE(cfg.find("[player]"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("media_n = 2"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("volume = 77"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("pan = 200"), std::string::npos) << cfg;
    EXPECT_TRUE(no_work_copies(dir));

    // A new run of the program: nothing in memory, the files as they were left.
    player_release_window();
    // Clears everything in memory and points the config reader back at the same file, so the
    // reopen can only learn the list and settings from disk.
    reset_player_state();
    set_config_file((dir + "/config.txt").c_str());
    open_player();
    ASSERT_EQ(player_state.count, 2);
    EXPECT_STREQ(player_state.entries[1].name, "song2.mp3");
    EXPECT_STREQ(player_state.entries[1].path, want_path.c_str());
    EXPECT_EQ(player_state.entries[1].mark, 1);
    EXPECT_EQ(player_state.volume, 77);
    EXPECT_EQ(player_state.pan, 200);
}

// Each case rebuilds playlist.als and the [player] section, then checks how many entries the
// opening accepts.
TEST_F(PlayerTest, OddPlaylistFilesReadSafely)
{
    const std::string long_text(300, 'A');
    struct Case {
        int media_n;
        int records;         // records in the file, -1 for no file
        bool unterminated;   // path and name fill their fields without a NUL
        int want_count;
        const char *why;
    };
    const Case cases[] = {
        {2, -1, false, 0, "no playlist.als: an empty list"},
        {0, 3, false, 0, "media_n 0: an empty list"},
        {3, 1, false, 3, "a file shorter than media_n: the rest are blank entries"},
        {500, 401, false, 400, "media_n above 400 reads 400 entries"},
        {-7, 2, false, 0, "a negative media_n is an empty list"},
        {1, 1, true, 1, "texts without terminators are cut inside their fields"},
    };
    for (const Case &c : cases) {
        player_release_window();
        reset_player_state();
        // Removes the previous case's list so that the case with records -1 really has no
        // playlist.als.
        std::filesystem::remove(dir + "/mplayer/playlist.als");
        std::vector<Bytes> recs;
        for (int i = 0; i < c.records; i++)
            recs.push_back(c.unterminated
                               ? record(long_text, long_text, 5, -3, 99, 7)
                               : record("/x/s" + std::to_string(i) + ".mp3",
                                        "s" + std::to_string(i) + ".mp3", 1000, 1, 5, 0));
        // A records value of -1 writes no file at all, while 0 would write an empty one.
        if (c.records >= 0)
            write_playlist(dir, recs);
        // media_n comes from the config, not from the file's length. The 500/401 case shows the
        // count is capped at 400 even when the file holds more records.
        write_config("[player]\nmedia_n = " + std::to_string(c.media_n) + "\n");
        open_player();
        EXPECT_EQ(player_state.count, c.want_count) << c.why;
        // Only the short-file case expects 3. One real record is followed by two blank entries
        // with zero length.
        if (c.want_count == 3) {
            EXPECT_STREQ(player_state.entries[0].name, "s0.mp3") << c.why;
            EXPECT_STREQ(player_state.entries[2].name, "") << c.why;
            EXPECT_EQ(player_state.entries[2].minutes * 60 + player_state.entries[2].seconds, 0)
                << c.why;
        }
        if (c.unterminated) {
            const PlaylistEntry &e = player_state.entries[0];
            // The 300-byte text is cut to its 256-byte field minus one byte for the terminator,
            // giving 255. The name field gives 44 - 1 = 43.
            EXPECT_EQ(strlen(e.path), 255u) << c.why;
            EXPECT_EQ(strlen(e.name), 43u) << c.why;
            // The record was written with minutes -3, seconds 99 and mark 7. They read back as 0,
            // 59 and 0.
            EXPECT_EQ(e.minutes, 0) << "a negative length is no length";
            EXPECT_EQ(e.seconds, 59) << "seconds stay 0..59";
            EXPECT_EQ(e.mark, 0) << "only 1 marks";
        }
        // Closes the window so that the next case's player_release_window starts from a closed
        // player.
        click_box(BOX_CLOSE);
    }
}

// The 44-byte name field holds 43 bytes of a name: a cut there falls between whole characters,
// both when a song is added (the name as the disk has it) and when a list is read whose names
// fill their fields (written by another program, cut wherever its 44 bytes ended).
TEST_F(PlayerTest, TheNameFieldIsCutBetweenWholeCharacters)
{
    const std::string a40(40, 'a'), a41(41, 'a'), a42(42, 'a');
    const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac", clef = "\xf0\x9d\x84\x9e";
    struct Case {
        std::string name, kept;
        const char *why;
    };
    const Case cases[] = {
        {std::string(50, 'n'), std::string(43, 'n'), "ASCII: 43 bytes"},
        {a42 + e_acute + "tail", a42, "two bytes across the cut"},
        {a41 + e_acute + "tail", a41 + e_acute, "two bytes ending at the cut"},
        {a41 + euro + "tail", a41, "three bytes across the cut"},
        {a42 + euro, a42, "three bytes, the field's end inside them"},
        {a40 + euro + "tail", a40 + euro, "three bytes ending at the cut"},
        {a40 + clef + "tail", a40, "four bytes across the cut"},
        {std::string(a40.begin(), a40.end() - 1) + clef + "tail", a40.substr(1) + clef,
         "four bytes ending at the cut"},
        {a42 + "\xff\xfe", a42 + "\xff", "a stray byte is a character of its own"},
        {a41 + "\xe9\xe9\xe9", a41 + "\xe9\xe9", "Latin-1 bytes, one character each"},
        {[&] {
             std::string s;
             for (int i = 0; i < 22; i++)
                 s += e_acute;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 21; i++)
                 s += e_acute;
             return s;
         }(),
         "22 two-byte letters keep 21"},
    };
    std::vector<Bytes> recs;
    for (const Case &c : cases) {
        // copy_whole_chars cuts at sizeof field. For example, 41 'a' plus the two-byte é is
        // exactly 43 bytes and is kept, while 42 'a' plus é would split é and is cut to 42.
        char field[PLAYLIST_NAME_SIZE];
        copy_whole_chars(field, sizeof field, c.name.c_str());
        EXPECT_EQ(std::string(field), c.kept) << "added: " << c.why;
        // record stores at most 44 bytes of the name, so names of 44 bytes or more reach the
        // reader without a NUL and are cut by the read path instead.
        recs.push_back(record("/x/" + c.name, c.name, 1000, 1, 5, 0));
    }
    write_playlist(dir, recs);
    // media_n equals the number of cases written, so every record is read back in order and
    // compared with cases[i].kept.
    write_config("[player]\nmedia_n = " + std::to_string(recs.size()) + "\n");
    open_player();
    ASSERT_EQ(player_state.count, static_cast<int>(recs.size()));
    for (size_t i = 0; i < recs.size(); i++)
        EXPECT_EQ(std::string(player_state.entries[i].name), cases[i].kept)
            << "read: " << cases[i].why;
}

TEST_F(PlayerTest, MissingSettingsTakeTheirDefaults)
{
    // With no config and no playlist, opening gives an empty list, volume 255 and pan 128.
    open_player();
    EXPECT_EQ(player_state.count, 0);
    EXPECT_EQ(player_state.volume, 255);
    EXPECT_EQ(player_state.pan, 128);
}

// On a full disk the close button keeps the old list whole, and media_n keeps agreeing with
// it; the console says so once, and the next close with room writes the list.
TEST_F(PlayerTest, AFullDiskKeepsTheOldList)
{
    // One known record holding size 10 and a 0:02 length. After each failed close, the file must
    // still equal these exact bytes.
    const Bytes one = record(songs_dir() + "/song1.mp3", "song1.mp3", 10, 0, 2, 0);
    write_playlist(dir, {one});
    write_config("[player]\nmedia_n = 1\n");
    open_player();
    ASSERT_EQ(player_state.count, 1);
    add({"song2.mp3"});
    ASSERT_EQ(player_state.count, 2);
    ::testing::internal::CaptureStdout();
    {
        // The disk stays full only while this object lives. The two closes inside its scope check
        // that the failure is reported on the first only.
        FullDisk full;
        for (int i = 0; i < 2; i++) {
            click_box(BOX_CLOSE);
            ASSERT_EQ(player_window_open, 0);
            EXPECT_EQ(read_bytes(dir + "/mplayer/playlist.als"), one) << "the old list stays";
            // -1 is the default for a missing key, so a missing media_n fails the check instead of
            // matching.
            EXPECT_EQ(read_config_int("player", "media_n", -1), 1) << "the count the file holds";
            EXPECT_TRUE(no_work_copies(dir));
            open_player();
        }
    }
    const std::string said = ::testing::internal::GetCapturedStdout();
    const size_t first = said.find("playlist.als could not be written");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("playlist.als could not be written", first + 1), std::string::npos)
        << "said once: " << said;
    // One failure, one line, with the reason.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(strerror(ENOSPC)), std::string::npos) << said;
    // FullDisk has gone out of scope here, so this close has room and writes both 316-byte records
    // and media_n 2.
    click_box(BOX_CLOSE);
    EXPECT_EQ(read_bytes(dir + "/mplayer/playlist.als").size(), 2u * 316) << "room again";
    EXPECT_EQ(read_config_int("player", "media_n", -1), 2);
}
