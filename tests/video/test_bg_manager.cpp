// SPDX-License-Identifier: MIT
// The background manager's thread: it runs the library's handlers when its descriptor has
// input, when kicked and on the beat, and otherwise sleeps; DISABLE()/ENABLE() hold rounds off
// as with the library's manager; the install refuses tables it does not know.
#include "video/bg_manager.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

int pipe_fds[2] = {-1, -1};        // stands in for the X connection
std::atomic<int> queued_left{0};   // rounds for which "input already read" is reported
std::atomic<int> runs{0};
std::atomic<int> bytes_handled{0};
std::atomic<int> after_runs{0};
std::atomic<int> countdown{0};   // rounds the handler still counts as time

// Reads what is waiting, as the library's X handler reads the connection.
void handler(int)
{
    runs++;
    if (countdown > 0)
        countdown--;
    char buf[64];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0)
        bytes_handled += static_cast<int>(n);
}

int pipe_fd() { return pipe_fds[0]; }

bool pipe_queued()
{
    int left = queued_left.load();
    while (left > 0 && !queued_left.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

bool pipe_counting() { return countdown > 0; }

void count_after_run() { after_runs++; }

bool eventually(const std::function<bool()> &cond, int ms = 2000)
{
    for (int waited = 0; waited < ms; waited += 2) {
        if (cond())
            return true;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return cond();
}

void send_input()
{
    const char byte = 'x';
    ASSERT_EQ(write(pipe_fds[1], &byte, 1), 1);
}

class BgManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC), 0);
        saved_source = bg_input_source;
        bg_input_source = {pipe_fd, pipe_queued, pipe_counting, nullptr};
        bg_after_run = count_after_run;
        runs = bytes_handled = after_runs = queued_left = countdown = 0;
        table = quiet_bg_manager_table();
        ASSERT_EQ(table->init(), 0);
        ASSERT_EQ(table->register_func(handler), 0);
        // Registering kicks once, so the thread looks at the new descriptor; let it settle.
        ASSERT_TRUE(eventually([] { return runs.load() >= 1; }));
        std::this_thread::sleep_for(milliseconds(30));
    }
    void TearDown() override
    {
        bg_manager_set_beat(false);
        table->exit();
        bg_after_run = nullptr;
        bg_input_source = saved_source;
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    }
    bg_manager *table = nullptr;
    BgInputSource saved_source{};
};

TEST_F(BgManager, SleepsUntilTheDescriptorHasInput)
{
    EXPECT_TRUE(quiet_bg_manager_running());
    const int before = runs;
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(runs.load(), before) << "no round without input, kick or beat";
    send_input();
    EXPECT_TRUE(eventually([] { return bytes_handled.load() == 1; }));
    EXPECT_TRUE(eventually([&] { return after_runs.load() == runs.load(); }))
        << "the after-round hook follows every round";
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_LE(runs.load() - before, 2) << "handled input does not keep the thread awake";
}

TEST_F(BgManager, KicksAreCoalesced)
{
    const int before = runs;
    for (int i = 0; i < 50; i++)
        bg_manager_kick();
    EXPECT_TRUE(eventually([&] { return runs.load() > before; }));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_LE(runs.load() - before, 5) << "fifty kicks in a row are a few rounds, not fifty";
}

// Between two kicks the thread sleeps without a timeout, so a kick lost while it wakes from the
// one before leaves it asleep for good: the beat would never start, nor the exit be heard.
TEST_F(BgManager, AKickRightAfterAnotherStillWakesTheThread)
{
    int lost = 0;
    for (int attempt = 0; attempt < 200 && lost == 0; attempt++) {
        // Kicks as fast as they come, across the thread's wake-ups.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
        while (std::chrono::steady_clock::now() < until)
            bg_manager_kick();
        std::this_thread::sleep_for(milliseconds(3));
        const int before = runs;
        bg_manager_kick();
        if (!eventually([&] { return runs.load() > before; }, 1000)) {
            lost++;
            send_input();   // the descriptor still wakes it, so the fixture can stop it
        }
    }
    EXPECT_EQ(lost, 0);
}

std::atomic<int> mixer_calls{0};
void mixer(int) { mixer_calls++; }

bool reads_pipe(void (*f)(int)) { return f == handler; }

TEST_F(BgManager, BeatCallsOnlyTheSoundHandlersSeveralTimesWhileOn)
{
    bg_input_source.reads = reads_pipe;
    mixer_calls = 0;
    ASSERT_EQ(table->register_func(mixer), 0);   // kicks: one round with the reader
    ASSERT_TRUE(eventually([] { return mixer_calls.load() >= 1; }));
    std::this_thread::sleep_for(milliseconds(30));
    const int reads_before = runs;
    const int calls_before = mixer_calls;
    const auto start = std::chrono::steady_clock::now();
    bg_manager_set_beat(true);
    std::this_thread::sleep_for(milliseconds(400));
    bg_manager_set_beat(false);
    const int calls = mixer_calls - calls_before;
    const auto ms =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Each beat hands the device several periods; a loaded machine may lose beats, but the beat
    // never runs faster. The reader runs only for the kick that switched the beat on.
    EXPECT_GE(calls, 4 * BG_SOUND_CALLS);
    EXPECT_LE(calls, BG_SOUND_CALLS * (ms / BG_BEAT_MS + 2));
    EXPECT_LE(runs - reads_before, 1) << "no X round trip on a beat with nothing to read";
    send_input();
    EXPECT_TRUE(eventually([] { return bytes_handled.load() == 1; }))
        << "input still reaches the reader";
    std::this_thread::sleep_for(milliseconds(50));
    const int after = mixer_calls;
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(mixer_calls.load(), after) << "silent again once the beat is off";
    ASSERT_EQ(table->unregister_func(mixer), 0);
}

