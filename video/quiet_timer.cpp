// SPDX-License-Identifier: MIT
// video/quiet_timer.cpp -- see the header. The running thread does what the library's does
// (read from its machine code): sleep the delay the tick returned, measure the time that really
// passed, hand it to _handle_timer_tick. The only change is the parking while the queue is empty.
#include "video/quiet_timer.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <signal.h>

TimerQueueView timer_queue_view = library_timer_queue();

namespace {

// The library's tick caps its delay here (about 27 ms), whatever the queue holds.
constexpr long LONGEST_DELAY = 0x8000;
// _handle_timer_tick takes an int: longer gaps are handed over in slices of one second.
constexpr long long LONGEST_SLICE = SECS_TO_TIMER(1);

pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cond;   // on CLOCK_MONOTONIC, set up in quiet_timer_start
pthread_t thread;
bool started = false;   // main thread only (start/stop)
std::atomic<bool> alive{false};
std::atomic<bool> parked{false};   // waiting without a timeout: the queue was empty
std::atomic<long> ticks{0};
std::atomic<int> holds{0};   // callers waiting on the retrace count (quiet_timer_hold)

// The thread ticks while a callback is installed or someone waits on the retrace count, which
// only the tick advances.
bool wanted() { return holds > 0 || timer_queue_view.active(); }

TIMER_DRIVER *library_driver = nullptr;
int (*library_init)() = nullptr;    // the driver's own start and stop, put back if our
void (*library_exit)() = nullptr;   // thread cannot start

long long now_us()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

timespec at_us(long long us)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(us / 1000000);
    ts.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    return ts;
}

bool library_queue_active()
{
    for (int i = 0; i < MAX_TIMERS; i++) {
        const TIMER_QUEUE &q = _timer_queue[i];
        if ((q.proc || q.param_proc) && q.speed > 0)
            return true;
    }
    return false;
}

long library_tick(int interval) { return _handle_timer_tick(interval); }

void *timer_main(void *)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    long long last = now_us();
    long long carry = 0;   // microsecond-ticks not handed over yet (rounding)
    long delay = 0;        // first tick at once, like a timer installed while parked
    pthread_mutex_lock(&mutex);
    while (alive) {
        if (wanted()) {
            const long long until = last + delay * 1000000LL / TIMERS_PER_SECOND;
            const timespec ts = at_us(until);
            while (alive && pthread_cond_timedwait(&cond, &mutex, &ts) != ETIMEDOUT) {
            }
        } else {
            // Parked is set before the queue is looked at: a kick that finds it set takes the
            // mutex, which this thread gives up only inside the wait, so no kick is lost.
            parked = true;
            while (alive && !wanted())
                pthread_cond_wait(&cond, &mutex);
            parked = false;
            // The parked time is not handed to the tick: a timer installed just now would
            // otherwise fire once for every period it was not even there.
            last = now_us();
            carry = 0;
        }
        if (!alive)
            break;
        const long long now = now_us();
        long long elapsed = (now - last) * TIMERS_PER_SECOND + carry;
        last = now;
        long long whole = elapsed / 1000000;
        carry = elapsed % 1000000;
        pthread_mutex_unlock(&mutex);   // callbacks may kick
        do {
            const long long slice = whole < LONGEST_SLICE ? whole : LONGEST_SLICE;
            delay = timer_queue_view.tick(static_cast<int>(slice));
            whole -= slice;
        } while (whole > 0);
        ticks++;
        pthread_mutex_lock(&mutex);
        if (delay < 0)
            delay = 0;
        if (delay > LONGEST_DELAY)
            delay = LONGEST_DELAY;
    }
    pthread_mutex_unlock(&mutex);
    return nullptr;
}

int start_for_driver()
{
    if (quiet_timer_start() == 0)
        return 0;
    // No thread of our own: the library's timer, as if we had never been there.
    library_driver->init = library_init;
    library_driver->exit = library_exit;
    return library_init();
}

void stop_for_driver() { quiet_timer_stop(); }

TIMER_DRIVER *find_library_driver()
{
    for (const _DRIVER_INFO *d = _xwin_timer_driver_list; d->driver; d++)
        if (d->id == TIMERDRV_UNIX_PTHREADS)
            return static_cast<TIMER_DRIVER *>(d->driver);
    return nullptr;
}

}   // namespace

TimerQueueView library_timer_queue() { return {library_queue_active, library_tick}; }

int quiet_timer_start()
{
    if (started)
        return 0;
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&cond, &attr);
    pthread_condattr_destroy(&attr);
    alive = true;
    if (pthread_create(&thread, nullptr, timer_main, nullptr) != 0) {
        alive = false;
        pthread_cond_destroy(&cond);
        return -1;
    }
    started = true;
    return 0;
}

void quiet_timer_stop()
{
    if (!started)
        return;
    pthread_mutex_lock(&mutex);
    alive = false;
    pthread_cond_signal(&cond);
    pthread_mutex_unlock(&mutex);
    pthread_join(thread, nullptr);
    pthread_cond_destroy(&cond);
    started = false;
    parked = false;
}

bool install_quiet_timer()
{
    if (_timer_installed)
        return false;
    TIMER_DRIVER *d = library_driver ? library_driver : find_library_driver();
    if (!d)
        return false;
    if (d->init == start_for_driver)
        return true;   // installed already
    // Our thread reads the library's own queue, so the driver must leave the queue to the
    // library (no install_int of its own), as the pthreads driver does.
    if (!d->init || !d->exit || d->install_int || d->install_param_int || d->remove_int ||
        d->remove_param_int)
        return false;
    library_driver = d;
    library_init = d->init;
    library_exit = d->exit;
    d->init = start_for_driver;
    d->exit = stop_for_driver;
    return true;
}

bool quiet_timer_running() { return started && alive; }

void quiet_timer_hold(bool on)
{
    holds += on ? 1 : -1;
    if (on && parked) {
        pthread_mutex_lock(&mutex);
        pthread_cond_signal(&cond);
        pthread_mutex_unlock(&mutex);
    }
}

void quiet_timer_kick()
{
    if (!parked || !wanted())
        return;
    pthread_mutex_lock(&mutex);
    pthread_cond_signal(&cond);
    pthread_mutex_unlock(&mutex);
}

long quiet_timer_ticks() { return ticks; }
