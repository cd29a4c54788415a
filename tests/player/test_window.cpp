// SPDX-License-Identifier: MIT
// The window: where it opens, its hit boxes, presses, drags and releases, and what reaches
// the screen.
#include "player_fixture.h"

#include "table/moves.h"
#include "video/keys.h"

#include <fstream>
#include <iterator>

namespace {

// The screen shows the canvas where the window stands.
bool screen_shows_window()
{
    // Compares the window's rectangle on the clean shot, starting at the window box's top-left,
    // with the whole PLAYER_W by PLAYER_H canvas from its origin.
    return same_area(clean_shot()->b, boxes[0].x, boxes[0].y, player_canvas, 0, 0, PLAYER_W,
                     PLAYER_H);
}

bool shows_skin(BITMAP *bmp, int x, int y, const SkinRect &pic)
{
    // Compares a rectangle of bmp at (x, y) with the rectangle pic cuts from player_skin, so a
    // control is checked against the skin picture for one of its looks.
    return same_area(bmp, x, y, player_skin, pic.x, pic.y, pic.w, pic.h);
}

} // namespace

TEST_F(PlayerTest, OpensCentredWithItsHitBoxesAndTakesTheInput)
{
    // A card's target pointer showing when F9 comes: over the window it means nothing.
    enter_column_pointer(PointerTarget{0, 800, 0, 600});
    pending_move = 1;
    open_player();
    EXPECT_EQ(pointer_h, 20) << "the arrow";
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    EXPECT_EQ(pending_move, 0) << "no move waits behind the window";
    ASSERT_EQ(player_window_open, 1);
    EXPECT_EQ(window_open, 1);
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_EQ(table_hover_enabled, 0);
    // The centred top-left for a 400 x 500 window on an 800 x 600 screen: 400 - 200 = 200 and 300
    // - 250 = 50.
    const int x0 = 800 / 2 - 200, y0 = 600 / 2 - 250;
    struct Case { int box, x, y, w, h; };
    // Offsets are taken from the window's top-left. Rows step by 16 but are 17 tall, so
    // neighbouring rows share one line of pixels. Row 19 sits at 170 + 16 * 19 = 474.
    const Case cases[] = {
        {BOX_WINDOW, 0, 0, 400, 500},  {BOX_CLOSE, 385, 4, 10, 10},  {BOX_ADD, 14, 147, 21, 19},
        {BOX_REMOVE, 40, 147, 21, 19}, {BOX_PLAY, 80, 143, 25, 23},  {BOX_PAUSE, 111, 143, 25, 23},
        {BOX_STOP, 142, 143, 25, 23},  {BOX_SEEK, 7, 117, 10, 16},   {BOX_SCROLL_UP, 376, 170, 16, 16},
        {BOX_SCROLL_DOWN, 376, 475, 16, 16}, {BOX_FIRST_ROW, 8, 170, 364, 17},
        {BOX_FIRST_ROW + 19, 8, 170 + 16 * 19, 364, 17},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(boxes[c.box].x, x0 + c.x) << c.box;
        EXPECT_EQ(boxes[c.box].y, y0 + c.y) << c.box;
        EXPECT_EQ(boxes[c.box].w, c.w) << c.box;
        EXPECT_EQ(boxes[c.box].h, c.h) << c.box;
    }
    EXPECT_EQ(seek_left, x0 + 7);
    EXPECT_EQ(seek_right, x0 + 392);
    EXPECT_EQ(slider_left, x0 + 177);
    EXPECT_EQ(slider_right, x0 + 364);
    // The scroll track runs from just below the up arrow (170 + 16 = 186) to just above the down
    // arrow at 475.
    EXPECT_EQ(track_top, y0 + 186);
    EXPECT_EQ(track_bottom, y0 + 474);
    EXPECT_TRUE(screen_shows_window());
    EXPECT_TRUE(shows_skin(screen, x0 + 80, y0 + 143, SKIN_PLAY));
    EXPECT_TRUE(shows_skin(screen, x0, y0, SkinRect{0, 0, 400, 17})) << "the skin's title strip";
    // Nothing has played yet, so the time field at (58, 56) reads 0:00.
    EXPECT_TRUE(ui::shows_text(screen, x0 + 58, y0 + 56, "0:00", col_black));

    // The table and the menus rest: a press on the menu bar's place does nothing.
    pass(30, 8, 1);
    release(30, 8);
    EXPECT_EQ(menu_open, 0);
}

