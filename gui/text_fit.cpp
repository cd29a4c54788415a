// SPDX-License-Identifier: MIT
// gui/text_fit.cpp -- see the header.
#include "gui/text_fit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool continues(unsigned char b) { return (b & 0xC0) == 0x80; }

bool font_has(FONT *f, int code)
{
    if (!f)
        return code >= 32 && code < 127;
    for (int r = 0, n = get_font_ranges(f); r < n; r++)
        if (get_font_range_begin(f, r) <= code && code <= get_font_range_end(f, r))
            return true;
    return false;
}

}   // namespace

int utf8_char(const char *s, int *code)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    const unsigned b = p[0];
    *code = static_cast<int>(b);
    if (b < 0x80)
        return b ? 1 : 0;
    // The second byte's range rules out overlong forms, the surrogates and anything past
    // U+10FFFF, as RFC 3629 does; the terminator ends every sequence, so nothing is read past it.
    int len = 0, low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    }
    if (len == 0 || p[1] < low || p[1] > high) {
        *code = -1;
        return 1;
    }
    unsigned c = b & (0x7F >> len);
    for (int i = 1; i < len; i++) {
        if (!continues(p[i])) {
            *code = -1;
            return 1;
        }
        c = (c << 6) | (p[i] & 0x3F);
    }
    *code = static_cast<int>(c);
    return len;
}

void copy_whole_chars(char *dst, int size, const char *src)
{
    if (!dst || size <= 0)
        return;
    int n = 0, code;
    for (int len; src && (len = utf8_char(src + n, &code)) > 0 && n + len < size;)
        n += len;
    if (n > 0)
        memcpy(dst, src, static_cast<size_t>(n));
    memset(dst + n, 0, static_cast<size_t>(size - n));
}

void copy_field_chars(char *dst, int size, const char *field, int field_size)
{
    if (!dst || size <= 0 || !field || field_size < 0)
        return;
    // Continuation bytes after the field make a character its end cut short read as whole, so
    // the cut below (at most size - 1 bytes) drops it; a name that ends inside the field never
    // reaches them.
    std::vector<char> name(static_cast<size_t>(field_size) + 4, '\x80');
    memcpy(name.data(), field, static_cast<size_t>(field_size));
    name.back() = '\0';
    const int cut = std::min(size, field_size + 1);
    copy_whole_chars(dst, cut, name.data());
    memset(dst + cut, 0, static_cast<size_t>(size - cut));
}

void shown_text(FONT *f, const char *name, char *out, int size, int max_chars)
{
    if (!out || size <= 0)
        return;
    const char *p = name ? name : "";
    int o = 0, code;
    for (int chars = 0, len; chars < max_chars && (len = utf8_char(p, &code)) > 0; chars++) {
        const bool keep = code >= 32 && code != 127 && font_has(f, code);
        const int bytes = keep ? len : 1;
        if (o + bytes > size - 1)
            break;
        if (keep)
            memcpy(out + o, p, static_cast<size_t>(len));
        else
            out[o] = '?';
        o += bytes;
        p += len;
    }
    out[o] = '\0';
}

void fit_text(FONT *f, char *text, int max_w)
{
    if (!f || !text)
        return;
    // The font has no kerning: a text measures the sum of its characters.
    int at = 0, w = 0, code;
    for (int len; (len = utf8_char(text + at, &code)) > 0; at += len) {
        char one[5] = {};
        memcpy(one, text + at, static_cast<size_t>(len));
        w += text_length(f, one);
        if (w > max_w)
            break;
    }
    text[at] = '\0';
}
