// SPDX-License-Identifier: MIT
// gui/text_fit.cpp -- see the header.
#include "gui/text_fit.h"

void fit_text(FONT *f, char *text, int max_w)
{
    if (!f || !text)
        return;
    // Whole characters off the end until it fits: the texts are a row's few dozen characters.
    for (int n = ustrlen(text); n > 0 && text_length(f, text) > max_w; n--)
        text[uoffset(text, n - 1)] = '\0';
    if (text_length(f, text) > max_w)
        text[0] = '\0';
}