TEST_F(PlayerTest, APressOnAButtonsBorderHitsTheWindowAndDragsIt)
{
    open_player();
    const int bx = boxes[BOX_PLAY].x, by = mid_y(BOX_PLAY);
    const int x0 = boxes[0].x, y0 = boxes[0].y;
    // A press exactly on the button's left x counts as outside it and takes the window box, which
    // starts a drag.
    pass(bx, by, 1);   // the button's left edge: strictly outside it
    EXPECT_EQ(pressed_box, BOX_WINDOW);
    // Moving by (10, 5) with the button held moves the window by the same amount.
    pass(bx + 10, by + 5, 1);
    release(bx + 10, by + 5);
    EXPECT_EQ(boxes[0].x, x0 + 10);
    EXPECT_EQ(boxes[0].y, y0 + 5);
    EXPECT_FALSE(player_state.playing);
    EXPECT_EQ(pointer_visible, 1) << "the pointer is the loop's again";
}

TEST_F(PlayerTest, AfterADragEveryControlWorksAtItsNewPlace)
{
    write_config("[player]\nvolume = 255\n");
    auto table = clean_shot();
    open_player();
    std::vector<std::string> names;
    // 25 songs, cycling through song1 to song6. With 20 visible rows the furthest scroll is 25 -
    // 20 = 5.
    for (int i = 0; i < 25; i++)
        names.push_back("song" + std::to_string(1 + i % 6) + ".mp3");
    add(names);
    auto before = ui::clean_screen();
    // Box and limit positions are kept from before the drag so every one can be checked for the
    // same offset.
    HitBox old[BOX_COUNT];
    std::copy(boxes, boxes + BOX_COUNT, old);
    const int limits[6] = {seek_left, seek_right, slider_left, slider_right, track_top, track_bottom};

    const int gx = boxes[0].x + 200, gy = boxes[0].y + 6;   // the title strip
    pass(gx, gy, 1);
    // Intermediate steps with integer division: (+10, -6), (+20, -13), (+30, -20). Only the final
    // offset of (30, -20) matters.
    for (int step = 1; step <= 3; step++)
        pass(gx + 10 * step, gy - 20 * step / 3, 1);
    release(gx + 30, gy - 20);
    for (int b = 0; b < BOX_COUNT; b++) {
        // The scroll thumb is checked apart from the loop, for its y only.
        if (b == BOX_SCROLL_THUMB)
            continue;
        EXPECT_EQ(boxes[b].x, old[b].x + 30) << b;
        EXPECT_EQ(boxes[b].y, old[b].y - 20) << b;
    }
    EXPECT_EQ(boxes[BOX_SCROLL_THUMB].y, old[BOX_SCROLL_THUMB].y - 20);
    const int want[6] = {limits[0] + 30, limits[1] + 30, limits[2] + 30, limits[3] + 30,
                         limits[4] - 20, limits[5] - 20};
    const int now[6] = {seek_left, seek_right, slider_left, slider_right, track_top, track_bottom};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(now[i], want[i]) << "limit " << i;
    EXPECT_TRUE(screen_shows_window());
    auto after = ui::clean_screen();
    // The excluded rectangle starts at the old x and the new y, and is 30 wider and 20 taller than
    // the window. It is the union of the old and new window places.
    EXPECT_TRUE(ui::same_screen_except(*before, *after, boxes[0].x - 30, boxes[0].y,
                                       PLAYER_W + 30, PLAYER_H + 20))
        << "the table outside both places is untouched";
    // Moving up by 20 uncovers the old window's bottom 20 rows. They must match the table shot
    // taken before the window opened.
    EXPECT_TRUE(same_area(screen, old[0].x, old[0].y + PLAYER_H - 20, table->b, old[0].x,
                          old[0].y + PLAYER_H - 20, PLAYER_W, 20))
        << "the strip the window left is the table again";

    click_box(BOX_FIRST_ROW + 1);
    // Two clicks on the second row start it, and playing_number counts from 1, so it reports 2.
    click_box(BOX_FIRST_ROW + 1);
    EXPECT_EQ(playing_number(), 2) << "rows";
    click_box(BOX_PAUSE);
    EXPECT_FALSE(player_state.playing) << "pause";
    click_box(BOX_PLAY);
    EXPECT_TRUE(player_state.playing) << "play";
    click_box(BOX_STOP);
    EXPECT_FALSE(player_state.playing) << "stop";
    click_box(BOX_SCROLL_DOWN);
    EXPECT_EQ(list_scroll, 1) << "scroll down";
    click_box(BOX_SCROLL_UP);
    EXPECT_EQ(list_scroll, 0) << "scroll up";
    const int tx = mid_x(BOX_SCROLL_THUMB), ty = mid_y(BOX_SCROLL_THUMB);
    pass(tx, ty, 1);
    // Dragging the thumb 400 pixels down goes far past the track. The scroll stops at 5 (25 songs
    // minus 20 rows), and the thumb's bottom rests on track_bottom.
    pass(tx, ty + 400, 1);
    release(tx, ty + 400);
    EXPECT_EQ(list_scroll, 5) << "the scroll thumb, dragged to the end";
    EXPECT_EQ(boxes[BOX_SCROLL_THUMB].y, track_bottom - boxes[BOX_SCROLL_THUMB].h);
    const int vx = mid_x(BOX_VOLUME), vy = mid_y(BOX_VOLUME);
    pass(vx, vy, 1);
    // Dragging 500 pixels left overshoots the slider. The volume stops at 0 and the thumb at
    // slider_left.
    pass(vx - 500, vy, 1);
    release(vx - 500, vy);
    EXPECT_EQ(player_state.volume, 0) << "the volume thumb";
    EXPECT_EQ(boxes[BOX_VOLUME].x, slider_left);
    click_box(BOX_FIRST_ROW + 3);
    right_click(mid_x(BOX_FIRST_ROW + 3), mid_y(BOX_FIRST_ROW + 3));
    // With the list scrolled to 5, visible row 3 is entry 5 + 3 = 8.
    EXPECT_EQ(player_state.entries[8].mark, 1) << "right press on a row";
    click_box(BOX_CLOSE);
    EXPECT_EQ(player_window_open, 0) << "close";
}