// A device with room for a few periods: each call of its handler mixes one while there is
// room, and the voice's position (the count mixed) moves only then.
std::atomic<int> room{0}, mixed{0}, device_calls{0};
void device(int)
{
    device_calls++;
    if (room > 0) {
        room--;
        mixed++;
    }
}
int mixed_so_far() { return mixed; }
int cannot_tell() { return -1; }

// Once a call mixed nothing the device is full: the beat's further calls would only ask it
// again. Without a progress to tell by, every beat makes all its calls.
TEST_F(BgManager, TheBeatStopsAtTheFirstCallThatFindsTheDeviceFull)
{
    bg_input_source.reads = reads_pipe;
    struct Case {
        const char *what;
        int (*progress)();
        bool stops;
    };
    const Case cases[] = {
        {"the voice's position tells", mixed_so_far, true},
        {"the position cannot tell", cannot_tell, false},
        {"nothing tells", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(table->register_func(device), 0);
        std::this_thread::sleep_for(milliseconds(30));   // the kick's round
        room = 2;
        mixed = device_calls = 0;
        bg_manager_set_sound_progress(c.progress);
        const auto start = std::chrono::steady_clock::now();
        bg_manager_set_beat(true);
        // As long as the beat test above: a loaded machine loses beats.
        std::this_thread::sleep_for(milliseconds(400));
        bg_manager_set_beat(false);
        bg_manager_set_sound_progress(nullptr);
        const auto beats = std::chrono::duration_cast<milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count() /
                           BG_BEAT_MS + 2;
        EXPECT_EQ(mixed.load(), 2) << "the room is used";
        if (c.stops) {
            // Two calls that mixed and one that found no room, then one call a beat.
            EXPECT_GE(device_calls.load(), 3);
            EXPECT_LE(device_calls.load(), 2 + beats);
        } else {
            EXPECT_GE(device_calls.load(), 4 * BG_SOUND_CALLS);
        }
        ASSERT_EQ(table->unregister_func(device), 0);
    }
}

TEST_F(BgManager, HandlersCountingRoundsGetTheBeatUntilTheyAreDone)
{
    // As the X handler after position_mouse: 25 rounds of relative mouse, then absolute.
    const int before = runs;
    countdown = 25;
    bg_manager_set_beat(false);   // what the loop calls before it sleeps
    EXPECT_TRUE(eventually([] { return countdown.load() == 0; }, 3000))
        << "the count ran out on the beat, without any input";
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(runs.load() - before, 25) << "and then the thread sleeps again";
}

TEST_F(BgManager, DisableHoldsRoundsOffUntilEnable)
{
    table->disable_interrupts();
    EXPECT_TRUE(table->interrupts_disabled());
    const int before = runs;
    send_input();
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(runs.load(), before);
    table->enable_interrupts();
    EXPECT_FALSE(table->interrupts_disabled());
    EXPECT_TRUE(eventually([] { return bytes_handled.load() == 1; }));
}

TEST_F(BgManager, InputAlreadyReadOffTheDescriptorGetsItsOwnRounds)
{
    const int before = runs;
    queued_left = 2;
    bg_manager_kick();
    EXPECT_TRUE(eventually([&] { return runs.load() >= before + 3; }))
        << "one round for the kick, one for each report of queued input";
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(runs.load(), before + 3);
}

std::atomic<int> self_removing_runs{0};
void self_removing(int)
{
    self_removing_runs++;
    quiet_bg_manager_table()->unregister_func(self_removing);
}

TEST_F(BgManager, HandlerCanUnregisterItselfFromInsideARound)
{
    self_removing_runs = 0;
    ASSERT_EQ(table->register_func(self_removing), 0);
    EXPECT_TRUE(eventually([] { return self_removing_runs.load() == 1; }));
    const int before = runs;
    bg_manager_kick();
    EXPECT_TRUE(eventually([&] { return runs.load() > before; })) << "no deadlock";
    EXPECT_EQ(self_removing_runs.load(), 1);
}

TEST(BgManagerInstall, TakesOnlyTheTableItKnowsBeforeTheLibraryStarts)
{
    const bg_manager library = _bg_man_pthreads;
    bg_manager *const started = _unix_bg_man;
    ASSERT_EQ(started, nullptr) << "the headless library never starts a manager";

    struct Case {
        int multi_threaded;
        bool already_started;
        bool taken;
        const char *why;
    };
    const Case cases[] = {
        {1, false, true, "the threaded table before allegro_init"},
        {1, true, false, "too late: the library already runs its manager"},
        {0, false, false, "a table that is not the threaded one"},
    };
    for (const Case &c : cases) {
        _bg_man_pthreads = library;
        _bg_man_pthreads.multi_threaded = c.multi_threaded;
        _unix_bg_man = c.already_started ? &_bg_man_pthreads : nullptr;
        EXPECT_EQ(install_quiet_bg_manager(), c.taken) << c.why;
        const bool ours = _bg_man_pthreads.init == quiet_bg_manager_table()->init;
        EXPECT_EQ(ours, c.taken) << c.why;
        if (!c.taken) {
            EXPECT_EQ(_bg_man_pthreads.init, library.init) << c.why << ": left alone";
        }
    }
    _bg_man_pthreads = library;
    _unix_bg_man = started;
    EXPECT_FALSE(quiet_bg_manager_running()) << "installing starts nothing by itself";
}

}   // namespace
