// SPDX-License-Identifier: MIT
// platform/session_bus.h -- the desktop's session bus (sd-bus), so the desktop's media keys and
// sound menu can reach the game. One connection for the run, served from the main loop's
// sleep: the loop's poll watches session_bus_fd() with session_bus_events(), and the pass that
// follows runs session_bus_process(). Nothing here has a thread of its own.
//
// Owns the connection. The player's remote control adds its objects through session_bus();
// nothing else talks to the bus.
#pragma once

struct sd_bus;

// Connects to the user's session bus: 0, or a negative errno when there is none (no address,
// nobody listening) and the game must run without it.
int session_bus_open();
// Asks the bus for name, or when another program holds it, for name.instance<pid>, as the
// desktop's media-player convention allows for second copies: 0, or a negative errno.
int session_bus_request_name(const char *name);
// Drops the connection (end of the run; tests between cases). Safe when none is open.
void session_bus_close();
// The connection, or null without one.
sd_bus *session_bus();

// What the loop's sleep watches: the descriptor (-1 without a bus), the poll events it waits
// for (POLLIN, and POLLOUT while a reply waits to be written), and the milliseconds until the
// library wants to run again on its own (-1: only traffic).
int session_bus_fd();
short session_bus_events();
long long session_bus_timeout_ms();
// Runs one message that arrived (its handler included). True when it did something, so the
// caller may call again; false once nothing is left, when the loop may sleep on the descriptor.
bool session_bus_process();