TEST_F(PlayerTest, AReleaseOffTheControlOnlyEndsThePress)
{
    open_player();
    add({"song1.mp3"});
    struct Case { int box; const char *why; };
    const Case cases[] = {{BOX_PLAY, "play"}, {BOX_CLOSE, "close"}, {BOX_REMOVE, "remove"},
                          {BOX_ADD, "add"}};
    for (const Case &c : cases) {
        const int x = mid_x(c.box), y = mid_y(c.box);
        pass(x, y, 1);
        pass(x, y, 1);
        // The pointer leaves the control by twice its width to the right and 40 pixels down before
        // the release.
        pass(x + 2 * boxes[c.box].w, y + 40, 1);
        release(x + 2 * boxes[c.box].w, y + 40);
        EXPECT_EQ(pressed_box, -1) << c.why;
        EXPECT_EQ(boxes[c.box].pressed, 0) << c.why;
        // A later press elsewhere released over the control does not count either.
        pass(boxes[0].x + 60, boxes[0].y + 480, 1);
        pass(x, y, 1);
        release(x, y);
        EXPECT_FALSE(player_state.playing) << c.why;
        EXPECT_EQ(player_window_open, 1) << c.why;
        EXPECT_EQ(browser_request, 0) << c.why;
        // The song count stays 1, so the remove button did not act.
        EXPECT_EQ(player_state.count, 1) << c.why;
        EXPECT_TRUE(shows_skin(clean_shot()->b, boxes[BOX_PLAY].x, boxes[BOX_PLAY].y, SKIN_PLAY))
            << c.why;
    }
}

TEST_F(PlayerTest, ACentredLevelShowsTheVariantThumb)
{
    struct Case { int volume; int want_dx; bool variant; };
    // The thumb offset grows with the level across a 180-pixel run: 128 gives 90, 255 gives 180
    // and 0 gives 0. Of these cases only 128 draws the variant picture.
    const Case cases[] = {{128, 90, true}, {255, 180, false}, {0, 0, false}};
    for (const Case &c : cases) {
        // Each case starts from a released window and a fresh state, so the config's volume is the
        // one read on opening.
        player_release_window();
        reset_player_state();
        write_config("[player]\nvolume = " + std::to_string(c.volume) + "\n");
        open_player();
        EXPECT_EQ(boxes[BOX_VOLUME].x, slider_left + c.want_dx) << c.volume;
        EXPECT_TRUE(shows_skin(screen, boxes[BOX_VOLUME].x, boxes[BOX_VOLUME].y,
                               c.variant ? SKIN_SLIDER_MID : SKIN_SLIDER))
            << c.volume;
        // The pan thumb at offset 90 shows the variant picture, like volume 128.
        EXPECT_TRUE(shows_skin(screen, slider_left + 90, boxes[BOX_PAN].y, SKIN_SLIDER_MID))
            << "pan 128 by default";
        click_box(BOX_CLOSE);
    }
}

