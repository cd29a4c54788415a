// SPDX-License-Identifier: MIT
// app/startup.h -- the whole run: start-up, the main loop, shutdown.
#pragma once

// Returns the process exit code: 0 on every path, failures included.
int run_program();
