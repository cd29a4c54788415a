// SPDX-License-Identifier: MIT
// The song list, its scroll bar, the details panel, the time and the seek thumb.
#include "player_fixture.h"

namespace {

int row_y(int row) { return boxes[0].y + 170 + 16 * row; }

// The fill colour of a visible row, read where no text reaches.
int row_fill(int row) { return getpixel(screen, boxes[0].x + 320, row_y(row) + 14); }

bool row_shows(int row, int x, const char *text, int ink)
{
    return ui::shows_text(screen, boxes[0].x + x, row_y(row) + 2, text, ink, list_font());
}

// Songs without files: the list only draws them.
void fill_list(int n)
{
    for (int i = 0; i < n; i++) {
        PlaylistEntry &e = player_state.entries[i];
        e = PlaylistEntry{};
        snprintf(e.name, sizeof e.name, "tune %d", i + 1);
        e.minutes = 1;
        e.seconds = 5;
    }
    player_state.count = n;
    playlist_size_thumb();
    playlist_draw(0, LIST_ROWS_AND_BAR);
}

}   // namespace

TEST_F(PlayerTest, TheScrollThumbSizeFollowsTheCount)
{
    open_player();
    struct Case {
        int count, h;
    };
    const Case cases[] = {{21, 256}, {100, 53}, {400, 13}, {20, 0}, {0, 0}};
    for (const Case &c : cases) {
        fill_list(c.count);
        EXPECT_EQ(boxes[BOX_SCROLL_THUMB].h, c.h) << c.count;
        EXPECT_EQ(boxes[BOX_SCROLL_THUMB].w, 15) << c.count;
    }
}

TEST_F(PlayerTest, TwentySongsOrFewerShowOnlyTheDottedTrack)
{
    open_player();
    fill_list(20);
    const int x0 = boxes[0].x, y0 = boxes[0].y;
    int wrong = 0;
    for (int y = 186; y <= 474; y++)
        for (int x = 376; x <= 391; x++) {
            const bool dot = (y % 2 == 0) ? (x % 2 == 1) : (x % 2 == 0);
            wrong += getpixel(screen, x0 + x, y0 + y) != (dot ? col_face : col_white);
        }
    EXPECT_EQ(wrong, 0);
    click_box(BOX_SCROLL_DOWN);
    EXPECT_EQ(list_scroll, 0) << "nothing to scroll to";
}

TEST_F(PlayerTest, DraggingTheThumbOfTwentyOneSongsToTheBottom)
{
    open_player();
    fill_list(21);
    EXPECT_EQ(boxes[BOX_SCROLL_THUMB].y, track_top);
    const int x = mid_x(BOX_SCROLL_THUMB), y = mid_y(BOX_SCROLL_THUMB);
    pass(x, y, 1);
    pass(x, y + 10, 1);
    pass(x, y + 100, 1);
    release(x, y + 100);
    EXPECT_EQ(boxes[BOX_SCROLL_THUMB].y, track_bottom - 256);
    EXPECT_EQ(list_scroll, 1);
    EXPECT_TRUE(row_shows(0, 10, "2", col_black)) << "songs 2..21";
    EXPECT_TRUE(row_shows(0, 29, "tune 2", col_black));
    EXPECT_TRUE(row_shows(19, 29, "tune 21", col_black));
    // The thumb on the screen: its frame's top line sits at the new place.
    EXPECT_TRUE(same_area(clean_shot()->b, boxes[0].x + 376, track_bottom - 256, player_canvas, 376,
                          track_bottom - 256 - boxes[0].y, 16, 257));
}

