// SPDX-License-Identifier: MIT
// The status bar clock: the twelve-hour forms, redrawing on a new minute only, the date tip
// and what it leaves behind, the pointer resting on the clock, and open windows.
#include "app/main_loop.h"
#include "video/config.h"
#include "video/pointer.h"
#include "table/screen.h"
#include "video/system.h"
#include "dialogs/dialog.h"
#include "gui/menu_model.h"
#include "support/headless.h"

#include <memory>
#include <string>

namespace {

// Tests the status bar clock by giving it a fixed time and calling update_clock, main_loop_pass
// and compose_screen directly. SetUp swaps the clock's time source for fixed_time, turns on
// fullscreen, puts the mouse and pointer away from the clock and composes the table. Each test
// then moves fixed_time or the mouse and compares back_buffer and screen against bitmaps drawn by
// hand. tip_state is read as 0 while the date tip shows, 1 while a shown tip is held by an open
// window, and 2 once it is gone.
constexpr int W = 800, H = 600;
// The tip spans x 647..796 and y 552..569, just above the time area, which spans x 730..784 and y
// 577..591.
constexpr int TIP_X = W - 153, TIP_Y = H - 48, TIP_W = 150, TIP_H = 18;
constexpr int TIME_X = W - 70, TIME_Y = H - 23, TIME_W = 55, TIME_H = 15;

// What clock_now returns once SetUp installs fixed_now; each test moves the time by assigning
// this.
time_t fixed_time = 0;
time_t fixed_now() { return fixed_time; }

// Local time, as the clock reads it.
time_t at(int hour, int minute, int second = 37)
{
    // Zeroed so that tm fields the code does not set hold no stray values for mktime.
    struct tm t = {};
    t.tm_year = 2005 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 12;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out daylight saving itself, so the result reads back as the given local
    // hour. The default second of 37 is what the tip test expects to see.
    t.tm_isdst = -1;
    return mktime(&t);
}

void mouse_at(int x, int y)
{
    // Moves only the mouse position the clock reads; the drawn pointer stays where it was.
    mouse_pos_x = x;
    mouse_pos_y = y;
}

class Clock : public Headless32 {
protected:
    // The production time source, kept so TearDown can put it back for later tests.
    time_t (*real_now)() = nullptr;
    void SetUp() override
    {
        Headless32::SetUp();
        real_now = clock_now;
        fullscreen = 1;
        status_bar = 0;
        background = 0;
        mplayer = 0;
        window_open = 0;
        setup_menu_model();
        clock_now = fixed_now;
        fixed_time = at(13, 7);
        // No real minute is 200, so the next update_clock always sees a new minute and draws.
        last_minute = 200;
        // The pointer and mouse rest at (300,300), far from both the tip and the time area.
        pointer_x = pointer_prev_x = 300;
        pointer_y = pointer_prev_y = 300;
        mouse_at(300, 300);
        compose_screen(0);
    }
    void TearDown() override
    {
        clock_now = real_now;
        window_open = 0;
        Headless32::TearDown();
    }
    // What the time area shows for a text, drawn the way the status bar shows it.
    static std::unique_ptr<Bitmap> time_image(const char *text)
    {
        // A bitmap the size of the time area, filled with the bar colour. The text is drawn at its
        // corner in colour 0, and a background of -1 leaves the fill showing between the letters.
        auto b = std::make_unique<Bitmap>(TIME_W, TIME_H);
        clear_to_color(*b, col_face);
        textout_ex(*b, dialog_font(), text, 0, 0, 0, -1);
        return b;
    }
};

TEST_F(Clock, TwelveHourForms)
{
    struct Case {
        int hour, minute;
        int shown_hour;
        const char *ampm, *text;
    };
    // Hour 0 shows as 12 AM, hour 12 as 12 PM, and 13 to 23 lose twelve hours.
    const Case cases[] = {
        {0, 5, 12, "AM", "12:05 AM"}, {12, 0, 12, "PM", "12:00 PM"}, {13, 7, 1, "PM", "1:07 PM"},
        {9, 30, 9, "AM", "9:30 AM"},  {23, 59, 11, "PM", "11:59 PM"}, {11, 0, 11, "AM", "11:00 AM"},
    };
    for (const Case &c : cases) {
        fixed_time = at(c.hour, c.minute);
        // Reset for each case so every case draws, even when a case has the same minute as the one
        // before it (12:00 and 11:00).
        last_minute = 200;
        update_clock();
        EXPECT_EQ(clock_hour, c.shown_hour) << c.text;
        EXPECT_EQ(clock_minute, c.minute) << c.text;
        EXPECT_STREQ(clock_ampm, c.ampm) << c.text;
        EXPECT_EQ(last_minute, c.minute) << c.text;
        const auto want = time_image(c.text);
        // The time must be both drawn in back_buffer and copied out to the screen.
        EXPECT_TRUE(same_area(*want, 0, 0, back_buffer, TIME_X, TIME_Y, TIME_W, TIME_H)) << c.text;
        EXPECT_TRUE(same_area(*want, 0, 0, screen, TIME_X, TIME_Y, TIME_W, TIME_H)) << c.text;
    }
}

// The loop keeps the clock only while there is a status bar to hold it.
TEST_F(Clock, DrawnByThePassOnlyWithTheBars)
{
    struct Case {
        int fullscreen, status_bar;
        bool drawn;
    };
    // Only when both flags are 0 does the pass leave the clock alone.
    for (const Case &c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}}) {
        fullscreen = c.fullscreen;
        status_bar = c.status_bar;
        setup_menu_model();
        compose_screen(0);
        last_minute = 200;
        Bitmap before(W, H);
        blit(back_buffer, before, 0, 0, 0, 0, W, H);
        set_mouse(300, 300);
        main_loop_pass();
        // 7 is the minute of the fixture's 13:07.
        EXPECT_EQ(last_minute, c.drawn ? 7 : 200) << c.fullscreen << c.status_bar;
        const auto want = time_image("1:07 PM");
        EXPECT_EQ(same_area(*want, 0, 0, screen, TIME_X, TIME_Y, TIME_W, TIME_H), c.drawn)
            << c.fullscreen << c.status_bar;
        if (!c.drawn) {
            EXPECT_TRUE(same_area(before, 0, 0, back_buffer, 0, 0, W, H))
                << "without the bars a pass leaves the table as it was";
        }
    }
}

