// SPDX-License-Identifier: MIT
// app/quit_signals.cpp -- see the header.
#include "app/quit_signals.h"

#include "video/event_wait.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile sig_atomic_t quit_signal = 0;      // written only by the handler
volatile sig_atomic_t loop_serves = 0;      // set once, before the loop starts

// Only what is safe inside a handler: a flag, the eventfd write that wakes the loop, _exit.
void on_quit_signal(int sig)
{
    quit_signal = sig;
    if (!loop_serves)
        _exit(0);   // see the header: nothing before the loop needs finishing
    wake_main_loop();
}

}   // namespace

void install_quit_signals()
{
    struct sigaction sa = {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(sig, &sa, nullptr);
}

void quit_signals_to_loop() { loop_serves = 1; }

int quit_signal_seen() { return quit_signal; }