// A scroll arrow shows its pressed picture from the press to the release, also when the press
// scrolled the list and the rows and the scroll column went to the screen again.
TEST_F(PlayerTest, AScrollArrowThatScrollsLooksPressedUntilReleased)
{
    open_player();
    fill_list(30);
    struct Case {
        int box;
        const SkinRect &held, &raised;
        int scroll_after;
    };
    const Case cases[] = {{BOX_SCROLL_DOWN, SKIN_DOWN_DOWN, SKIN_DOWN, 1},
                          {BOX_SCROLL_UP, SKIN_UP_DOWN, SKIN_UP, 0}};
    for (const Case &c : cases) {
        const int x = mid_x(c.box), y = mid_y(c.box);
        pass(x, y, 0);
        pass(x, y, 1);
        pass(x, y, 1);
        ASSERT_EQ(list_scroll, c.scroll_after) << c.box << ": the press scrolled";
        EXPECT_TRUE(same_area(clean_shot()->b, boxes[c.box].x, boxes[c.box].y, player_skin,
                              c.held.x, c.held.y, 16, 16))
            << c.box << ": held";
        release(x, y);
        EXPECT_TRUE(same_area(clean_shot()->b, boxes[c.box].x, boxes[c.box].y, player_skin,
                              c.raised.x, c.raised.y, 16, 16))
            << c.box << ": released";
    }
}

TEST_F(PlayerTest, ThreeDigitNumbersMoveTheName)
{
    open_player();
    fill_list(120);
    for (int i = 0; i < 85; i++)
        click_box(BOX_SCROLL_DOWN);
    ASSERT_EQ(list_scroll, 85);
    // Song 99 is in row 13, song 100 in row 14.
    EXPECT_TRUE(row_shows(13, 10, "99", col_black));
    EXPECT_TRUE(row_shows(13, 29, "tune 99", col_black));
    EXPECT_TRUE(row_shows(14, 10, "100", col_black));
    EXPECT_TRUE(row_shows(14, 35, "tune 100", col_black));
    EXPECT_TRUE(row_shows(14, 340, "1:05", col_black));
}

TEST_F(PlayerTest, ALengthTooWideForItsColumnStaysInsideIt)
{
    open_player();
    fill_list(3);   // 1:05 each: what the row's right end and the scroll column look like
    const int x0 = boxes[BOX_WINDOW].x, ry = 170;
    const int right_w = boxes[BOX_WINDOW].w - 373;   // from the row's edge to the window's
    Bitmap before(player_canvas->w, player_canvas->h);
    blit(player_canvas, before.b, 0, 0, 0, 0, player_canvas->w, player_canvas->h);
    struct Case {
        int minutes, seconds;
        const char *why;
    };
    const Case cases[] = {
        {999, 59, "a very long recording"},
        {4473, 55, "a 2 GB file at 64 kbit/s"},
        {35791394, 7, "the most seconds 31 bits hold"},
    };
    for (const Case &c : cases) {
        player_state.entries[0].minutes = c.minutes;
        player_state.entries[0].seconds = c.seconds;
        playlist_draw(0, LIST_ROWS_AND_BAR);
        EXPECT_TRUE(same_area(player_canvas, 373, ry, before.b, 373, ry, right_w, 18)) << c.why;
        EXPECT_TRUE(same_area(clean_shot()->b, x0 + 373, boxes[BOX_WINDOW].y + ry, before.b, 373,
                              ry, right_w, 18))
            << c.why << ": the screen too";
        int ink = 0;
        for (int y = ry + 1; y <= ry + 15; y++)
            for (int x = 340; x <= 372; x++)
                ink += getpixel(player_canvas, x, y) == col_black;
        EXPECT_GT(ink, 20) << c.why << ": the length begins in its column";
    }
}

