// SPDX-License-Identifier: MIT
// video/event_wait.cpp -- see the header.
#include "video/event_wait.h"

#include "platform/session_bus.h"
#include "video/bg_manager.h"
#include "video/quiet_timer.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

WaitSource wait_source = real_wait_source();

void (*music_service)() = nullptr;

namespace {

// Without our background manager the library's own one runs the input callbacks, and it may
// call them before the key buffer holds the key: the loop then never sleeps longer than the
// library's own beat, so a key that lands just after a pass is read by the next one.
constexpr long long FALLBACK_LONGEST_SLEEP_MS = 10;

std::atomic<int> downs{0};             // buttons that went down since take_button_downs
std::atomic<int> ups{0};               // buttons that came up since take_button_ups
std::atomic<bool> input_seen{false};   // input arrived since the last wake-up was sent
std::atomic<bool> quit_keys{false};    // X went down with Alt held since take_quit_keys
std::atomic<int (*)()> music_wanted{nullptr};
// Mouse places packed as x << 32 | y, or NO_PLACE.
constexpr long long NO_PLACE = INT64_MIN;
std::atomic<long long> first_down_place{NO_PLACE};
std::atomic<long long> last_up_place{NO_PLACE};
int loop_wake_fd = -1;                 // eventfd the loop sleeps on; -1 before install
long sleeps = 0;

void (*chained_mouse_callback)(int) = nullptr;
void (*chained_key_callback)(int) = nullptr;

long long pack_place(int x, int y)
{
    return static_cast<long long>(x) * (1LL << 32) + static_cast<uint32_t>(y);
}

bool unpack_place(long long place, int *x, int *y)
{
    if (place == NO_PLACE)
        return false;
    *x = static_cast<int>(place >> 32);
    *y = static_cast<int>(static_cast<int32_t>(place & 0xffffffff));
    return true;
}

long long steady_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long real_wall_ms()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool real_block(long long timeout_ms)
{
    if (!quiet_bg_manager_running() && (timeout_ms < 0 || timeout_ms > FALLBACK_LONGEST_SLEEP_MS))
        timeout_ms = FALLBACK_LONGEST_SLEEP_MS;
    // The session bus shares the sleep: a call from the desktop wakes the loop like input, and
    // with no traffic it costs no wake-up at all.
    const long long bus_ms = session_bus_timeout_ms();
    if (bus_ms >= 0 && (timeout_ms < 0 || bus_ms < timeout_ms))
        timeout_ms = bus_ms;
    const int t = timeout_ms < 0         ? -1
                  : timeout_ms > 3600000 ? 3600000
                                         : static_cast<int>(timeout_ms);
    pollfd fds[2];
    nfds_t n_fds = 0;
    if (loop_wake_fd >= 0)
        fds[n_fds++] = {loop_wake_fd, POLLIN, 0};
    const int bus_fd = session_bus_fd();
    if (bus_fd >= 0)
        fds[n_fds++] = {bus_fd, session_bus_events(), 0};
    const int ready = poll(fds, n_fds, t);
    if (ready <= 0)
        return false;
    if (loop_wake_fd >= 0 && (fds[0].revents & POLLIN)) {
        uint64_t n;
        while (read(loop_wake_fd, &n, sizeof n) > 0) {
        }
    }
    return true;
}

// After a round of the library's handlers: every input of the round is in mouse_b, key[] and
// the key buffer by now, so this is the moment to let the loop look.
void after_background_round()
{
    int (*const wanted)() = music_wanted;
    if (input_seen.exchange(false) || (wanted && wanted() == 1))
        wake_main_loop();
    quiet_timer_kick();   // the keyboard code may have installed its repeat timer
}

void input_arrived()
{
    input_seen = true;
    if (!quiet_bg_manager_running())
        after_background_round();   // the library's manager has no after-round hook
}

void mouse_woke(int flags)
{
    note_mouse_flags(flags);
    if (chained_mouse_callback)
        chained_mouse_callback(flags);
}

void key_woke(int scancode)
{
    note_key_code(scancode);
    if (chained_key_callback)
        chained_key_callback(scancode);
}

}   // namespace

WaitSource real_wait_source() { return {steady_ms, real_wall_ms, real_block}; }

void install_input_wakers()
{
    if (loop_wake_fd < 0)
        loop_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mouse_callback != mouse_woke) {
        chained_mouse_callback = mouse_callback;
        mouse_callback = mouse_woke;
    }
    if (keyboard_lowlevel_callback != key_woke) {
        chained_key_callback = keyboard_lowlevel_callback;
        keyboard_lowlevel_callback = key_woke;
    }
    bg_after_run = after_background_round;
}

void note_mouse_flags(int flags)
{
    int down = 0, up = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        down |= 1;
    if (flags & MOUSE_FLAG_RIGHT_DOWN)
        down |= 2;
    if (flags & MOUSE_FLAG_LEFT_UP)
        up |= 1;
    if (flags & MOUSE_FLAG_RIGHT_UP)
        up |= 2;
    // The callback runs as the library handles each event in turn, so the mouse is where the
    // event happened.
    if (down) {
        long long none = NO_PLACE;
        first_down_place.compare_exchange_strong(none, pack_place(mouse_x, mouse_y));
        downs |= down;
    }
    if (up) {
        last_up_place = pack_place(mouse_x, mouse_y);
        ups |= up;
    }
    input_arrived();   // movement too: the pointer follows the mouse
}

void note_key() { input_arrived(); }

void note_key_code(int scancode)
{
    // The library calls this as it handles each key event in turn, so key[] holds the keys
    // that were down when this one came.
    if ((scancode & 0x7f) == KEY_X && !(scancode & 0x80) && (key[KEY_ALT] || key[KEY_ALTGR]))
        quit_keys = true;
    note_key();
}

bool take_quit_keys() { return quit_keys.exchange(false); }

void set_music_watch(int (*wanted)()) { music_wanted = wanted; }

int music_watch()
{
    int (*const wanted)() = music_wanted;
    const bool asked = quiet_bg_manager_running() && bg_after_run == after_background_round;
    return wanted && asked ? wanted() : -1;
}

int take_button_downs() { return downs.exchange(0); }

int take_button_ups() { return ups.exchange(0); }

bool take_press_place(int *x, int *y) { return unpack_place(first_down_place.exchange(NO_PLACE), x, y); }

bool take_release_place(int *x, int *y) { return unpack_place(last_up_place.exchange(NO_PLACE), x, y); }

void wake_main_loop()
{
    if (loop_wake_fd < 0)
        return;
    const uint64_t one = 1;
    if (write(loop_wake_fd, &one, sizeof one) < 0) {
        // Only a full counter refuses, and then the loop is awake anyway.
    }
}

bool wait_for_work(long long ms_from_now)
{
    // Sound is mixed in the background rounds, which run on their beat only while a song
    // plays.
    bg_manager_set_beat(music_service != nullptr);
    if (ms_from_now == 0)
        return false;
    quiet_timer_kick();   // this pass may have installed a timer callback
    sleeps++;
    return wait_source.block(ms_from_now);
}

long long ms_to_wall_multiple(long long wall_ms, long long period_ms)
{
    if (period_ms <= 0)
        return 0;
    long long into = wall_ms % period_ms;
    if (into < 0)
        into += period_ms;
    return period_ms - into;
}

long wait_sleeps() { return sleeps; }
