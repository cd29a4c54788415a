// SPDX-License-Identifier: MIT
// The loop over a simulated stretch of time, with a fake clock and a fake input source: it
// wakes for the clock's minute, the date tip's seconds, the music feed and for input, and not
// otherwise.
#include "support/headless.h"

#include "app/main_loop.h"
#include "app/next_pass.h"
#include "gui/modal.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/event_wait.h"
#include "video/pointer.h"

#include <allegro.h>

#include <climits>
#include <ctime>
#include <vector>

namespace {

// 20.5 s past a minute: the next minute turns 39.5 s in, the seconds half a second in.
constexpr long long WALL_START_MS = 1700000000000LL - 1700000000000LL % 60000 + 20500;

struct Input {
    long long at_ms;
    void (*apply)();
};

long long now_ms = 0;              // fake steady clock, from the start of the run
long long end_ms = 0;
std::vector<Input> script;
size_t next_input = 0;
int timed_wakes = 0, input_wakes = 0, feeds = 0;

long long fake_now()
{
    return now_ms;
}

long long fake_wall()
{
    return WALL_START_MS + now_ms;
}

time_t fake_time()
{
    return static_cast<time_t>(fake_wall() / 1000);
}

// Sleeps in no time: jumps to the next input or the deadline. At the end of the run Alt+X is
// held, which ends the loop after its pass.
bool fake_block(long long timeout_ms)
{
    const long long until = timeout_ms < 0 ? LLONG_MAX : now_ms + timeout_ms;
    if (next_input < script.size() && script[next_input].at_ms <= until &&
        script[next_input].at_ms < end_ms) {
        if (script[next_input].at_ms > now_ms)
            now_ms = script[next_input].at_ms;
        script[next_input++].apply();
        input_wakes++;
        return true;
    }
    if (until >= end_ms) {
        now_ms = end_ms;
        key[KEY_ALT] = key[KEY_X] = 1;
        return true;
    }
    now_ms = until;
    timed_wakes++;
    return false;
}

void feed()
{
    feeds++;
}

void move_mouse()
{
    mouse_x += 40;
    note_mouse_flags(MOUSE_FLAG_MOVE);
}

void left_down()
{
    mouse_b |= 1;
    note_mouse_flags(MOUSE_FLAG_LEFT_DOWN);
}

void left_up()
{
    mouse_b &= ~1;
    note_mouse_flags(MOUSE_FLAG_LEFT_UP);
}

void tap_key()
{
    simulate_keypress(KEY_Z << 8 | 'z');
    note_key();
}

class SimulatedTime : public Headless32 {
protected:
    void SetUp() override
    {
        Headless32::SetUp();
        saved_source = wait_source;
        saved_clock = clock_now;
        wait_source = {fake_now, fake_wall, fake_block};
        clock_now = fake_time;
        saved_bars[0] = fullscreen;
        saved_bars[1] = status_bar;
        reset_run();
    }
    // What every run starts from; SetUp and each row of a table call it.
    void reset_run()
    {
        headless_setup(32);
        dialog_pending = player_open_request = browser_request = background_apply_request = 0;
        game_request.pending = 0;
        fullscreen = status_bar = 0;
        tip_state = 2;
        tip_save_due = 1;
        last_minute = 200;
        music_service = nullptr;
        now_ms = 0;
        script.clear();
        next_input = 0;
        timed_wakes = input_wakes = feeds = 0;
        take_button_downs();
        take_button_ups();
    }
    void TearDown() override
    {
        wait_source = saved_source;
        clock_now = saved_clock;
        fullscreen = saved_bars[0];
        status_bar = saved_bars[1];
        music_service = nullptr;
        headless_setup(32);
        Headless32::TearDown();
    }
    void run_for(long long ms)
    {
        end_ms = ms;
        run_main_loop();
    }
    WaitSource saved_source{};
    time_t (*saved_clock)() = nullptr;
    int saved_bars[2] = {0, 0};
};

TEST_F(SimulatedTime, IdleMinuteWakesOnlyForTheClock)
{
    struct Case {
        int bars;
        int timed_wakes;
        const char *why;
    };
    const Case cases[] = {
        {1, 1, "the clock turns once in a minute; nothing else has a deadline"},
        {0, 0, "without the bars there is no clock: only input would wake the loop"},
    };
    for (const Case &c : cases) {
        reset_run();
        fullscreen = c.bars;
        run_for(60000);
        EXPECT_EQ(timed_wakes, c.timed_wakes) << c.why;
        EXPECT_EQ(input_wakes, 0) << c.why;
        if (c.bars) {
            const time_t end = fake_time();
            tm local;
            localtime_r(&end, &local);
            EXPECT_EQ(last_minute, local.tm_min) << "the clock was redrawn for the new minute";
        }
    }
}

TEST_F(SimulatedTime, DateTipWakesEverySecond)
{
    fullscreen = 1;
    set_mouse(760, 585);   // resting on the clock: the tip shows the seconds
    run_for(60000);
    EXPECT_EQ(timed_wakes, 60) << "one wake per second turned (the minute's is among them)";
    EXPECT_EQ(tip_state, 0);
}

TEST_F(SimulatedTime, PlayingMusicIsFedOnItsPeriod)
{
    fullscreen = 0;
    music_service = feed;
    run_for(2000);
    EXPECT_EQ(timed_wakes, 2000 / MUSIC_FEED_MS - 1) << "the last interval ends the run";
    EXPECT_EQ(feeds, timed_wakes + 2) << "one feed per pass: the first, one per wake, the last";
}

TEST_F(SimulatedTime, InputWakesTheLoopAndTheClickIsSeen)
{
    fullscreen = 0;
    script = {{10000, move_mouse}, {20000, move_mouse}, {30000, left_down},
              {30010, left_up},    {40000, tap_key}};
    run_for(60000);
    EXPECT_EQ(input_wakes, 5) << "one wake per input, none besides";
    EXPECT_EQ(timed_wakes, 0);
    EXPECT_EQ(mouse_pos_x, 80) << "the pointer followed both moves";
    EXPECT_EQ(left_held, 0) << "the 10 ms click was pressed and released";
    EXPECT_EQ(left_armed, 1);
    EXPECT_FALSE(keypressed()) << "the key was read";
}

} // namespace
