// SPDX-License-Identifier: MIT
// gui/text_fit.h -- names from the disk made fit to show. A name can hold any bytes: UTF-8
// letters from shops and rippers, or bytes that are no UTF-8 at all. A row or panel that prints
// one first makes it drawable in its font (shown_text), then cuts it by the width it measures
// (fit_text). Every cut falls between whole characters, so no half letter is ever stored or
// drawn. The library's text format stays its default, UTF-8.
#pragma once
#include <allegro.h>

// The character that starts at s: its bytes, 1 to 4 for a well-formed UTF-8 sequence, 1 for a
// byte that starts none, 0 at the terminator. *code gets the character, or -1 for such a byte.
int utf8_char(const char *s, int *code);
// Copies the longest start of src that fits size bytes with its terminator and ends between
// whole characters; the rest of dst is zeroed, as a record's fixed field wants it.
void copy_whole_chars(char *dst, int size, const char *src);
// The same for a name read from a fixed field of field_size bytes, which need not hold a
// terminator. A name that fills its field was cut by whoever wrote it: a character that field's
// end cut short goes as well, rather than leaving its first bytes.
void copy_field_chars(char *dst, int size, const char *field, int field_size);
// The first max_chars characters of name as f can draw them: a character f has as it is, any
// other (a control, a letter f lacks, a byte that starts no character) as one '?'. out is
// well-formed UTF-8 of at most size - 1 bytes, never more than name's own.
void shown_text(FONT *f, const char *name, char *out, int size, int max_chars);
// Cuts text in place, between whole characters, to its longest start that measures at most
// max_w pixels in f. Nothing is left of it when max_w is smaller than its first character.
void fit_text(FONT *f, char *text, int max_w);
