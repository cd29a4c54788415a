// SPDX-License-Identifier: MIT
// tests/support/config_text.h -- a key of a config.txt as written on disk, read independently of
// the library that wrote it.
#pragma once
#include <string>

// The value of key in [section] of the text, spaces round '=' taken off; "" when it is not there.
std::string config_value_in(const std::string &text, const char *section, const char *key);