// Names of ASCII letters, every printable character among them, in the four styles and with
// two- and three-digit numbers: pixel for pixel as the rows were drawn before names could hold
// other letters and were cut before the length column.
TEST_F(PlayerTest, AsciiRowsKeepTheirPixels)
{
    open_player();
    fill_list(120);
    struct Row {
        const char *name;
        int minutes, seconds;
    };
    const Row rows[] = {
        {"01 - Intro (Live at the Hall).mp3", 3, 7},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.mp3", 12, 45},
        {"abcdefghijklmnopqrstuvwxyz.mp3", 0, 59},
        {"0123456789 !\"#$%&'()*+,-./:;<=>?@", 105, 0},
        {"[\\]^_`{|}~ Track.mp3", 4, 33},
        {"Don't Stop Me Now - 3:59.mp3", 3, 59},
    };
    for (int k = 0; k < 6; k++) {
        PlaylistEntry &e = player_state.entries[97 + k];
        snprintf(e.name, sizeof e.name, "%s", rows[k].name);
        e.minutes = rows[k].minutes;
        e.seconds = rows[k].seconds;
        const int name_x = 97 + k >= 99 ? 35 : 29;
        ASSERT_LT(name_x + text_length(list_font(), e.name), 340) << e.name << " fits its row";
    }
    player_state.current = 98;
    player_state.selected = 99;
    player_state.entries[100].mark = 1;
    playlist_draw(97, LIST_ROWS_AND_BAR);
    player_state.current = player_state.selected = -1;
    EXPECT_TRUE(matches_picture(player_canvas, 8, 170, 365, 6 * 16 + 2, "player_ascii_rows.pcx"));
}

namespace {

// Row `row` of the list exactly as a row of those texts looks, in white with black ink: the
// number at x 10, the name at x 29, the length at x 340, nothing else.
bool row_is(int row, const char *number, const std::string &name, const char *length)
{
    Bitmap want(365, 15);
    clear_to_color(want.b, col_white);
    textout_ex(want.b, list_font(), number, 10 - 8, 1, col_black, -1);
    textout_ex(want.b, list_font(), name.c_str(), 29 - 8, 1, col_black, -1);
    textout_ex(want.b, list_font(), length, 340 - 8, 1, col_black, -1);
    return same_area(screen, boxes[0].x + 8, row_y(row) + 1, want.b, 0, 0, 365, 15);
}

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

}   // namespace

// A name of wide letters stops where the length column begins (x 340), cut after its last
// whole letter that fits; the length stays readable beside it.
TEST_F(PlayerTest, AWideNameStopsBeforeTheLengthColumn)
{
    open_player();
    fill_list(2);
    const std::string oe = "\xc5\x92";   // Œ: two bytes, the widest letter
    const int w_w = text_length(list_font(), "W"), oe_w = text_length(list_font(), oe.c_str());
    const int fits_w = (340 - 29) / w_w;
    // 23 Ws, then the cut falls among the two-byte letters: 43 bytes in all.
    const int fits_oe = (340 - 29 - 23 * w_w) / oe_w;
    ASSERT_LT(fits_w, 43) << "43 Ws are wider than the room";
    ASSERT_LT(fits_oe, 10);
    snprintf(player_state.entries[0].name, PLAYLIST_NAME_SIZE, "%s", repeat("W", 43).c_str());
    snprintf(player_state.entries[1].name, PLAYLIST_NAME_SIZE, "%s",
             (repeat("W", 23) + repeat(oe, 10)).c_str());
    player_state.entries[1].minutes = 12;
    player_state.entries[1].seconds = 34;
    playlist_draw(0, LIST_ROWS_AND_BAR);
    EXPECT_TRUE(row_is(0, "1", repeat("W", fits_w), "1:05"));
    EXPECT_TRUE(row_is(1, "2", repeat("W", 23) + repeat(oe, fits_oe), "12:34"))
        << "cut between letters";
}

