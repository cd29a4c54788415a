// SPDX-License-Identifier: MIT
// platform/session_bus.cpp -- see the header.
#include "platform/session_bus.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace {

sd_bus *bus = nullptr;   // the run's one connection; null without a session bus

}   // namespace

int session_bus_open()
{
    if (bus)
        return 0;
    sd_bus *b = nullptr;
    const int r = sd_bus_open_user(&b);
    if (r < 0) {
        sd_bus_unref(b);
        return r;
    }
    bus = b;
    return 0;
}

int session_bus_request_name(const char *name)
{
    if (!bus)
        return -ENOTCONN;
    int r = sd_bus_request_name(bus, name, 0);
    if (r != -EEXIST)
        return r < 0 ? r : 0;
    char second[256];
    const int n = snprintf(second, sizeof second, "%s.instance%ld", name,
                           static_cast<long>(getpid()));
    if (n < 0 || n >= static_cast<int>(sizeof second))
        return -ENAMETOOLONG;
    r = sd_bus_request_name(bus, second, 0);
    return r < 0 ? r : 0;
}

void session_bus_close()
{
    // flush_close_unref: replies already queued still leave before the socket closes.
    bus = sd_bus_flush_close_unref(bus);
}

sd_bus *session_bus() { return bus; }

int session_bus_fd() { return bus ? sd_bus_get_fd(bus) : -1; }

short session_bus_events()
{
    const int e = bus ? sd_bus_get_events(bus) : 0;
    return e > 0 ? static_cast<short>(e) : 0;
}

long long session_bus_timeout_ms()
{
    uint64_t at = 0;
    if (!bus || sd_bus_get_timeout(bus, &at) < 0 || at == UINT64_MAX)
        return -1;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t now = static_cast<uint64_t>(ts.tv_sec) * 1000000u + ts.tv_nsec / 1000;
    if (at <= now)
        return 0;
    return static_cast<long long>((at - now + 999) / 1000);   // rounded up: never early
}

bool session_bus_process()
{
    if (!bus)
        return false;
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) {
        // The bus went away (the session ended): the game plays on without it, and the loop
        // must not keep waking on a dead descriptor.
        printf("The session bus went away (%s); playing on without it.\n", strerror(-r));
        fflush(stdout);
        session_bus_close();
        return false;
    }
    return r > 0;
}