TEST_F(PlayerTest, ReopeningShowsTheLastPictureAtTheLastPlace)
{
    auto table = ui::clean_screen();
    open_player();
    add({"intro.mp3"});
    click_box(BOX_PLAY);
    const int gx = boxes[0].x + 200, gy = boxes[0].y + 6;
    pass(gx, gy, 1);
    pass(gx + 30, gy - 20, 1);
    // The window is dragged by (30, -20), from the centred (200, 50) to (230, 30).
    release(gx + 30, gy - 20);
    click_box(BOX_CLOSE);
    EXPECT_TRUE(ui::same_screen(*table, *ui::clean_screen())) << "closing puts the table back";
    ASSERT_TRUE(player_state.playing) << "the music goes on";

    auto closed = ui::clean_screen();
    // The song plays on while the window is closed, until at least two seconds have passed.
    ASSERT_TRUE(run_until([] { return player_state.elapsed_seconds >= 2; }));
    EXPECT_TRUE(ui::same_screen(*closed, *ui::clean_screen()))
        << "nothing of the player is drawn while it is closed";
    open_player();
    // Reopening keeps the dragged place, not the centre.
    EXPECT_EQ(boxes[0].x, 230);
    EXPECT_EQ(boxes[0].y, 30);
    EXPECT_TRUE(screen_shows_window());
    char now[16];
    // Built as minutes and zero-padded seconds, the same format as the initial 0:00.
    snprintf(now, sizeof now, "%d:%02d", player_state.elapsed_minutes, player_state.elapsed_seconds);
    EXPECT_TRUE(ui::shows_text(screen, 230 + 58, 30 + 56, now, col_black))
        << "the time it reached while closed";
    // Row 0 covers y 170 to 186, so y 178 falls inside it. The colour 255,125,0 marks the playing
    // row.
    EXPECT_EQ(getpixel(screen, 230 + 300, 30 + 178), makecol(255, 125, 0)) << "its playing row";
}

TEST_F(PlayerTest, OnlyTheChangedRectanglesReachTheScreen)
{
    open_player();
    add({"song1.mp3"});
    // Marks the screen where a press of play must not copy anything.
    const int mx = boxes[0].x + 200, my = boxes[0].y + 8;   // the title strip
    // Marker pixels are put where a press of play must not copy anything: in the title strip and 2
    // pixels left of the button.
    putpixel(screen, mx, my, makecol(1, 2, 3));
    putpixel(screen, boxes[BOX_PLAY].x - 2, boxes[BOX_PLAY].y, makecol(1, 2, 3));
    const int x = mid_x(BOX_PLAY), y = mid_y(BOX_PLAY);
    pass(x, y, 1);
    EXPECT_TRUE(shows_skin(clean_shot()->b, boxes[BOX_PLAY].x, boxes[BOX_PLAY].y, SKIN_PLAY_DOWN));
    // While held, only the screen shows the pressed picture. The canvas keeps the normal one.
    EXPECT_TRUE(shows_skin(player_canvas, 80, 143, SKIN_PLAY)) << "pressed looks stay off the canvas";
    release(x, y);
    EXPECT_TRUE(shows_skin(clean_shot()->b, boxes[BOX_PLAY].x, boxes[BOX_PLAY].y, SKIN_PLAY));
    // Both markers survive the press and the release, so only the button's own rectangle was
    // copied to the screen.
    EXPECT_EQ(getpixel(screen, boxes[BOX_PLAY].x - 2, boxes[BOX_PLAY].y), makecol(1, 2, 3));
    EXPECT_EQ(getpixel(screen, mx, my), makecol(1, 2, 3));
    EXPECT_TRUE(player_state.playing);
}

