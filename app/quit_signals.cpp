// SPDX-License-Identifier: MIT
// app/quit_signals.cpp -- see the header.
#include "app/quit_signals.h"

#include "video/event_wait.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t quit_signal = 0;   // written only by the handler

// Only what is safe inside a handler: a flag, and the eventfd write that wakes the loop.
void on_quit_signal(int sig)
{
    quit_signal = sig;
    wake_main_loop();
}

}   // namespace

void install_quit_signals()
{
    struct sigaction sa = {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // Also when the signal came in ignored (a game started with '&' from a script): the
    // library catches SIGINT regardless, and the run must end whole rather than half.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(sig, &sa, nullptr);
}

int quit_signal_seen() { return quit_signal; }
