// SPDX-License-Identifier: MIT
// app/main.cpp -- the executable's entry point.
#include "app/startup.h"

#include <allegro.h>

int main() { return run_program(); }
END_OF_MAIN()