// UTF-8 names show their letters, and only the characters the list font lacks (or bytes that
// are no UTF-8) show as one '?' each, in the rows and in the details.
TEST_F(PlayerTest, AccentedNamesShowTheirLetters)
{
    open_player();
    fill_list(8);
    struct Case {
        const char *name, *shown;
    };
    const Case cases[] = {
        {"D\xc3\xa9j\xc3\xa0 vu.mp3", "D\xc3\xa9j\xc3\xa0 vu.mp3"},
        {"\xc3\x87\x61 plane pour moi.mp3", "\xc3\x87\x61 plane pour moi.mp3"},
        {"\xc5\x81\xc3\xb3\x64\xc5\xba - \xc5\x90sz.mp3", "\xc5\x81\xc3\xb3\x64\xc5\xba - \xc5\x90sz.mp3"},
        {"Sm\xc3\xb6rg\xc3\xa5sbord \xe2\x80\x93 Live.mp3", "Sm\xc3\xb6rg\xc3\xa5sbord ? Live.mp3"},
        {"caf\xe9 (Latin-1).mp3", "caf? (Latin-1).mp3"},
        {"\xff\xfe.mp3", "??.mp3"},
        {"cut short \xc3", "cut short ?"},
        {"\xed\xa0\x80\xc0\xaf end", "????? end"},
    };
    for (int i = 0; i < 8; i++)
        snprintf(player_state.entries[i].name, PLAYLIST_NAME_SIZE, "%s", cases[i].name);
    playlist_draw(0, LIST_ROWS_AND_BAR);
    for (int i = 0; i < 8; i++) {
        const std::string number = std::to_string(i + 1);
        EXPECT_TRUE(row_is(i, number.c_str(), cases[i].shown, "1:05")) << cases[i].shown;
    }
    Bitmap old_look(365, 15);
    clear_to_color(old_look.b, col_white);
    textout_ex(old_look.b, list_font(), "D^j^ vu.mp3", 29 - 8, 1, col_black, -1);
    EXPECT_FALSE(same_area(screen, boxes[0].x + 29, row_y(0) + 1, old_look.b, 29 - 8, 0, 60, 15))
        << "no longer the library's mark for a missing letter";
}

TEST_F(PlayerTest, AnAccentedNameInTheDetailsIsCutBetweenLetters)
{
    open_player();
    add({"song1.mp3"});
    const std::string oe = "\xc5\x92";   // Œ
    snprintf(player_state.entries[0].name, PLAYLIST_NAME_SIZE, "%s", repeat(oe, 21).c_str());
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    // The name's room: from x 155 to the panel's last column, 140 + 249 - 1.
    const int fits = 234 / text_length(list_font(), oe.c_str());
    ASSERT_LT(fits, 21);
    Bitmap want(234, 14);
    blit(player_skin, want.b, 155, 52, 0, 0, 234, 14);
    textout_ex(want.b, list_font(), repeat(oe, fits).c_str(), 0, 0, col_black, -1);
    EXPECT_TRUE(same_area(player_canvas, 155, 52, want.b, 0, 0, 234, 14));
}

TEST_F(PlayerTest, RowsShowTheirFourStyles)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "song3.mp3", "song4.mp3"});
    fake_sound.give = false;   // the music stands still while the rows are looked at
    click_box(BOX_FIRST_ROW + 0);
    click_box(BOX_FIRST_ROW + 0);                                      // song 1 plays
    click_box(BOX_FIRST_ROW + 1);                                      // song 2 picked
    right_click(mid_x(BOX_FIRST_ROW + 2), mid_y(BOX_FIRST_ROW + 2));   // song 3 marked
    EXPECT_EQ(row_fill(0), makecol(255, 125, 0));
    EXPECT_TRUE(row_shows(0, 29, "song1.mp3", col_white));
    EXPECT_EQ(row_fill(1), col_title);
    EXPECT_TRUE(row_shows(1, 29, "song2.mp3", col_white));
    EXPECT_EQ(row_fill(2), makecol(190, 255, 0));
    EXPECT_TRUE(row_shows(2, 29, "song3.mp3", col_black));
    EXPECT_EQ(row_fill(3), col_white);
    EXPECT_TRUE(row_shows(3, 340, "0:02", col_black));

    right_click(mid_x(BOX_FIRST_ROW + 0), mid_y(BOX_FIRST_ROW + 0));
    EXPECT_EQ(row_fill(0), makecol(190, 255, 0)) << "marking the playing song shows at once";
    playlist_draw(list_scroll, LIST_ROWS_AND_BAR);
    EXPECT_EQ(row_fill(0), makecol(255, 125, 0)) << "a full drawing puts the playing look first";
}