TEST_F(Clock, RedrawnOnlyWhenTheMinuteChanges)
{
    update_clock();   // the first call always draws
    EXPECT_EQ(last_minute, 7);
    const int marker = makecol(255, 0, 0);
    // A pixel the time text does not cover, so it turns back to col_face only when the area is
    // redrawn.
    putpixel(back_buffer, TIME_X + 50, TIME_Y + 2, marker);

    // 13:07:59 is still minute 7.
    fixed_time = at(13, 7, 59);
    update_clock();
    EXPECT_EQ(getpixel(back_buffer, TIME_X + 50, TIME_Y + 2), marker) << "same minute: untouched";

    fixed_time = at(13, 8, 0);
    update_clock();
    EXPECT_EQ(getpixel(back_buffer, TIME_X + 50, TIME_Y + 2), col_face) << "new minute: redrawn";
    EXPECT_EQ(clock_minute, 8);
}

TEST_F(Clock, TipShowsWeekdayMonthDayYearAndSeconds)
{
    update_clock();
    // (750,585) lies inside the zone where resting the mouse shows the tip.
    mouse_at(W - 50, H - 15);
    update_clock();
    EXPECT_EQ(tip_state, 0);
    Bitmap want(TIP_W, TIP_H);
    clear_to_color(want, col_white);
    rect(want, 0, 0, TIP_W - 1, TIP_H - 1, 0);
    // Black text with a leading space, on white inside a black border, ending in the seconds.
    textout_ex(want, dialog_font(), " Sat Mar 12 2005 37", 0, 0, 0, -1);
    EXPECT_TRUE(same_area(want, 0, 0, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));
    EXPECT_TRUE(same_area(want, 0, 0, screen, TIP_X, TIP_Y, TIP_W, TIP_H));

    // The seconds tick while the mouse rests there.
    fixed_time = at(13, 7, 38);
    update_clock();
    clear_to_color(want, col_white);
    rect(want, 0, 0, TIP_W - 1, TIP_H - 1, 0);
    textout_ex(want, dialog_font(), " Sat Mar 12 2005 38", 0, 0, 0, -1);
    EXPECT_TRUE(same_area(want, 0, 0, screen, TIP_X, TIP_Y, TIP_W, TIP_H));
}

