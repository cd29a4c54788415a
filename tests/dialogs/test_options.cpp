// SPDX-License-Identifier: MIT
// The Options dialog: its drawing, the rows' presses and releases with their looks and their
// "released outside" paths, the speed field's digit and Backspace rules, the moments each value
// reaches config.txt, the 8-bit background row, and the Extra's menu rebuilt on closing.
#include "../gui/interface_fixture.h"
#include "support/config_text.h"

#include "dialogs/options.h"
#include "gui/frame.h"
#include "video/keys.h"

#include <fstream>
#include <sstream>

using namespace ui;

namespace {

constexpr int WX = 286, WY = 223, WW = 228, WH = 155;   // 228 x 155 centred on 800 x 600

// Window-coordinate places of the rows' boxes and hot areas.
struct Place {
    int box_x, box_y;     // 12 x 12 box
    int hot_x, hot_y, hot_w, hot_h;
};
constexpr Place MS = {15, 38, 8, 32, 205, 24};
constexpr Place ALRAND = {15, 64, 8, 58, 120, 24};
constexpr Place ANIMATION = {15, 96, 8, 94, 205, 18};
constexpr Place BACKGROUND = {15, 116, 8, 112, 205, 18};

// What config.txt on disk says for a key: "" when the key is not there.
std::string on_disk(const char *section, const char *key)
{
    std::ifstream in("config.txt");
    std::stringstream text;
    text << in.rdbuf();
    return config_value_in(text.str(), section, key);
}

void prepare_options(const Layout &l = Layout())
{
    prepare(l);
    set_config_file("config.txt");   // the empty start folder: nothing written yet
}

void open_options_by_request()
{
    raise_menu_request(MENU_GAME, REQ_OPTIONS);
    move_to(600, 550);
}

// For example, MS's box is at 286 + 15 = 301, 223 + 38 = 261 on the screen, and the middle of its
// hot area is at 286 + 8 + 102 = 396, 223 + 32 + 12 = 267.
int box_screen_x(const Place &p) { return WX + p.box_x; }
int box_screen_y(const Place &p) { return WY + p.box_y; }
int hot_mid_x(const Place &p) { return WX + p.hot_x + p.hot_w / 2; }
int hot_mid_y(const Place &p) { return WY + p.hot_y + p.hot_h / 2; }

// The 13 x 13 pixels of a box on bmp at (x, y) look like frame style `base` drawn there alone.
bool box_shows(BITMAP *bmp, int x, int y, int base)
{
    // draw_frame takes inclusive corners, so 0..12 fills all 13 x 13 pixels of the reference
    // bitmap.
    Bitmap want(13, 13);
    draw_frame(want.b, 0, 0, 12, 12, base, FRAME_COPY);
    return same_area(bmp, x, y, want.b, 0, 0, 13, 13);
}

bool screen_box(const Place &p, int base)
{
    return box_shows(screen, box_screen_x(p), box_screen_y(p), base);
}

bool image_box(const Place &p, int base)
{
    // The window image starts at the window's corner, so the box's window coordinates are used as
    // they stand.
    return box_shows(dialog_image, p.box_x, p.box_y, base);
}

TEST(Options, DrawnInItsStatedOrder)
{
    // Every check runs twice, at 32 bits and at 8, because the background row differs at 8 bits.
    for (int depth : {32, 8}) {
        Layout l;
        l.depth = depth;
        prepare_options(l);
        animation = 1;
        // A speed of 20 has two digits, so the caret stands at 152 + 3 + 8 * 2 = 171, as
        // field_shows draws it, over rows 75 + 3 to 75 + 15, that is 78..90.
        animation_speed = 20;
        open_options_by_request();
        ASSERT_EQ(dialog_kind, DIALOG_OPTIONS) << depth;
        BITMAP *im = dialog_image;
        const Region &w = regions[dialog_window];
        EXPECT_EQ(w.x, WX);
        EXPECT_EQ(w.y, WY);
        EXPECT_EQ(w.w, WW);
        EXPECT_EQ(w.h, WH);
        struct Probe {
            int x, y, colour;
            const char *what;
        };
        // The step-line probes come in pairs: each shadow pixel has a white pixel one step right
        // or below it.
        const Probe probes[] = {
            {5, 85, col_shadow, "step line, lower run"},   {6, 86, col_white, "its white twin"},
            {130, 70, col_shadow, "step line, riser"},    {131, 70, col_white, "its white twin"},
            {221, 55, col_shadow, "step line, upper run"}, {222, 56, col_white, "its white twin"},
            {171, 78, ZERO, "caret top, after two digits"}, {171, 90, ZERO, "caret bottom"},
            {171, 91, col_white, "below the caret"},        {172, 84, col_white, "right of it"},
            {152, 75, ZERO, "speed field, sunken edge"},
        };
        for (const Probe &p : probes)
            EXPECT_EQ(getpixel(im, p.x, p.y), p.colour) << depth << ": " << p.what;
        EXPECT_TRUE(shows_text(im, 135, 57, "speed(1-200):", col_white)) << depth;
        EXPECT_TRUE(shows_text(im, 155, 77, "20", ZERO)) << depth;
        EXPECT_TRUE(shows_text(im, 7, 3, "Options", col_white)) << depth;
        EXPECT_TRUE(shows_text(im, 37, 36, "MS Freecell Deals", ZERO)) << depth;
        EXPECT_TRUE(shows_text(im, 37, 62, "Alrand Deals", ZERO)) << depth;
        EXPECT_TRUE(shows_text(im, 37, 94, "Animation(card movement)", ZERO)) << depth;
        EXPECT_TRUE(shows_text(im, 13, 136, "*", ZERO)) << depth;
        EXPECT_TRUE(shows_text(im, 27, 133, "start new game to see effect", ZERO)) << depth;
        EXPECT_TRUE(image_box(ANIMATION, FRAME_CHECK_ON)) << depth;
        EXPECT_TRUE(image_box(MS, FRAME_RADIO_ON)) << depth;
        EXPECT_TRUE(image_box(ALRAND, FRAME_RADIO_OFF)) << depth;
        // The label reads "No background", so a background value of 0 shows as a ticked box.
        EXPECT_TRUE(image_box(BACKGROUND, FRAME_CHECK_ON)) << depth << ": background 0 is ticked";
        if (depth == 8) {
            // Engraved and without a hot area: the row is shown but takes nothing.
            // The white copy lies over the shadow one, which shows only where it sticks out.
            EXPECT_TRUE(shows_text(im, 38, 115, "No background*", col_white));
            EXPECT_GT(count_colour(im, 37, 114, 100, 16, col_shadow), 20);
            EXPECT_EQ(count_colour(im, 37, 114, 100, 16, ZERO), 0) << "not black";
            // The regions from dialog_window on are the window, its close box and the hot areas of
            // MS, Alrand, Animation and the speed field. The background row adds a seventh at 32
            // bits.
            EXPECT_EQ(region_count, dialog_window + 6);
        } else {
            EXPECT_TRUE(shows_text(im, 37, 114, "No background*", ZERO));
            EXPECT_EQ(region_count, dialog_window + 7);
        }
        // Listed in region order. The speed field has no box, so only its hot fields are filled
        // in: 45 x 18 at 152, 75.
        const Place rows[] = {MS, ALRAND, ANIMATION, {0, 0, 152, 75, 45, 18}, BACKGROUND};
        // The count of hot areas is 4 at 8 bits and 5 at 32. Background comes last in the list, so
        // at 8 bits the loop stops before it.
        for (int i = 0; i < region_count - dialog_window - 2; i++) {
            const Region &r = regions[dialog_window + 2 + i];
            EXPECT_EQ(r.kind, REGION_WINDOW) << depth << " +" << 2 + i;
            EXPECT_EQ(r.id, HOT_AREA_ID) << depth << " +" << 2 + i;
            EXPECT_EQ(r.x, WX + rows[i].hot_x) << depth << " +" << 2 + i;
            EXPECT_EQ(r.y, WY + rows[i].hot_y) << depth << " +" << 2 + i;
            EXPECT_EQ(r.w, rows[i].hot_w) << depth << " +" << 2 + i;
            EXPECT_EQ(r.h, rows[i].hot_h) << depth << " +" << 2 + i;
            EXPECT_GT(hover_position(dialog_window + 2 + i), 0) << "listed";
        }
        EXPECT_TRUE(same_area(screen, WX, WY, im, 0, 0, WW, WH)) << depth << ": on the screen";
        finish();
    }
}

TEST(Options, RowsPressedAndReleased)
{
    struct Case {
        const Place *row;
        bool release_inside;
        int animation_before;
        // A held look of -1 means the press changes nothing. The box must already show its after
        // look while the button is down.
        int held_look;            // on the screen while the button is down; -1 no press taken
        int screen_after;         // the row's box on the screen after the release
        int image_after;          // and in the window image (for a later drag)
        int ms_after, alrand_after, animation_after, background_after;
        const char *ms_file, *alrand_file, *animation_file;   // config.txt after the release
        const char *why;
    };
    const Case cases[] = {
        {&ALRAND, false, 1, FRAME_RADIO_HELD, FRAME_RADIO_OFF, FRAME_RADIO_OFF, 1, 0, 1, 0, "", "",
         "", "Alrand pressed and released outside: MS stays, nothing written"},
        {&ALRAND, true, 1, FRAME_RADIO_HELD, FRAME_RADIO_ON, FRAME_RADIO_ON, 0, 1, 1, 0, "0", "1",
         "", "Alrand chosen: both keys written at once"},
        {&MS, true, 1, -1, FRAME_RADIO_ON, FRAME_RADIO_ON, 1, 0, 1, 0, "", "", "",
         "the chosen generator's row takes no press"},
        {&ANIMATION, true, 1, FRAME_CHECK_ON_HELD, FRAME_CHECK_OFF, FRAME_CHECK_OFF, 1, 0, 0, 0, "",
         "", "0", "animation switched off and written at once"},
        {&ANIMATION, true, 0, FRAME_CHECK_OFF_HELD, FRAME_CHECK_ON, FRAME_CHECK_ON, 1, 0, 1, 0, "",
         "", "1", "animation switched on"},
        {&ANIMATION, false, 1, FRAME_CHECK_ON_HELD, FRAME_CHECK_ON, FRAME_CHECK_ON, 1, 0, 1, 0, "",
         "", "", "animation released outside: as it was, nothing written"},
        {&BACKGROUND, true, 1, FRAME_CHECK_ON_HELD, FRAME_CHECK_OFF, FRAME_CHECK_OFF, 1, 0, 1, 1,
         "", "", "", "background switched on: not written before closing"},
        {&BACKGROUND, false, 1, FRAME_CHECK_ON_HELD, FRAME_CHECK_ON, FRAME_CHECK_ON, 1, 0, 1, 0, "",
         "", "", "background released outside"},
    };
    for (const Case &c : cases) {
        prepare_options();
        animation = c.animation_before;
        open_options_by_request();
        ASSERT_EQ(dialog_kind, DIALOG_OPTIONS) << c.why;
        const Place &p = *c.row;
        // This press is the only one. The next pass keeps the button down, and release_at lifts
        // it.
        pass(hot_mid_x(p), hot_mid_y(p), 1);
        if (c.held_look >= 0)
            EXPECT_TRUE(screen_box(p, c.held_look)) << c.why << ": held look";
        else
            EXPECT_TRUE(screen_box(p, c.screen_after)) << c.why << ": no held look";
        EXPECT_TRUE(screen_shows_back_buffer()) << c.why;
        // WX + 215 = 501. The widest hot areas end at window x 8 + 205 = 213, so the release falls
        // outside every row at that height.
        const int out_x = c.release_inside ? hot_mid_x(p) : WX + 215;   // right of every row
        pass(out_x, hot_mid_y(p), 1);
        release_at(out_x, hot_mid_y(p));
        EXPECT_TRUE(screen_box(p, c.screen_after)) << c.why << ": look after";
        EXPECT_TRUE(image_box(p, c.image_after)) << c.why << ": image after";
        if (c.row == &ALRAND || c.row == &MS) {
            const Place &other = c.row == &ALRAND ? MS : ALRAND;
            // The other radio is on exactly when MS is the other and ms_after is 1, or Alrand is
            // the other and ms_after is 0. For example, when Alrand is released outside, ms_after
            // 1 equals true, so MS stays on.
            const int other_look = c.ms_after == (c.row == &ALRAND) ? FRAME_RADIO_ON
                                                                    : FRAME_RADIO_OFF;
            EXPECT_TRUE(screen_box(other, other_look)) << c.why << ": the other radio button";
            EXPECT_TRUE(image_box(other, other_look)) << c.why;
        }
        EXPECT_EQ(ms_deal, c.ms_after) << c.why;
        EXPECT_EQ(alrand_deal, c.alrand_after) << c.why;
        EXPECT_EQ(animation, c.animation_after) << c.why;
        EXPECT_EQ(background, c.background_after) << c.why;
        // The radios and the animation row are written at release, while the background and the
        // speed must still be missing from the file.
        EXPECT_EQ(on_disk("settings", "ms_deal"), c.ms_file) << c.why;
        EXPECT_EQ(on_disk("settings", "alrand_deal"), c.alrand_file) << c.why;
        EXPECT_EQ(on_disk("settings", "animation"), c.animation_file) << c.why;
        EXPECT_EQ(on_disk("tresselin", "background"), "") << c.why;
        EXPECT_EQ(on_disk("settings", "animation_speed"), "") << c.why << ": only on closing";
        EXPECT_EQ(dialog_kind, DIALOG_OPTIONS) << c.why << ": still open";
        // Whichever way the button came up, no region of the dialog may stay pressed.
        for (int r = dialog_window; r < region_count; r++)
            EXPECT_EQ(regions[r].pressed, 0) << c.why;
        finish();
    }
}

TEST_F(Interface, AnimationClickedTwiceWritesTwiceAndEndsAsItBegan)
{
    set_config_file("config.txt");
    animation = 1;
    open_options_by_request();
    // Each click toggles the animation and writes it, so two clicks leave the variable and the
    // look as they began, with "1" on disk.
    click(hot_mid_x(ANIMATION), hot_mid_y(ANIMATION));
    EXPECT_EQ(on_disk("settings", "animation"), "0") << "the first click is on disk at once";
    click(hot_mid_x(ANIMATION), hot_mid_y(ANIMATION));
    EXPECT_EQ(on_disk("settings", "animation"), "1") << "and so is the second";
    EXPECT_EQ(animation, 1);
    EXPECT_TRUE(screen_box(ANIMATION, FRAME_CHECK_ON));
    EXPECT_TRUE(image_box(ANIMATION, FRAME_CHECK_ON));
}

// The field as the window image shows it: the number printed at (155, 77) on white and the
// caret after `digits` digits.
::testing::AssertionResult field_shows(const char *number, int digits)
{
    Bitmap want(46, 19);
    // The field is drawn as the unticked check frame, 46 x 19 pixels, placed at window 152, 75.
    draw_frame(want.b, 0, 0, 45, 18, FRAME_CHECK_OFF, FRAME_COPY);
    if (number[0])
        textout_ex(want.b, dialog_font(), number, 3, 2, ZERO, -1);
    // The caret sits 8 pixels per digit after x 3 and runs over rows 3..15. For two digits it is
    // at 19, which is window x 171.
    vline(want.b, 3 + 8 * digits, 3, 15, ZERO);
    // The inside of the field only: its edge is the frame's.
    if (!same_area(dialog_image, 154, 77, want.b, 2, 2, 42, 15))
        return ::testing::AssertionFailure() << "the field does not show \"" << number << "\"";
    if (!same_area(screen, WX + 152, WY + 75, dialog_image, 152, 75, 46, 19))
        return ::testing::AssertionFailure() << "the screen does not show the field";
    return ::testing::AssertionSuccess();
}

TEST_F(Interface, SpeedFieldDigitsAndBackspace)
{
    set_config_file("config.txt");
    // From 20, the steps below trace the field: '5' would make 205 and is refused. Two Backspaces
    // empty it. A 0 into the empty field is refused. Then 2, 20, 200 are accepted, and a fourth
    // digit would make 2000.
    animation_speed = 20;
    open_options_by_request();
    ASSERT_TRUE(field_shows("20", 2));
    struct Step {
        int key;
        int speed;
        const char *shown;
        int digits;
        const char *why;
    };
    const Step steps[] = {
        {'5', 20, "20", 2, "205 would pass 200"},
        {K_BACKSPACE, 2, "2", 1, "one digit off"},
        {K_BACKSPACE, 0, "", 0, "emptied"},
        {K_BACKSPACE, 0, "", 0, "nothing left to take"},
        {'0', 0, "", 0, "a leading 0 is refused"},
        {'2', 2, "2", 1, ""},
        {'0', 20, "20", 2, ""},
        {'0', 200, "200", 3, "200 is the largest"},
        {'0', 200, "200", 3, "2000 is refused"},
        {'x', 200, "200", 3, "not a digit"},
    };
    for (const Step &s : steps) {
        // Characters below 256 are sent with 0x01 in the high byte as a key code. Named keys at or
        // above 256 pass unchanged.
        ui::key(s.key < 256 ? (0x0100 | s.key) : s.key);
        EXPECT_EQ(animation_speed, s.speed) << s.why;
        EXPECT_EQ(field_digits, s.digits) << s.why;
        EXPECT_TRUE(field_shows(s.shown, s.digits)) << s.why;
        // Every step leaves the speed out of config.txt. Only Esc, after the loop, writes it.
        EXPECT_EQ(on_disk("settings", "animation_speed"), "") << "written only on closing";
    }
    ui::key(K_ESC);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(on_disk("settings", "animation_speed"), "200");
}

// Alt+X ends the run at once, Options open or not: the speed typed into the field is kept as
// closing the window would keep it.
TEST_F(Interface, AltXWithOptionsOpenKeepsTheTypedSpeed)
{
    set_config_file("config.txt");
    animation_speed = 20;
    open_options_by_request();
    // 20, then two Backspaces empty the field, then 4 and 5 give 45, which is not yet on disk.
    for (int k : {K_BACKSPACE, K_BACKSPACE, 0x0100 | '4', 0x0100 | '5'})
        ui::key(k);
    ASSERT_EQ(animation_speed, 45);
    ASSERT_EQ(on_disk("settings", "animation_speed"), "");
    ::key[KEY_ALT] = ::key[KEY_X] = 1;
    EXPECT_FALSE(main_loop_pass()) << "the run ends";
    ::key[KEY_ALT] = ::key[KEY_X] = 0;
    EXPECT_EQ(on_disk("settings", "animation_speed"), "45");
}

TEST(Options, EmptiedSpeedStoresSixtyHoweverItCloses)
{
    for (int way : {0, 1}) {   // Esc, the close box
        prepare_options();
        // 35 has two digits, so two Backspaces leave the field empty and the speed at 0. Both ways
        // of closing must then store 60.
        animation_speed = 35;
        open_options_by_request();
        ui::key(K_BACKSPACE);
        ui::key(K_BACKSPACE);
        ASSERT_EQ(animation_speed, 0);
        if (way == 0) {
            ui::key(K_ESC);
        } else {
            // The close box is the region right after the window.
            const int close = dialog_window + 1;
            click(mid_x(close), mid_y(close));
        }
        EXPECT_EQ(dialog_window, -1) << way;
        EXPECT_EQ(animation_speed, 60) << way;
        EXPECT_EQ(on_disk("settings", "animation_speed"), "60") << way;
        finish();
    }
}

TEST(Options, EightBitBackgroundRowTakesNoPressAndIsNeverWritten)
{
    Layout l;
    l.depth = 8;
    prepare_options(l);
    background = 0;
    open_options_by_request();
    // A snapshot before the click. At 8 bits the row has no hot area, so the click must leave
    // every pixel as it was.
    const auto before = clean_screen();
    click(hot_mid_x(BACKGROUND), hot_mid_y(BACKGROUND));
    EXPECT_EQ(background, 0);
    EXPECT_TRUE(same_screen(*before, *clean_screen())) << "no pressed look, no change";
    ui::key(K_ESC);
    EXPECT_EQ(on_disk("tresselin", "background"), "");
    // The background is left out of the file, but closing still writes the speed.
    EXPECT_EQ(on_disk("settings", "animation_speed"), "20") << "the speed is still written";
    finish();
}

TEST_F(Interface, BackgroundChoiceRebuildsTheExtrasMenuOnClosing)
{
    // The player is not available: the picture is the Extra's menu's only item.
    set_config_file("config.txt");
    // With the background on and the player off, setup_menu_model builds an Extras menu with one
    // item.
    background = 1;
    mplayer = 0;
    setup_menu_model();
    ASSERT_EQ(extras_menu, 1);

    open_options_by_request();
    // The click only changes the variable. The file and the menu wait for the window to close.
    click(hot_mid_x(BACKGROUND), hot_mid_y(BACKGROUND));
    EXPECT_EQ(background, 0);
    EXPECT_EQ(extras_menu, 1) << "nothing changes before the window closes";
    ui::key(K_ESC);
    EXPECT_EQ(on_disk("tresselin", "background"), "0");
    EXPECT_EQ(extras_menu, 0) << "no item left: the menu goes";
    EXPECT_EQ(extras_count, 0);

    open_options_by_request();
    // The same row clicked again, with the close box as the way out. It writes "1" and brings the
    // menu back, with "Change Background" as item 1.
    click(hot_mid_x(BACKGROUND), hot_mid_y(BACKGROUND));
    const int close = dialog_window + 1;
    click(mid_x(close), mid_y(close));
    EXPECT_EQ(on_disk("tresselin", "background"), "1");
    EXPECT_EQ(extras_menu, 1);
    EXPECT_EQ(extras_count, 1);
    EXPECT_STREQ(menu_texts[MENU_EXTRAS][1], "Change Background");

    // Switched and switched back in one opening: nothing to write, nothing to rebuild.
    remove("config.txt");
    set_config_file("config.txt");
    open_options_by_request();
    // Two clicks end where the opening began, so closing finds no change to write and leaves the
    // menu as it is.
    click(hot_mid_x(BACKGROUND), hot_mid_y(BACKGROUND));
    click(hot_mid_x(BACKGROUND), hot_mid_y(BACKGROUND));
    ui::key(K_ESC);
    EXPECT_EQ(on_disk("tresselin", "background"), "");
    EXPECT_EQ(extras_menu, 1);
}

TEST_F(Interface, NewGeneratorDealsFromTheNextGameOn)
{
    set_config_file("config.txt");
    start_game(START_NUMBERED, 1);
    int before[9][21];
    // A copy of the dealt table. Choosing a new generator and closing must leave it unchanged.
    memcpy(before, board, sizeof before);
    open_options_by_request();
    click(hot_mid_x(ALRAND), hot_mid_y(ALRAND));
    ui::key(K_ESC);
    EXPECT_EQ(memcmp(before, board, sizeof before), 0) << "the game on the table stays";
    EXPECT_EQ(cards_left, 52);
    // Restart deals the game on the table again: game 1 as MS dealt it.
    cards_left = 0;
    raise_menu_request(MENU_GAME, REQ_RESTART);
    move_to(600, 551);
    EXPECT_EQ(memcmp(before, board, sizeof before), 0) << "Restart keeps the deal's generator";
    // The next game is Alrand's: game 1 then has the first row 3D 6S JS AD 8H 5H QD 7S.
    cards_left = 0;
    start_game(START_NUMBERED, 1);
    const char *names[] = {"3D", "6S", "JS", "AD", "8H", "5H", "QD", "7S"};
    for (int c = 1; c <= 8; c++) {
        const char *n = names[c - 1];
        // The card code is rank index times 4 plus suit index, with ranks A..K and suits C D H S.
        // For example, 3D gives 2 * 4 + 1 = 9, and 6S gives 5 * 4 + 3 = 23.
        const int code = (int)(strchr("A23456789TJQK", n[0]) - "A23456789TJQK") * 4 +
                         (int)(strchr("CDHS", n[1]) - "CDHS");
        // Column 0 of board rows 1..8 holds each cascade's first card.
        EXPECT_EQ(board[c][0], code) << "cascade " << c;
    }
}

TEST_F(Interface, RowsMoveWithTheDraggedWindow)
{
    set_config_file("config.txt");
    animation = 1;
    open_options_by_request();
    // Hold the title bar and move the window 40 left and 30 up.
    move_to(WX + 60, WY + 10);
    pass(WX + 60, WY + 10, 1);
    pass(WX + 20, WY - 20, 1);
    release_at(WX + 20, WY - 20);
    ASSERT_EQ(regions[dialog_window].x, WX - 40);
    // The row's hot area must have moved with the window, so clicking its old middle shifted by
    // the drag still toggles the animation.
    click(hot_mid_x(ANIMATION) - 40, hot_mid_y(ANIMATION) - 30);
    EXPECT_EQ(animation, 0);
    EXPECT_TRUE(box_shows(screen, box_screen_x(ANIMATION) - 40, box_screen_y(ANIMATION) - 30,
                          FRAME_CHECK_OFF));
}

} // namespace
