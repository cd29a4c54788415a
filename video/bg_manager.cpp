// SPDX-License-Identifier: MIT
// video/bg_manager.cpp -- see the header. The locking mirrors the library's pthreads manager
// (read from its machine code; the table layout is in allegro/platform/aintunix.h): handlers
// run with cli_mutex held, DISABLE() counts up under the same mutex, so a DISABLE() from the
// main thread waits for a running round to end and holds the next one off until ENABLE().
#include "video/bg_manager.h"

#include <allegro.h>
#include <xalleg.h>   // _xwin: the display whose connection we watch, and its lock

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

BgInputSource bg_input_source = x_connection_source();
void (*bg_after_run)() = nullptr;

namespace {

constexpr int MAX_FUNCS = 16;   // the library's manager holds 16 as well

pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;          // under cli_mutex: > 0 while DISABLE() holds the handlers off
bg_func funcs[MAX_FUNCS];   // under cli_mutex; a removed handler leaves a null slot
int func_count = 0;         // slots in use, holes included

pthread_t thread;
std::atomic<bool> thread_started{false};
std::atomic<bool> alive{false};      // cleared by exit; the thread leaves at its next wake-up
std::atomic<bool> running{false};    // the library started our manager (and not the original)
std::atomic<bool> in_round{false};   // the thread is inside the handlers (re-entrant register)
int wake_fd = -1;                    // eventfd the kicks write to
std::atomic<bool> kick_pending{false};
std::atomic<bool> beat_on{false};
std::atomic<int (*)()> sound_progress{nullptr};
std::atomic<bool> asleep_for_good{false};   // in poll without a timeout
std::atomic<long> rounds{0};

// The library's own functions, put back if our thread cannot start.
bg_manager original;
bool original_saved = false;

long long now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void drain_wake_fd()
{
    uint64_t n;
    while (read(wake_fd, &n, sizeof n) > 0) {
    }
}

// Asking the source may be dear (the X source looks the code up with dladdr), so each slot
// keeps its answer for as long as the slot's handler and the source's question stay the same.
using ReadsQuestion = bool (*)(void (*)(int));
bool slot_reads[MAX_FUNCS];            // under cli_mutex
ReadsQuestion slot_asked[MAX_FUNCS];   // the question slot_reads answers; null: not asked
bg_func slot_func[MAX_FUNCS];          // the handler it was asked about

bool reads_input(int i)
{
    const ReadsQuestion q = bg_input_source.reads;
    if (!q)
        return false;
    if (slot_asked[i] != q || slot_func[i] != funcs[i]) {
        slot_reads[i] = q(funcs[i]);
        slot_asked[i] = q;
        slot_func[i] = funcs[i];
    }
    return slot_reads[i];
}

// One round: the reading handlers once when `readers`, the sound handlers `sound_calls` times
// (each call hands the device at most one period).
void run_round(bool readers, int sound_calls)
{
    pthread_mutex_lock(&cli_mutex);
    while (cli_count > 0)
        pthread_cond_wait(&cli_cond, &cli_mutex);
    in_round = true;
    const int calls = readers && sound_calls < 1 ? 1 : sound_calls;
    int (*const progress)() = sound_progress;
    // Nothing mixes between one call's end and the next call's start, so the position read at
    // a call's end serves as the next one's start: one read a call.
    int before = progress && sound_calls > 0 ? progress() : -1;
    for (int call = 0; call < calls; call++) {
        for (int i = 0; i < func_count; i++) {
            // Read afresh each time: a handler may remove itself or another.
            const bg_func f = funcs[i];
            if (!f)
                continue;
            const bool reader = reads_input(i);
            if (reader ? readers && call == 0 : call < sound_calls || (readers && call == 0))
                f(1);
        }
        if (progress && call < sound_calls) {
            const int after = progress();
            if (before >= 0 && after == before)
                break;   // nothing was mixed: the device is full
            before = after;
        }
    }
    in_round = false;
    pthread_mutex_unlock(&cli_mutex);
    rounds++;
}

long long earliest(long long a, long long b) { return a < 0 ? b : (b < 0 || a < b ? a : b); }

void *thread_main(void *)
{
    // Signals belong to the main thread, as with the library's manager.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    long long next_beat = now_ms() + BG_BEAT_MS;
    long long next_count = now_ms() + BG_COUNT_MS;
    bool again = false;   // input is already queued: run another round without sleeping
    int dead_fd = -1;     // a connection that hung up; watching it would spin
    while (alive) {
        const bool beat = beat_on;
        const bool counting = bg_input_source.counting();
        int timeout = -1;
        if (again) {
            timeout = 0;
        } else {
            const long long due = earliest(beat ? next_beat : -1, counting ? next_count : -1);
            if (due >= 0) {
                const long long left = due - now_ms();
                timeout = left < 0 ? 0 : static_cast<int>(left);
            }
        }
        pollfd fds[2] = {{wake_fd, POLLIN, 0}, {bg_input_source.fd(), POLLIN, 0}};
        const int watched = fds[1].fd >= 0 && fds[1].fd != dead_fd ? 2 : 1;
        asleep_for_good = timeout < 0;
        const int ready = poll(fds, watched, timeout);
        asleep_for_good = false;
        if (ready < 0 && errno != EINTR) {
            // Should not happen; sleeping a count period keeps a broken poll from spinning.
            timespec pause = {0, BG_COUNT_MS * 1000000L};
            nanosleep(&pause, nullptr);
        }
        if (watched == 2 && (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)))
            dead_fd = fds[1].fd;
        // Emptied before the flag is cleared, both before the round: a kick before the clearing
        // writes nothing, but the round and the loop after it see its change; one after writes
        // again. The other way round, a kick between the two would be drained with the flag
        // left set, and no later kick would write while the thread sleeps without a timeout.
        drain_wake_fd();
        kick_pending = false;
        if (!alive)
            break;
        const long long now = now_ms();
        const bool beat_due = beat_on && now >= next_beat;
        const bool readers = ready > 0 || again || (counting && now >= next_count);
        if (!readers && !beat_due)
            continue;   // woke a little early for a deadline
        run_round(readers, beat_due ? BG_SOUND_CALLS : 0);
        if (beat_due)
            next_beat = now - next_beat < BG_BEAT_MS ? next_beat + BG_BEAT_MS : now + BG_BEAT_MS;
        else if (!beat_on)
            next_beat = now + BG_BEAT_MS;
        if (readers)
            next_count = now_ms() + BG_COUNT_MS;
        again = bg_input_source.queued();
        if (bg_after_run)
            bg_after_run();
    }
    return nullptr;
}