TEST_F(PlayerTest, StoppingShowsTheRowAsPickedAndClearsDetailsAndSeek)
{
    open_player();
    add({"song1.mp3", "song2.mp3", "intro.mp3", "song4.mp3"});
    click_box(BOX_FIRST_ROW + 2);
    click_box(BOX_FIRST_ROW + 2);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds >= 2; }));
    const int x0 = boxes[0].x, y0 = boxes[0].y;
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 52, "intro.mp3", col_black, list_font()));
    EXPECT_FALSE(same_area(screen, x0 + 7, y0 + 117, player_skin, 7, 117, 386, 16))
        << "the thumb has moved off the strip's start";
    click_box(BOX_STOP);
    EXPECT_EQ(row_fill(2), col_title);
    EXPECT_TRUE(row_shows(2, 10, "3", col_white));
    EXPECT_TRUE(row_shows(2, 29, "intro.mp3", col_white));
    EXPECT_TRUE(row_shows(2, 340, "0:05", col_white)) << "its own length";
    const SkinRect &d = SKIN_DETAILS, &s = SKIN_SEEK_STRIP;
    EXPECT_TRUE(same_area(screen, x0 + d.x, y0 + d.y, player_skin, d.x, d.y, d.w, d.h));
    EXPECT_TRUE(same_area(screen, x0 + s.x, y0 + s.y, player_skin, s.x, s.y, s.w, s.h));
    EXPECT_TRUE(ui::shows_text(screen, x0 + 58, y0 + 56, "0:00", col_black));
}

TEST_F(PlayerTest, TheDetailsPanelDescribesTheSongBeingPlayed)
{
    open_player();
    add({"song1.mp3"});
    click_box(BOX_PLAY);
    const int x0 = boxes[0].x, y0 = boxes[0].y;
    FONT *f = list_font();
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 26,
                               "Details on song being played:", makecol(56, 56, 56), f));
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 52, "song1.mp3", col_black, f));
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 68, "Length: 0:02", col_black, f));
    EXPECT_TRUE(ui::shows_text(screen, x0 + 155, y0 + 84, "Bitrate: 128 Kbits", col_black, f));
}

// A name of the full 43 bytes in wide letters is wider than the panel: it keeps what fits in
// the panel, and the window's frame beside the panel stays as the skin draws it.
TEST_F(PlayerTest, AWideNameInTheDetailsStaysInsideThePanel)
{
    open_player();
    add({"song1.mp3"});
    const std::string name(PLAYLIST_NAME_SIZE - 1, 'W');
    snprintf(player_state.entries[0].name, PLAYLIST_NAME_SIZE, "%s", name.c_str());
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    // The name's room: from x 155 to the panel's last column, 140 + 249 - 1.
    const int fits = 234 / text_length(list_font(), "W");
    ASSERT_LT(fits, (int)name.size());
    const int x0 = boxes[0].x, y0 = boxes[0].y;
    const auto shot = clean_shot();
    EXPECT_TRUE(ui::shows_text(shot->b, x0 + 155, y0 + 52, name.substr(0, fits).c_str(),
                               col_black, list_font()));
    EXPECT_TRUE(same_area(shot->b, x0 + 389, y0 + 17, player_skin, 389, 17, 400 - 389, 95))
        << "the frame right of the panel";
    EXPECT_TRUE(same_area(player_canvas, 389, 17, player_skin, 389, 17, 400 - 389, 95));
}

TEST_F(PlayerTest, AnAsciiNameInTheDetailsKeepsItsPixels)
{
    open_player();
    add({"song1.mp3"});
    snprintf(player_state.entries[0].name, PLAYLIST_NAME_SIZE, "%s", "Track 12 - {Live} [1979] #3.mp3");
    click_box(BOX_PLAY);
    ASSERT_TRUE(player_state.playing);
    EXPECT_TRUE(matches_picture(player_canvas, 155, 52, 234, 14, "player_ascii_details.pcx"));
}

