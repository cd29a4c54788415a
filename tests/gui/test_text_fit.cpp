// SPDX-License-Identifier: MIT
// Names from the disk made drawable and cut to their room: the list font's letters kept, every
// other character and every byte that starts none shown as one '?', and cuts by width between
// whole characters.
#include "gui/text_fit.h"
#include "support/headless.h"
#include "video/system.h"

#include <string>

namespace {

// Every test here uses the Headless32 fixture and gets its fonts from list_font() or
// dialog_font().
class TextFit : public Headless32 {};

TEST_F(TextFit, NamesShowTheLettersTheListFontHas)
{
    // Each case pairs the raw bytes of a name with the exact bytes expected back; why labels a
    // failure.
    struct Case {
        const char *name, *shown, *why;
    };
    // Valid characters the font lacks and bytes that start no character differ in their count of
    // marks: a three-byte character outside the font becomes one '?', while each byte of an
    // overlong form or a stray continuation byte becomes its own '?', so "\xc0\xaf\xc1\xbf" gives
    // four.
    const Case cases[] = {
        {"song.mp3", "song.mp3", "ASCII as it is"},
        {"D\xc3\xa9j\xc3\xa0 vu.mp3", "D\xc3\xa9j\xc3\xa0 vu.mp3", "Latin-1 letters"},
        {"\xc5\x81\xc3\xb3\x64\xc5\xba \xc5\x90sz", "\xc5\x81\xc3\xb3\x64\xc5\xba \xc5\x90sz",
         "Latin Extended-A letters"},
        {"\xc2\xa0\xc2\xa9\xc5\xbf", "\xc2\xa0\xc2\xa9\xc5\xbf", "the ranges' first and last"},
        {"\xe2\x99\xab.mp3", "?.mp3", "a character the font lacks: one mark for three bytes"},
        {"\xf0\x9f\x8e\xb5 x", "? x", "four bytes, one mark"},
        {"\xc6\x80", "?", "just past Latin Extended-A"},
        {"a\xc2\x85z", "a?z", "a C1 control"},
        {"tab\there\x7f", "tab?here?", "C0 controls and DEL"},
        {"caf\xe9.mp3", "caf?.mp3", "a Latin-1 byte is no UTF-8"},
        {"\xff\xfe.mp3", "??.mp3", "stray bytes, one mark each"},
        {"abc\xc3", "abc?", "a sequence cut short by the end"},
        {"\xc3z", "?z", "a sequence cut short by a letter, which stays"},
        {"\xc0\xaf\xc1\xbf", "????", "overlong forms"},
        {"\xed\xa0\x80x", "???x", "a surrogate"},
        {"\xf4\x90\x80\x80", "????", "past U+10FFFF"},
        {"\x80\xbf", "??", "continuation bytes alone"},
        {"", "", "empty"},
    };
    for (const Case &c : cases) {
        char out[64];
        // The limit of 40 counts characters, not bytes, so none of these names is cut, and 64
        // bytes hold the longest expected result.
        shown_text(list_font(), c.name, out, sizeof out, 40);
        EXPECT_EQ(std::string(out), c.shown) << c.why;
    }
}

TEST_F(TextFit, ShownTextKeepsItsBounds)
{
    char out[64];
    // With no font only ASCII is kept, so each two-byte letter becomes a single '?'.
    shown_text(nullptr, "D\xc3\xa9j\xc3\xa0 vu", out, sizeof out, 40);
    EXPECT_STREQ(out, "D?j? vu") << "without a font, ASCII only";
    shown_text(dialog_font(), "D\xc3\xa9j\xc3\xa0 vu", out, sizeof out, 40);
    EXPECT_STREQ(out, "D?j? vu") << "the dialog font has ASCII only";

    // Four bytes leave room for three bytes of text and the terminator: the first é takes two, the
    // second would need two more, so the result stops after one whole character.
    shown_text(list_font(), "\xc3\xa9\xc3\xa9\xc3\xa9", out, 4, 40);
    EXPECT_STREQ(out, "\xc3\xa9") << "the buffer's size cuts between whole characters";
    // A limit of two characters keeps two é, which are four bytes.
    shown_text(list_font(), "\xc3\xa9\xc3\xa9\xc3\xa9", out, sizeof out, 2);
    EXPECT_STREQ(out, "\xc3\xa9\xc3\xa9") << "a count of characters, not bytes";
    // A null name gives an empty string, so out is still a usable C string.
    shown_text(list_font(), nullptr, out, sizeof out, 40);
    EXPECT_STREQ(out, "");
}

TEST_F(TextFit, CutsByWidthFallBetweenWholeCharacters)
{
    FONT *f = list_font();
    const std::string e_acute = "\xc3\xa9", w_hat = "\xc5\xb4";   // é, Ŵ
    const int e_w = text_length(f, e_acute.c_str()), w_w = text_length(f, w_hat.c_str());
    ASSERT_GT(e_w, 0);
    ASSERT_NE(text_length(f, "^"), e_w + w_w) << "the letters are the font's own, not its mark";
    struct Case {
        std::string text;
        int max_w;
        std::string want;
        const char *why;
    };
    // With three é and a room of 3 * e_w - 1 pixels, the third letter overflows by one pixel and
    // is dropped whole; in the fourth case the room is narrower than Ŵ itself, so the result is
    // empty.
    const Case cases[] = {
        {e_acute + e_acute + e_acute, 2 * e_w, e_acute + e_acute, "exactly two"},
        {e_acute + e_acute + e_acute, 3 * e_w - 1, e_acute + e_acute, "a pixel short of three"},
        {w_hat + "W" + w_hat, w_w + text_length(f, "W"), w_hat + "W", "mixed"},
        {w_hat + "x", w_w - 1, "", "narrower than the first letter: nothing"},
        {"abc", 1000, "abc", "room to spare"},
    };
    for (const Case &c : cases) {
        char text[64];
        // fit_text cuts in place, so the text is first copied into a writable buffer large enough
        // for every case.
        snprintf(text, sizeof text, "%s", c.text.c_str());
        fit_text(f, text, c.max_w);
        EXPECT_EQ(std::string(text), c.want) << c.why;
        // The width bound must hold for every result, including the empty one.
        EXPECT_LE(text_length(f, text), c.max_w) << c.why;
    }
}

}   // namespace
