// SPDX-License-Identifier: MIT
// The timer thread: parked while no timer callback is installed, ticking on the delay the
// library's tick asks for while one is, never handing the parked time to the tick; and the
// install takes only the library's Unix timer driver as it knows it.
#include "video/quiet_timer.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using std::chrono::milliseconds;

std::atomic<bool> fake_active{false};
std::atomic<int> fake_ticks{0};
std::atomic<long long> handed_over{0};   // timer ticks given to the tick, in total
std::atomic<long long> first_interval{-1};
constexpr long TICK_DELAY = MSEC_TO_TIMER(10);

bool active() { return fake_active; }

long tick(int interval)
{
    if (fake_ticks++ == 0)
        first_interval = interval;
    handed_over += interval;
    return TICK_DELAY;
}

class QuietTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = timer_queue_view;
        timer_queue_view = {active, tick};
        fake_active = false;
        fake_ticks = 0;
        handed_over = 0;
        first_interval = -1;
        ASSERT_EQ(quiet_timer_start(), 0);
    }
    void TearDown() override
    {
        quiet_timer_stop();
        timer_queue_view = saved;
    }
    TimerQueueView saved{};
};

TEST_F(QuietTimer, ParksWhileNoTimerIsInstalled)
{
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(fake_ticks.load(), 0);
    quiet_timer_kick();   // a kick with an empty queue changes nothing
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(fake_ticks.load(), 0);
}

TEST_F(QuietTimer, TicksOnTheAskedDelayWhileATimerIsInstalled)
{
    std::this_thread::sleep_for(milliseconds(200));   // parked all this time
    const auto start = std::chrono::steady_clock::now();
    fake_active = true;
    quiet_timer_kick();
    std::this_thread::sleep_for(milliseconds(300));
    fake_active = false;
    const auto ms =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
    const int ticked = fake_ticks;
    EXPECT_GE(ticked, 10) << "about one tick per 10 ms asked for";
    EXPECT_LE(ticked, ms / 10 + 2);
    EXPECT_LT(first_interval.load(), MSEC_TO_TIMER(20))
        << "the 200 ms spent parked are not handed to the tick";
    EXPECT_LE(handed_over.load(), MSEC_TO_TIMER(ms + 20)) << "no more time than really passed";

    // The next tick finds the queue empty and the thread parks again.
    std::this_thread::sleep_for(milliseconds(50));
    const int parked_at = fake_ticks;
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(fake_ticks.load(), parked_at);
}

TEST_F(QuietTimer, StopsWhileParked)
{
    EXPECT_TRUE(quiet_timer_running());
    quiet_timer_stop();
    EXPECT_FALSE(quiet_timer_running());
    EXPECT_EQ(quiet_timer_start(), 0) << "and starts again";
}

TIMER_DRIVER *library_timer()
{
    for (const _DRIVER_INFO *d = _xwin_timer_driver_list; d->driver; d++)
        if (d->id == TIMERDRV_UNIX_PTHREADS)
            return static_cast<TIMER_DRIVER *>(d->driver);
    return nullptr;
}

int own_install_int(void (*)(), long) { return 0; }

TEST(QuietTimerInstall, TakesOnlyTheLibraryDriverThatLeavesTheQueueToTheLibrary)
{
    TIMER_DRIVER *d = library_timer();
    ASSERT_NE(d, nullptr) << "the X system's driver list names the pthreads timer";
    const TIMER_DRIVER library = *d;

    d->install_int = own_install_int;
    EXPECT_FALSE(install_quiet_timer()) << "a driver keeping its own queue is left alone";
    EXPECT_EQ(d->init, library.init);

    *d = library;
    EXPECT_TRUE(install_quiet_timer());
    EXPECT_NE(d->init, library.init);
    EXPECT_NE(d->exit, library.exit);
    EXPECT_EQ(d->rest, library.rest) << "rest keeps the library's own code";
    EXPECT_TRUE(install_quiet_timer()) << "a second install is harmless";
    *d = library;
}

}   // namespace
