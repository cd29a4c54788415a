// SPDX-License-Identifier: MIT
// The loop's sleep and the input latches: a click shorter than a pass still gives a press and,
// a pass later, its release; input ends the sleep only once the library's state holds it;
// without input the sleep lasts until the deadline.
#include "support/headless.h"

#include "video/bg_manager.h"
#include "video/event_wait.h"
#include "video/input.h"
#include "video/pointer.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(WallMultiple, CountsToTheNextTurnNeverZero)
{
    struct Case {
        long long wall, period, expected;
        const char *why;
    };
    const Case cases[] = {
        {120000, 60000, 60000, "exactly on the minute: the next one"},
        {120001, 60000, 59999, "just past"},
        {179999, 60000, 1, "just before"},
        {5250, 1000, 750, "seconds"},
        {-250, 1000, 250, "before the epoch still counts forward"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ms_to_wall_multiple(c.wall, c.period), c.expected) << c.why;
}

// Each pass is given the input that arrives before it: 'd'/'u' left down/up, 'D'/'U' right,
// applied in order through the callback and to mouse_b as the library would. The result shows
// per pass P press, R release, B both (a release and the next press), H held, '.' nothing.
std::string run(const std::vector<std::string> &before_each_pass, bool want_left)
{
    std::string seen;
    take_button_downs();
    take_button_ups();
    for (const std::string &events : before_each_pass) {
        for (char e : events) {
            const int bit = (e == 'd' || e == 'u') ? 1 : 2;
            if (e == 'd' || e == 'D') {
                mouse_b |= bit;
                note_mouse_flags(bit == 1 ? MOUSE_FLAG_LEFT_DOWN : MOUSE_FLAG_RIGHT_DOWN);
            } else {
                mouse_b &= ~bit;
                note_mouse_flags(bit == 1 ? MOUSE_FLAG_LEFT_UP : MOUSE_FLAG_RIGHT_UP);
            }
        }
        sample_buttons();
        const int p = want_left ? left_pressed : right_pressed;
        const int r = want_left ? left_released : right_released;
        const int h = want_left ? left_held : right_held;
        seen += p && r ? 'B' : p ? 'P' : r ? 'R' : h ? 'H' : '.';
        age_buttons();
    }
    return seen;
}

class Latches : public Headless32 {};

TEST_F(Latches, ClicksBetweenPassesReachTheEdgeFlags)
{
    struct Case {
        std::vector<std::string> events;
        const char *left, *right, *why;
    };
    const Case cases[] = {
        {{"du", "", ""}, "PR.", "...", "a 10 ms click while the loop slept: press, then release"},
        {{"DU", "", ""}, "...", "PR.", "the same with the right button"},
        {{"d", "", "u", "", ""}, "PHHR.", ".....", "held over passes: released when let go"},
        {{"d", "DU", "", "u", ""}, "PHHHR", ".PR..", "a right click while the left is held"},
        {{"", "du", "du", "", ""},
         ".PRPR",
         ".....",
         "two clicks, each between passes: two presses and two releases, each in a pass of its "
         "own, so a release never ends the press after it"},
    };
    for (const Case &c : cases) {
        headless_setup(32);
        EXPECT_EQ(run(c.events, true), c.left) << c.why;
        headless_setup(32);
        EXPECT_EQ(run(c.events, false), c.right) << c.why;
    }
    headless_setup(32);
}

// The loop may come round to a press or a release a while after it happened, when the mouse
// has moved on: the pass that handles it still sees the pointer where it was made, and the pass
// after sees where the mouse is. Events: d/u left down/up at a place, m a move to one.
TEST_F(Latches, APressAndAReleaseAreHandledWhereTheyWereMade)
{
    struct Event {
        char what;
        int x, y;
    };
    struct Case {
        std::vector<std::vector<Event>> before_each_pass;
        std::vector<std::pair<int, int>> pointer_each_pass;
        const char *why;
    };
    const Case cases[] = {
        {{{{'m', 100, 100}, {'d', 100, 100}, {'m', 300, 280}}, {}},
         {{100, 100}, {300, 280}},
         "a press, then a move before the loop looked: the press where it was made"},
        {{{{'d', 40, 50}}, {{'m', 200, 50}, {'u', 200, 50}, {'m', 420, 390}}, {}},
         {{40, 50}, {420, 390}, {200, 50}},
         "a drag let go, then a move: the release pass is at the place of letting go"},
        {{{{'m', 60, 70}, {'d', 60, 70}, {'u', 60, 70}, {'m', 500, 500}}, {}, {}},
         {{60, 70}, {60, 70}, {500, 500}},
         "a click shorter than a pass: press and release both where it was made"},
        {{{{'m', 10, 20}}, {{'m', 30, 40}}},
         {{10, 20}, {30, 40}},
         "moves alone: the pointer follows the mouse"},
    };
    for (const Case &c : cases) {
        headless_setup(32);
        std::vector<std::pair<int, int>> seen;
        for (const std::vector<Event> &events : c.before_each_pass) {
            for (const Event &e : events) {
                mouse_x = e.x;
                mouse_y = e.y;
                if (e.what == 'd')
                    mouse_b |= 1;
                if (e.what == 'u')
                    mouse_b &= ~1;
                note_mouse_flags(e.what == 'd'   ? MOUSE_FLAG_LEFT_DOWN
                                 : e.what == 'u' ? MOUSE_FLAG_LEFT_UP
                                                 : MOUSE_FLAG_MOVE);
            }
            sample_buttons();
            periodic_update();
            seen.emplace_back(mouse_pos_x, mouse_pos_y);
            age_buttons();
        }
        EXPECT_EQ(seen, c.pointer_each_pass) << c.why;
    }
    headless_setup(32);
}

// The library's X handler, played by a pipe: each byte is a mouse move or a key, reported
// through the callbacks, with the key put into the buffer only after the callback, as a
// library may do it.
int pipe_fds[2] = {-1, -1};
std::atomic<int> keys_to_buffer{0};

void fake_x_handler(int)
{
    char c;
    while (read(pipe_fds[0], &c, 1) == 1) {
        if (c == 'm') {
            note_mouse_flags(MOUSE_FLAG_MOVE);
        } else {
            note_key();
            std::this_thread::sleep_for(milliseconds(5));
            simulate_keypress(KEY_Z << 8 | 'z');
        }
    }
}

int fake_fd() { return pipe_fds[0]; }

bool nothing_queued() { return false; }

bool never_counting() { return false; }

class Wakes : public Headless32 {
protected:
    void SetUp() override
    {
        Headless32::SetUp();
        ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC), 0);
        saved = bg_input_source;
        bg_input_source = {fake_fd, nothing_queued, never_counting, nullptr};
        install_input_wakers();
        ASSERT_EQ(quiet_bg_manager_table()->init(), 0);
        ASSERT_EQ(quiet_bg_manager_table()->register_func(fake_x_handler), 0);
        wait_source = real_wait_source();
        // Let the first round (the register's kick) pass, and forget its wake-up.
        std::this_thread::sleep_for(milliseconds(50));
        wait_for_work(1);
    }
    void TearDown() override
    {
        quiet_bg_manager_table()->exit();
        bg_input_source = saved;
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        clear_keybuf();
        Headless32::TearDown();
    }
    BgInputSource saved{};
};