TEST_F(PlayerTest, TheAddButtonOpensTheBrowserOverTheWindowAndGetsInputBack)
{
    open_player();
    click_box(BOX_ADD);
    EXPECT_EQ(browser_open, 1) << "the browser opened in the same pass";
    EXPECT_EQ(browser_mode, BROWSER_MUSIC);
    EXPECT_EQ(player_window_open, 0) << "the browser has the input";
    // The browser's add command points at the player's own handler, which the next line calls
    // directly.
    ASSERT_EQ(browser_add_song, &add_song_from_browser);
    // The browser's command hands songs over, then Esc closes it.
    EXPECT_TRUE(browser_add_song(songs_dir().c_str(), "song2.mp3"));
    simulate_keypress(K_ESC);
    // One pass after Esc closes the browser and gives the input back to the window.
    passes(1);
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(player_window_open, 1);
    EXPECT_EQ(window_open, 1);
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_TRUE(screen_shows_window());
    // The first row starts at y 170. The name is drawn at (29, 172) in the list font.
    EXPECT_TRUE(ui::shows_text(screen, boxes[0].x + 29, boxes[0].y + 172, "song2.mp3", col_black,
                               list_font()))
        << "the new song is listed at once";
    click_box(BOX_PLAY);
    EXPECT_TRUE(player_state.playing) << "the window takes presses again";
}

TEST_F(PlayerTest, TheEightBitModeTakesTheSecondSkin)
{
    const std::string first_dir = dir;
    ui::Layout l;
    l.depth = 8;
    l.fullscreen = 0;
    l.mplayer = 1;
    // The setup is prepared again at 8 bits. The first scratch folder is removed, and dir points
    // at start_dir.
    ui::prepare(l);
    std::error_code ec;
    std::filesystem::remove_all(first_dir, ec);
    dir = start_dir;
    write_config("");
    open_player();
    ASSERT_EQ(player_window_open, 1);
    ASSERT_NE(player_skin, nullptr);
    EXPECT_EQ(bitmap_color_depth(player_skin), 8);
    EXPECT_TRUE(shows_skin(clean_shot()->b, boxes[BOX_PLAY].x, boxes[BOX_PLAY].y, SKIN_PLAY));
    add({"song1.mp3"});
    click_box(BOX_PLAY);
    // The playing row's colour still comes through at 8 bits.
    EXPECT_EQ(getpixel(screen, boxes[0].x + 300, boxes[0].y + 178), makecol(255, 125, 0));
}

TEST_F(PlayerTest, WithoutItsFolderOrSkinThePlayerIsNotOffered)
{
    EXPECT_TRUE(player_files_present());
    // Losing the skin datafile alone is enough to hide the player.
    std::filesystem::remove(dir + "/mplayer/mpdata.dat");
    EXPECT_FALSE(player_files_present());
    std::filesystem::remove_all(dir + "/mplayer");
    EXPECT_FALSE(player_files_present());
}

TEST_F(PlayerTest, ADamagedSkinKeepsTheWindowShut)
{
    // A real datafile whose one picture is far smaller than the layout.
    const std::string small = dir + "/small";
    std::filesystem::create_directories(small);
    // A 100 x 100 picture packed by the dat tool, so the file itself is valid but the picture is
    // far smaller than the 400 x 500 layout.
    Bitmap pic(100, 100);
    clear_to_color(pic, makecol(255, 0, 0));
    save_bitmap((small + "/000_skin.bmp").c_str(), pic, nullptr);
    ASSERT_EQ(std::system(("cd '" + small + "' && dat small.dat -t BMP -bpp 32 -a 000_skin.bmp "
                           ">/dev/null 2>&1").c_str()), 0);
    std::ifstream in(small + "/small.dat", std::ios::binary);
    // Reads the whole packed file into a string of bytes for the third case.
    const std::string small_dat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case { std::string bytes; const char *why; };
    const Case cases[] = {
        {"not a datafile at all", "unreadable"},
        {"", "empty"},
        {small_dat, "a skin smaller than the layout"},
    };
    for (const Case &c : cases) {
        player_release_window();
        reset_player_state();
        // Overwrites the skin datafile with each case's bytes. The empty case leaves a zero-length
        // file.
        std::ofstream(dir + "/mplayer/mpdata.dat", std::ios::binary | std::ios::trunc) << c.bytes;
        auto before = clean_shot();
        open_player();
        EXPECT_EQ(player_window_open, 0) << c.why;
        EXPECT_EQ(window_open, 0) << c.why;
        // A failed load also leaves no open request behind, and the screen stays as it was.
        EXPECT_EQ(player_open_request, 0) << c.why;
        EXPECT_TRUE(ui::same_screen(*before, *clean_shot())) << c.why;
    }
}