TEST_F(Clock, TipZoneIsStrictlyInside)
{
    update_clock();
    struct Case {
        int x, y;
        bool shows;
    };
    // The mouse zone is x 726..779 and y 577..593 inclusive; each pair of cases sits on either
    // side of one edge.
    const Case cases[] = {{W - 75, H - 15, false}, {W - 74, H - 15, true}, {W - 21, H - 15, true},
                          {W - 20, H - 15, false}, {W - 50, H - 24, false}, {W - 50, H - 23, true},
                          {W - 50, H - 7, true},   {W - 50, H - 6, false}};
    for (const Case &c : cases) {
        mouse_at(300, 300);
        update_clock();   // any earlier tip goes
        mouse_at(c.x, c.y);
        update_clock();
        EXPECT_EQ(tip_state == 0, c.shows) << c.x << "," << c.y;
    }
}

TEST_F(Clock, LeavingRestoresExactlyWhatTheTipHid)
{
    update_clock();
    // Something that is not plain felt under the tip: a pattern the restore must give back.
    for (int y = TIP_Y; y < TIP_Y + TIP_H; y++)
        for (int x = TIP_X; x < TIP_X + TIP_W; x++)
            putpixel(back_buffer, x, y, makecol(x & 255, y & 255, (x * y) & 255));
    // The pattern is copied to the screen as well, so the snapshot matches what is shown.
    show_area(TIP_X, TIP_Y, TIP_W, TIP_H);
    Bitmap before(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);

    mouse_at(W - 50, H - 15);
    // The tip is redrawn with new seconds three times. The restore must still give back the
    // pattern, not an earlier tip.
    for (int i = 0; i < 3; i++) {
        fixed_time = at(13, 7, 40 + i);
        update_clock();
    }
    EXPECT_FALSE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));

    mouse_at(400, 300);
    update_clock();
    // Once the tip is gone, tip_save_due of 1 means the next showing saves what lies under it
    // again.
    EXPECT_EQ(tip_state, 2);
    EXPECT_EQ(tip_save_due, 1);
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, screen, TIP_X, TIP_Y, TIP_W, TIP_H));

    // A second visit saves afresh and restores again.
    mouse_at(W - 30, H - 10);
    update_clock();
    mouse_at(400, 300);
    update_clock();
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));
}