long long elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since)
        .count();
}

TEST_F(Wakes, WithoutInputTheSleepLastsUntilTheDeadline)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait_for_work(150));
    EXPECT_GE(elapsed_ms(start), 150);
    EXPECT_FALSE(wait_for_work(0)) << "0 returns at once";
}

TEST_F(Wakes, InputEndsTheSleepWithTheKeyAlreadyInTheBuffer)
{
    const auto start = std::chrono::steady_clock::now();
    std::thread input([] {
        std::this_thread::sleep_for(milliseconds(100));
        ASSERT_EQ(write(pipe_fds[1], "k", 1), 1);
    });
    EXPECT_TRUE(wait_for_work(WAIT_NO_DEADLINE));
    input.join();
    EXPECT_LT(elapsed_ms(start), 1500) << "woken by the key, not by a timeout";
    EXPECT_TRUE(keypressed()) << "the wake-up comes after the round that buffered the key";

    // A mouse move wakes it as well.
    std::thread move([] {
        std::this_thread::sleep_for(milliseconds(50));
        ASSERT_EQ(write(pipe_fds[1], "m", 1), 1);
    });
    EXPECT_TRUE(wait_for_work(5000));
    move.join();
}

// The music's watch: while it says the music needs nothing, the loop sleeps with no deadline
// (the beat keeps the background thread going round); when the mixer moves on and it says the
// music wants feeding, the thread's next round ends the sleep.
std::atomic<int> watch_says{0};
int fake_watch() { return watch_says; }
void fake_feed() {}

TEST_F(Wakes, TheMusicWatchEndsTheSleepWhenTheMusicWantsFeeding)
{
    watch_says = 0;
    set_music_watch(fake_watch);
    music_service = fake_feed;
    EXPECT_EQ(music_watch(), 0) << "asked, since the thread's rounds ask it too";
    const auto start = std::chrono::steady_clock::now();
    std::thread mixer([] {
        std::this_thread::sleep_for(milliseconds(300));
        watch_says = 1;
    });
    const bool woken = wait_for_work(2000);   // the loop waits with no deadline; 2 s: a failure
    mixer.join();
    const long long took = elapsed_ms(start);
    music_service = nullptr;
    wait_for_work(0);   // the beat off again
    set_music_watch(nullptr);
    EXPECT_TRUE(woken);
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 300 + 3 * BG_BEAT_MS) << "within a beat or so of the change";
    EXPECT_EQ(music_watch(), -1) << "no watch: the loop must look on a timer";
}

}   // namespace