TEST_F(PlayerTest, TheTimeShowsMinutesAndTwoDigitSeconds)
{
    open_player();
    struct Case {
        int m, s;
        const char *text;
    };
    const Case cases[] = {{0, 0, "0:00"}, {0, 9, "0:09"}, {1, 0, "1:00"}, {12, 34, "12:34"}};
    const SkinRect &t = SKIN_TIME;
    for (const Case &c : cases) {
        player_state.elapsed_minutes = c.m;
        player_state.elapsed_seconds = c.s;
        player_show_time();
        EXPECT_TRUE(ui::shows_text(screen, boxes[0].x + 58, boxes[0].y + 56, c.text, col_black))
            << c.text;
        // Only the text differs from the panel's background.
        Bitmap want(t.w, t.h);
        blit(player_skin, want, t.x, t.y, 0, 0, t.w, t.h);
        textout_ex(want, dialog_font(), c.text, 58 - t.x, 56 - t.y, col_black, -1);
        EXPECT_TRUE(same_area(screen, boxes[0].x + t.x, boxes[0].y + t.y, want, 0, 0, t.w, t.h))
            << c.text;
    }
}

TEST_F(PlayerTest, TheSeekThumbFollowsTheMusicUnlessHeld)
{
    open_player();
    add({"intro.mp3"});   // 5 s: the 375 free pixels are 75 per second
    click_box(BOX_PLAY);
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds == 1; }));
    EXPECT_EQ(boxes[BOX_SEEK].x, seek_left + 75);
    EXPECT_TRUE(same_area(screen, seek_left + 75, boxes[BOX_SEEK].y, player_skin, SKIN_SEEK_THUMB.x,
                          SKIN_SEEK_THUMB.y, 10, 16));
    const int x = mid_x(BOX_SEEK), y = mid_y(BOX_SEEK);
    pass(x, y, 1);
    for (int i = 0; i < 100 && player_state.elapsed_seconds < 3; i++)
        pass(x, y, 1);
    EXPECT_GE(player_state.elapsed_seconds, 3);
    EXPECT_EQ(boxes[BOX_SEEK].x, seek_left + 75) << "held: the music does not move it";
    release(x, y);
    passes(3);
    EXPECT_LE(player_state.elapsed_seconds, 2) << "released: the song went back to 0:01";
}

TEST_F(PlayerTest, ANextSongOutOfViewPaintsNoVisibleRow)
{
    open_player();
    std::vector<std::string> names;
    for (int i = 0; i < 21; i++)
        names.push_back(i == 19 ? "song1.mp3" : "song2.mp3");
    add(names);
    click_box(BOX_FIRST_ROW + 19);
    click_box(BOX_FIRST_ROW + 19);
    ASSERT_EQ(playing_number(), 20);
    ASSERT_TRUE(run_until([] { return player_state.current == 20; }));
    for (int r = 0; r < 20; r++)
        EXPECT_NE(row_fill(r), makecol(255, 125, 0)) << "row " << r;
    EXPECT_TRUE(ui::shows_text(screen, boxes[0].x + 155, boxes[0].y + 52, "song2.mp3", col_black,
                               list_font()))
        << "the details name the song being played, listed or not";
}

TEST_F(PlayerTest, TheCanvasIsKeptWhileTheWindowIsClosed)
{
    open_player();
    add({"song1.mp3", "song2.mp3"});
    click_box(BOX_FIRST_ROW + 0);
    click_box(BOX_FIRST_ROW + 0);
    click_box(BOX_CLOSE);
    ASSERT_TRUE(run_until([] { return player_state.current == 1; }));
    EXPECT_EQ(getpixel(player_canvas, 300, 170 + 16 + 14), makecol(255, 125, 0))
        << "song 2's row plays in the canvas";
    EXPECT_EQ(getpixel(player_canvas, 300, 170 + 14), col_white);
    open_player();
    EXPECT_EQ(row_fill(1), makecol(255, 125, 0));
}