void kick_thread()
{
    if (!kick_pending.exchange(true)) {
        const uint64_t one = 1;
        if (write(wake_fd, &one, sizeof one) < 0) {
            // The counter is full only after 2^64 kicks; the thread is awake then anyway.
        }
    }
}

void disable_interrupts()
{
    pthread_mutex_lock(&cli_mutex);
    cli_count++;
    pthread_mutex_unlock(&cli_mutex);
}

void enable_interrupts()
{
    pthread_mutex_lock(&cli_mutex);
    if (--cli_count == 0)
        pthread_cond_signal(&cli_cond);
    pthread_mutex_unlock(&cli_mutex);
}

int interrupts_disabled() { return cli_count; }

// A handler may (un)register from inside a round, where cli_mutex is already ours.
bool on_own_thread_in_round()
{
    return thread_started && in_round && pthread_equal(pthread_self(), thread);
}

int register_func(bg_func f)
{
    const bool own = on_own_thread_in_round();
    if (!own)
        pthread_mutex_lock(&cli_mutex);
    int slot = -1;
    for (int i = 0; i < MAX_FUNCS && slot < 0; i++)
        if (!funcs[i])
            slot = i;
    if (slot >= 0) {
        funcs[slot] = f;
        if (slot == func_count)
            func_count++;
    }
    if (!own)
        pthread_mutex_unlock(&cli_mutex);
    if (slot >= 0 && alive)
        kick_thread();   // a new handler (the X one) may bring a connection to watch
    return slot >= 0 ? 0 : -1;
}