// The mouse leaves the clock straight up onto the tip: the tip goes, the pointer stays on top
// and keeps the restored table under it.
TEST_F(Clock, PointerOverTheTipWhenItGoes)
{
    update_clock();
    Bitmap before(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    // Putting back what pointer_under holds takes the pointer off the table.
    blit(pointer_under, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);   // the table without the pointer

    mouse_at(W - 50, H - 15);
    update_clock();
    // (740,555) is on the tip but above the mouse zone, so moving there takes the tip away.
    const int px = W - 60, py = H - 45;
    pointer_x = pointer_prev_x = px;
    pointer_y = pointer_prev_y = py;
    // The pointer is moved by hand, so pointer_under now holds pixels of the tip.
    blit(back_buffer, pointer_under, px, py, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, px, py, pointer_w, pointer_h);
    mouse_at(px, py);
    update_clock();
    EXPECT_EQ(tip_state, 2);

    Bitmap want(800, 600);
    blit(before, want, 0, 0, 0, 0, 800, 600);
    masked_blit(pointer_sprite, want, 0, 0, px, py, pointer_w, pointer_h);
    // Where the tip was, there must be the table with only the pointer drawn over it.
    EXPECT_TRUE(same_area(want, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));
    // Lifting the pointer must show the table, so pointer_under must have been refreshed from the
    // restored table.
    blit(pointer_under, back_buffer, 0, 0, px, py, pointer_w, pointer_h);
    EXPECT_TRUE(same_area(before, px, py, back_buffer, px, py, pointer_w, pointer_h))
        << "no trace of the tip under the pointer";
}

TEST_F(Clock, PointerRestingOnTheClockStaysDrawnAtANewMinute)
{
    update_clock();
    // Spots inside the zone, left of it, on its excluded right edge, and up on the tip area; each
    // overlaps the time area or the tip.
    const int spots[][2] = {{W - 60, H - 20}, {W - 78, H - 18}, {W - 20, H - 12}, {W - 50, H - 40}};
    int minute = 8;
    for (const auto &s : spots) {
        pointer_x = pointer_prev_x = s[0];
        pointer_y = pointer_prev_y = s[1];
        mouse_at(s[0], s[1]);
        blit(back_buffer, pointer_under, s[0], s[1], 0, 0, pointer_w, pointer_h);
        masked_blit(pointer_sprite, back_buffer, 0, 0, s[0], s[1], pointer_w, pointer_h);
        // Minutes 8 to 11, so each spot sees a new minute and a redraw.
        fixed_time = at(13, minute++);
        update_clock();

        char text[24];
        snprintf(text, sizeof text, "1:%.2d PM", minute - 1);
        Bitmap bare(800, 600);
        blit(back_buffer, bare, 0, 0, 0, 0, 800, 600);
        // bare is the table with the pointer lifted.
        blit(pointer_under, bare, 0, 0, s[0], s[1], pointer_w, pointer_h);
        const auto want = time_image(text);
        EXPECT_TRUE(same_area(*want, 0, 0, bare, TIME_X, TIME_Y, TIME_W, TIME_H))
            << "taking the pointer away leaves the new time at " << s[0] << "," << s[1];
        masked_blit(pointer_sprite, bare, 0, 0, s[0], s[1], pointer_w, pointer_h);
        EXPECT_TRUE(same_area(bare, s[0], s[1], back_buffer, s[0], s[1], pointer_w, pointer_h))
            << "the pointer is drawn over it at " << s[0] << "," << s[1];
        EXPECT_TRUE(same_area(back_buffer, TIME_X, TIME_Y, screen, TIME_X, TIME_Y, TIME_W, TIME_H));

        // Put the table back for the next spot.
        blit(pointer_under, back_buffer, 0, 0, s[0], s[1], pointer_w, pointer_h);
        // The spot inside the zone showed the tip; moving away removes it so the next spot starts
        // from the bare table.
        if (tip_state == 0) {
            mouse_at(300, 300);
            update_clock();
        }
    }
}

TEST_F(Clock, OpenWindowRestsTheTipButNotTheTime)
{
    update_clock();
    Bitmap before(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);

    // While a window is open, the clock shows no tip.
    window_open = 1;
    mouse_at(W - 50, H - 15);
    update_clock();
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, screen, TIP_X, TIP_Y, TIP_W, TIP_H))
        << "no tip while a window is open";
    fixed_time = at(13, 9);
    update_clock();
    const auto want = time_image("1:09 PM");
    EXPECT_TRUE(same_area(*want, 0, 0, screen, TIME_X, TIME_Y, TIME_W, TIME_H))
        << "the time still updates";
    mouse_at(400, 300);
    update_clock();
    // Nothing was shown, so leaving the zone simply ends in the gone state.
    EXPECT_EQ(tip_state, 2) << "nothing was shown, so nothing is left to take away";

    // A tip shown before the window opened stays until the window has gone.
    window_open = 0;
    // The snapshot is taken before the tip is shown, so it shows what the tip will cover.
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    mouse_at(W - 50, H - 15);
    update_clock();
    window_open = 1;
    mouse_at(400, 300);
    update_clock();
    EXPECT_FALSE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H))
        << "not removed while the window is open";
    // The shown tip is held, not removed, while the window stays open.
    EXPECT_EQ(tip_state, 1);
    window_open = 0;
    update_clock();
    EXPECT_EQ(tip_state, 2);
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H))
        << "removed in the first pass after";
}

TEST_F(Clock, ComposingDropsATipThatWasUp)
{
    update_clock();
    mouse_at(W - 50, H - 15);
    update_clock();
    ASSERT_EQ(tip_state, 0);
    // Composing redraws the whole screen over the tip. It leaves the tip gone and due for a fresh
    // save of the new screen.
    compose_screen(1);
    EXPECT_EQ(tip_state, 2);
    EXPECT_EQ(tip_save_due, 1);
    // The tip comes back over the new screen and leaving gives the new screen back.
    Bitmap before(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    // The mouse is still on the clock, so the tip shows again over the new screen.
    update_clock();
    mouse_at(400, 300);
    update_clock();
    EXPECT_TRUE(same_area(before, TIP_X, TIP_Y, back_buffer, TIP_X, TIP_Y, TIP_W, TIP_H));
}

} // namespace
