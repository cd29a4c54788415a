// SPDX-License-Identifier: MIT
// tests/support/config_text.cpp -- see the header.
#include "support/config_text.h"

#include <sstream>

std::string config_value_in(const std::string &text, const char *section, const char *key)
{
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            // The name runs up to ']'. When there is none, substr takes the rest of the line.
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (current != section || eq == std::string::npos)
            continue;
        std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        // Trims only trailing spaces from the key and leading spaces from the value. A value of
        // all spaces becomes "".
        k.erase(k.find_last_not_of(' ') + 1);
        v.erase(0, v.find_first_not_of(' '));
        // The first matching line in the section wins.
        if (k == key)
            return v;
    }
    return "";
}