int unregister_func(bg_func f)
{
    const bool own = on_own_thread_in_round();
    if (!own)
        pthread_mutex_lock(&cli_mutex);
    int found = -1;
    for (int i = 0; i < func_count && found < 0; i++)
        if (funcs[i] == f)
            found = i;
    if (found >= 0) {
        funcs[found] = nullptr;
        if (found == func_count - 1)
            func_count--;
    }
    if (!own)
        pthread_mutex_unlock(&cli_mutex);
    return found >= 0 ? 0 : -1;
}

void exit_manager();

int init_manager()
{
    for (bg_func &f : funcs)
        f = nullptr;
    func_count = 0;
    cli_count = 0;
    kick_pending = false;
    wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd >= 0) {
        alive = true;
        if (pthread_create(&thread, nullptr, thread_main, nullptr) == 0) {
            thread_started = true;
            running = true;
            return 0;
        }
        alive = false;
        close(wake_fd);
        wake_fd = -1;
    }
    // No thread of our own: hand the table back to the library and let it start its own.
    if (original_saved) {
        _bg_man_pthreads = original;
        return _bg_man_pthreads.init();
    }
    return -1;
}

void exit_manager()
{
    if (!thread_started)
        return;
    alive = false;
    kick_thread();
    pthread_join(thread, nullptr);
    thread_started = false;
    running = false;
    close(wake_fd);
    wake_fd = -1;
    func_count = 0;
}

bg_manager quiet_table = {
    1,   // multi_threaded: drivers may rely on a thread of their own, as with the library's
    init_manager,
    exit_manager,
    register_func,
    unregister_func,
    enable_interrupts,
    disable_interrupts,
    interrupts_disabled,
};

int x_connection_fd()
{
    Display *d = _xwin.display;
    return d ? ConnectionNumber(d) : -1;
}

// The X handler's countdown after position_mouse (see BgInputSource).
bool x_mouse_counting() { return _xwin.mouse_warped != 0; }

bool x_events_queued()
{
    if (_xwin.mutex)
        _unix_lock_mutex(_xwin.mutex);
    const bool queued = _xwin.display && QLength(_xwin.display) > 0;
    if (_xwin.mutex)
        _unix_unlock_mutex(_xwin.mutex);
    return queued;
}

// The X handler is the library's own; the sound drivers of this build all come as modules
// (modules.lst), so a handler whose code lies in the library itself reads the connection.
bool x_library_handler(bg_func f)
{
    Dl_info lib{}, handler{};
    void *lib_code = reinterpret_cast<void *>(&_xwin_handle_input);
    void *handler_code = reinterpret_cast<void *>(f);
    return dladdr(lib_code, &lib) != 0 && dladdr(handler_code, &handler) != 0 &&
           lib.dli_fbase != nullptr && lib.dli_fbase == handler.dli_fbase;
}

}   // namespace

BgInputSource x_connection_source()
{
    return {x_connection_fd, x_events_queued, x_mouse_counting, x_library_handler};
}

bg_manager *quiet_bg_manager_table() { return &quiet_table; }

bool install_quiet_bg_manager()
{
    bg_manager &lib = _bg_man_pthreads;
    // Too late once the library has picked its manager; and a table that is not the threaded
    // one we know is left alone.
    if (_unix_bg_man != nullptr || lib.multi_threaded != 1 || !lib.init || !lib.exit ||
        !lib.register_func || !lib.unregister_func || !lib.enable_interrupts ||
        !lib.disable_interrupts || !lib.interrupts_disabled)
        return false;
    if (lib.init == init_manager)
        return true;   // installed already
    original = lib;
    original_saved = true;
    lib = quiet_table;
    return true;
}

bool quiet_bg_manager_running() { return running; }

void bg_manager_kick()
{
    if (running)
        kick_thread();
}

void bg_manager_set_beat(bool on)
{
    // A thread asleep without a timeout must learn of the beat, or of a countdown that the
    // main thread started (position_mouse) since the last round. A beat switched off needs no
    // wake-up: the thread finds it off when the next one is due, and a kick would cost a round
    // of the reading handlers (an X round trip) for nothing.
    const bool was_on = beat_on.exchange(on);
    if ((on && !was_on) || (asleep_for_good && bg_input_source.counting()))
        bg_manager_kick();
}

void bg_manager_set_sound_progress(int (*progress)()) { sound_progress = progress; }

long bg_manager_runs() { return rounds; }
