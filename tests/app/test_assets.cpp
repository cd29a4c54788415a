// SPDX-License-Identifier: MIT
// The shipped game folder: data.dat, mplayer/mpdata.dat, bg/ and config.txt as the build made
// them. The program only ever uses these objects by index and size, and reads meaning into a few
// exact colours, so those are what is checked here.
#include "game/board.h"
#include "support/headless.h"
#include "video/config.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int OBJECTS = 85;
constexpr int DIALOG_FONT = 78, LIST_FONT = 79;

// Loads a datafile at the given depth and conversion, restoring the library's settings after.
DATAFILE *load_as(const char *path, int depth, int conversion)
{
    headless_library();
    const int old_depth = get_color_depth(), old_conversion = get_color_conversion();
    set_color_depth(depth);
    set_color_conversion(conversion);
    DATAFILE *d = load_datafile(path);
    set_color_depth(old_depth);
    set_color_conversion(old_conversion);
    return d;
}

int object_count(const DATAFILE *d)
{
    int n = 0;
    while (d[n].type != DAT_END) ++n;
    return n;
}

BITMAP *bmp(const DATAFILE *d, int i)
{
    return static_cast<BITMAP *>(d[i].dat);
}

Rgb colour(BITMAP *b, int x, int y)
{
    return pixel_rgb(b, x, y);
}

const Rgb RED{255, 0, 0}, BLACK{0, 0, 0}, YELLOW{255, 255, 0}, WHITE{255, 255, 255}, MAGENTA{255, 0, 255};

bool contains(BITMAP *b, const Rgb &c)
{
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (colour(b, x, y) == c) return true;
    return false;
}

class GameData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { data = load_as(GAME_DIR "/data.dat", 32, COLORCONV_TOTAL | COLORCONV_KEEP_TRANS); }
    static void TearDownTestSuite()
    {
        if (data) unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override { ASSERT_NE(data, nullptr) << "cannot load " GAME_DIR "/data.dat"; }
    static DATAFILE *data;
};
DATAFILE *GameData::data = nullptr;

TEST_F(GameData, HoldsEightyFiveObjectsByIndexWithTheirSizes)
{
    ASSERT_EQ(object_count(data), OBJECTS) << "a GrabberInfo object or a lost picture shifts every index";
    struct Range { int first, last, w, h; const char *what; };
    const Range sizes[] = {
        {0, 69, 71, 96, "card faces, back and spare backs"},
        {70, 71, 38, 38, "faces drawn in a 38 x 38 area"},
        {72, 72, 32, 32, "win picture"},
        {73, 74, 120, 60, "watermark and About picture"},
        {75, 75, 11, 20, "arrow pointer"},
        {76, 76, 14, 27, "column target pointer"},
        {77, 77, 9, 19, "cell target pointer"},
        {80, 80, 160, 120, "About Author picture"},
        {81, 81, 16, 16, "window icon"},
        {82, 82, 32, 32, "window icon"},
        {83, 83, 48, 48, "window icon"},
        {84, 84, 64, 64, "window icon"},
    };
    for (const Range &r : sizes)
        for (int i = r.first; i <= r.last; ++i) {
            ASSERT_EQ(data[i].type, DAT_BITMAP) << "object " << i << ": " << r.what;
            EXPECT_EQ(bmp(data, i)->w, r.w) << "object " << i << ": " << r.what;
            EXPECT_EQ(bmp(data, i)->h, r.h) << "object " << i << ": " << r.what;
            EXPECT_EQ(bitmap_color_depth(bmp(data, i)), 32) << "object " << i;
        }
    EXPECT_EQ(data[DIALOG_FONT].type, DAT_FONT);
    EXPECT_EQ(data[LIST_FONT].type, DAT_FONT);
}

// The selected card is drawn as a negative whose touch-up depends on which pure colours the
// picture holds: yellow marks a court card, red a red number card, black a black one.
TEST_F(GameData, CardFacesHoldThePureColoursTheSelectionLookReads)
{
    std::set<std::string> seen;
    for (int code = 0; code < 52; ++code) {
        BITMAP *b = bmp(data, code);
        const int rank = code / 4, suit = code % 4;
        const bool red = suit == 1 || suit == 2, court = rank >= 10;
        const bool yellow = contains(b, YELLOW), has_red = contains(b, RED), has_black = contains(b, BLACK);
        if (court) {
            EXPECT_TRUE(yellow) << "court card " << code << " would not keep the plain negative";
        } else {
            EXPECT_FALSE(yellow) << "number card " << code << " would be taken for a court card";
            if (red)
                EXPECT_TRUE(has_red) << "red card " << code;
            else {
                EXPECT_TRUE(has_black) << "black card " << code;
                EXPECT_FALSE(has_red) << "black card " << code << " would be taken for a red one";
            }
        }
        EXPECT_EQ(colour(b, 35, 2), WHITE) << "card " << code << " has a white face";
        EXPECT_EQ(colour(b, 35, 0), BLACK) << "card " << code << " has a black edge";
        std::string pixels;
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x) pixels += std::to_string(getpixel(b, x, y)) + ",";
        EXPECT_TRUE(seen.insert(pixels).second) << "card " << code << " looks like another card";
    }
}

// A covered card in a cascade shows only its top ROW_STRIP rows. Read as a person would, the
// left half of that strip is columns of ink: pixels at least half way from the white face to a
// full colour, measured on the channel that moved most, so red and black ink of the same
// coverage count alike and a faint anti-aliased fringe does not count. Row 0 and column 0 are
// the card's edge.
struct InkGroup {
    int first, last;
    std::string shape;   // the group's ink, row by row, '#' or '.'
    bool pure_red = false, pure_black = false;
};

std::vector<InkGroup> strip_ink_groups(BITMAP *b)
{
    const int top = 2, bottom = ROW_STRIP - 1, right = CARD_W / 2;   // row 1 holds the rounded corner
    auto ink = [&](int x, int y) {
        const Rgb c = pixel_rgb(b, x, y);
        return c != MAGENTA && 255 - std::min({c.r, c.g, c.b}) >= 128;
    };
    std::vector<InkGroup> groups;
    for (int x = 1; x <= right; ++x) {
        bool any = false;
        for (int y = top; y <= bottom; ++y) any = any || ink(x, y);
        if (!any) continue;
        // The two digits of "10" stand one column apart; rank and suit need a wider gap.
        if (groups.empty() || groups.back().last < x - 2) groups.push_back({x, x, "", false, false});
        groups.back().last = x;
    }
    for (InkGroup &g : groups)
        for (int y = top; y <= bottom; ++y) {
            for (int x = g.first; x <= g.last; ++x) {
                g.shape += ink(x, y) ? '#' : '.';
                g.pure_red = g.pure_red || pixel_rgb(b, x, y) == RED;
                g.pure_black = g.pure_black || pixel_rgb(b, x, y) == BLACK;
            }
            g.shape += '/';
        }
    return groups;
}

const char *const RANK_NAMES[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const char *const SUIT_NAMES[4] = {"clubs", "diamonds", "hearts", "spades"};

std::string card_name(int code)
{
    return std::string(RANK_NAMES[code / 4]) + " of " + SUIT_NAMES[code % 4];
}

// Every card of a cascade must be readable from its strip: rank and suit side by side in the
// left corner, the rank as the first group of ink and the suit as the second.
TEST_F(GameData, CoveredCardStripShowsRankThenSuit)
{
    std::vector<InkGroup> rank_group(52), suit_group(52);
    for (int code = 0; code < 52; ++code) {
        const std::vector<InkGroup> groups = strip_ink_groups(bmp(data, code));
        ASSERT_GE(groups.size(), 2u) << card_name(code) << ": the strip needs a rank and, apart from it, a suit";
        EXPECT_LT(groups[0].first, 8) << card_name(code) << ": the rank starts in the corner";
        rank_group[code] = groups[0];
        suit_group[code] = groups[1];
        const bool red = code % 4 == 1 || code % 4 == 2;
        EXPECT_TRUE(red ? groups[1].pure_red : groups[1].pure_black) << card_name(code) << ": the suit in the suit's colour";
        EXPECT_TRUE(red ? groups[0].pure_red : groups[0].pure_black) << card_name(code) << ": the rank in the suit's colour";
    }
    std::set<std::string> ranks;
    for (int rank = 0; rank < 13; ++rank) {
        ranks.insert(rank_group[rank * 4].shape);
        for (int suit = 1; suit < 4; ++suit)
            EXPECT_EQ(rank_group[rank * 4 + suit].shape, rank_group[rank * 4].shape)
                << card_name(rank * 4 + suit) << ": the same rank reads the same in every suit";
    }
    EXPECT_EQ(ranks.size(), 13u) << "every rank has a glyph of its own";
    // On the number cards the pips keep out of the strip, so its second group is the suit alone
    // and the same on all ten cards of a suit.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank < 10; ++rank)
            EXPECT_EQ(suit_group[rank * 4 + suit].shape, suit_group[suit].shape)
                << card_name(rank * 4 + suit) << " against the ace: the strip shows the suit and nothing else";
}

// Hearts against diamonds and clubs against spades share a colour: only the strip's suit sign
// tells them apart, on every rank.
TEST_F(GameData, CardsOfOneRankHaveDifferentStrips)
{
    for (int rank = 0; rank < 13; ++rank)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const int ca = rank * 4 + a, cb = rank * 4 + b;
                const std::vector<InkGroup> ga = strip_ink_groups(bmp(data, ca)), gb = strip_ink_groups(bmp(data, cb));
                ASSERT_GE(ga.size(), 2u) << card_name(ca);
                ASSERT_GE(gb.size(), 2u) << card_name(cb);
                EXPECT_NE(ga[1].shape, gb[1].shape) << card_name(ca) << " and " << card_name(cb) << " carry the same suit sign";
                EXPECT_FALSE(same_area(bmp(data, ca), 0, 0, bmp(data, cb), 0, 0, CARD_W, ROW_STRIP))
                    << card_name(ca) << " and " << card_name(cb) << " look alike when covered";
            }
}

// The corner index is repeated upside down in the bottom-right corner, so a card reads the same
// either way up.
TEST_F(GameData, CardCornersAreTheSameTurnedAround)
{
    for (int code = 0; code < 52; ++code) {
        BITMAP *b = bmp(data, code);
        int differing = 0;
        for (int y = 1; y < ROW_STRIP; ++y)
            for (int x = 1; x <= CARD_W / 2; ++x) differing += colour(b, x, y) != colour(b, CARD_W - 1 - x, CARD_H - 1 - y);
        EXPECT_EQ(differing, 0) << card_name(code);
    }
}

TEST_F(GameData, FacesAreTransparentOutsideTheAreaStartUpTreats)
{
    // Start-up turns the (0,0) colour transparent only in the top-left 32 x 32, so the face must
    // sit inside it and the rest of the 38 x 38 must already be the mask colour.
    for (int i : {70, 71}) {
        BITMAP *b = bmp(data, i);
        const Rgb key = colour(b, 0, 0);
        EXPECT_EQ(key, MAGENTA) << "object " << i;
        int face_pixels = 0;
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 38; ++x) {
                if (x >= 32 || y >= 32)
                    EXPECT_EQ(colour(b, x, y), key) << "object " << i << " at " << x << "," << y;
                else if (colour(b, x, y) != key)
                    ++face_pixels;
            }
        EXPECT_GT(face_pixels, 500) << "object " << i << " shows a face";
    }
    EXPECT_FALSE(same_area(bmp(data, 70), 0, 0, bmp(data, 71), 0, 0, 38, 38)) << "left and right faces differ";
}

TEST_F(GameData, WinPictureStandsOnFelt)
{
    // The 8-bit celebration shows it enlarged without transparency, on the felt table.
    EXPECT_EQ(colour(bmp(data, 72), 0, 0), (Rgb{0, 120, 0}));
}

TEST_F(GameData, WatermarkHasExactlyTwoColours)
{
    BITMAP *b = bmp(data, 73);
    const Rgb ground = colour(b, 0, 0), figure = colour(b, 43, 23);
    EXPECT_NE(ground, figure);
    int figure_pixels = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) {
            const Rgb c = colour(b, x, y);
            ASSERT_TRUE(c == ground || c == figure) << "third colour " << c << " at " << x << "," << y;
            figure_pixels += c == figure;
        }
    EXPECT_GT(figure_pixels, 600);
}

// Start-up cuts pictures 76 and 77 with the mask colour; what is left must be a whole pointer:
// nothing transparent inside it and a black outline along every cut.
TEST_F(GameData, TargetPointersSurviveTheirCutsAsOutlinedArrows)
{
    struct Cut { int x1, y1, x2, y2; bool line; };
    struct Case { int index; std::vector<Cut> cuts; };
    const Case cases[] = {
        {76, {{0, 0, 2, 12, false}, {11, 0, 13, 12, false}, {0, 26, 0, 17, true}, {1, 26, 1, 19, true},
              {2, 26, 2, 21, true}, {3, 26, 3, 23, true}, {4, 26, 4, 25, true}, {5, 26, 5, 26, true},
              {13, 26, 13, 17, true}, {12, 26, 12, 19, true}, {11, 26, 11, 21, true}, {10, 26, 10, 23, true},
              {9, 26, 9, 25, true}, {8, 26, 8, 26, true}}},
        {77, {{0, 6, 2, 18, false}, {6, 6, 8, 18, false}, {3, 0, 0, 3, true}, {2, 0, 0, 2, true},
              {1, 0, 0, 1, true}, {0, 0, 0, 0, true}, {5, 0, 8, 3, true}, {6, 0, 8, 2, true},
              {7, 0, 8, 1, true}, {8, 0, 8, 0, true}}},
    };
    const int mask = makecol32(255, 0, 255);
    for (const Case &c : cases) {
        BITMAP *src = bmp(data, c.index);
        const Bitmap held(32, src->w, src->h);
        BITMAP *b = held;
        ASSERT_NE(b, nullptr);
        blit(src, b, 0, 0, 0, 0, src->w, src->h);
        for (const Cut &k : c.cuts) {
            if (k.line)
                line(b, k.x1, k.y1, k.x2, k.y2, mask);
            else
                rectfill(b, k.x1, k.y1, k.x2, k.y2, mask);
        }
        auto kept = [&](int x, int y) { return x >= 0 && y >= 0 && x < b->w && y < b->h && getpixel(b, x, y) != mask; };
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x) {
                if (!kept(x, y)) {
                    EXPECT_EQ(getpixel(src, x, y), mask) << "object " << c.index << " paints a pixel the cut removes at " << x << "," << y;
                    continue;
                }
                const bool edge = !kept(x - 1, y) || !kept(x + 1, y) || !kept(x, y - 1) || !kept(x, y + 1);
                EXPECT_EQ(colour(b, x, y), edge ? BLACK : WHITE) << "object " << c.index << " at " << x << "," << y;
            }
    }
}

// Where the leftmost and rightmost ink of character k of s lies when s is printed at x.
std::pair<int, int> letter_ink(FONT *f, const std::string &s, size_t k, int x)
{
    const int at = x + text_length(f, s.substr(0, k).c_str());
    const Bitmap held(32, at + 40, text_height(f));
    BITMAP *b = held;
    clear_to_color(b, 0);
    textout_ex(b, f, s.substr(k, 1).c_str(), at, 0, makecol32(255, 255, 255), -1);
    int left = -1, right = -1;
    for (int cx = 0; cx < b->w; ++cx)
        for (int cy = 0; cy < b->h; ++cy)
            if (getpixel(b, cx, cy)) {
                if (left < 0) left = cx;
                right = cx;
            }
    return {left, right};
}

TEST_F(GameData, MenuUnderlinesFallUnderTheirMnemonicLetters)
{
    FONT *f = static_cast<FONT *>(data[DIALOG_FONT].dat);
    // Text, mnemonic position, where the text starts, the underline's columns.
    struct Case { const char *text; size_t letter; int x, u1, u2; };
    const Case cases[] = {
        {"Game", 0, 14, 14, 24},         {"Help", 0, 64, 63, 74},         {"Extra's", 0, 107, 106, 116},
        {"New Game", 0, 20, 19, 30},     {"Select Game", 0, 20, 20, 28},  {"Restart Game", 0, 20, 19, 30},
        {"Statistics", 1, 20, 28, 33},   {"Options", 0, 20, 20, 28},      {"Undo", 0, 20, 20, 29},
        {"Exit", 1, 20, 29, 34},         {"Help", 0, 20, 19, 30},         {"Credits", 0, 20, 20, 29},
        {"About Tresselin", 0, 20, 19, 29}, {"About Author", 1, 20, 30, 36}, {"Change Background", 0, 20, 19, 30},
        {"SONGBAY", 0, 20, 20, 28},
    };
    for (const Case &c : cases) {
        auto [l, r] = letter_ink(f, c.text, c.letter, c.x);
        ASSERT_GE(l, 0) << c.text;
        const int overlap = std::min(r, c.u2) - std::max(l, c.u1) + 1;
        EXPECT_GE(overlap * 4, (r - l + 1) * 3) << c.text << ": ink " << l << ".." << r << " under " << c.u1 << ".." << c.u2;
        EXPECT_LE(l - c.u1, 3) << c.text << ": the underline starts well before the letter";
        EXPECT_LE(c.u2 - r, 3) << c.text << ": the underline runs on past the letter";
    }
}

TEST_F(GameData, FontsFitTheLinesTheyAreGiven)
{
    FONT *dialog = static_cast<FONT *>(data[DIALOG_FONT].dat);
    FONT *list = static_cast<FONT *>(data[LIST_FONT].dat);
    EXPECT_EQ(text_height(dialog), 16) << "menu rows, dialog lines 17 apart, the 80 x 16 game label";
    EXPECT_EQ(text_height(list), 14) << "list rows are 16 apart with the text two rows down";
    int caps = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char s[2] = {c, 0};
        if (c != 'I' && c != 'J') caps += text_length(dialog, s);
    }
    EXPECT_NEAR(caps / 24.0, 9.5, 1.0) << "capitals about 9 to 11 pixels wide";
    EXPECT_LE(text_length(dialog, "12:59 PM"), 55) << "the clock's area is 55 pixels wide";
    EXPECT_LE(text_length(list, "12:34"), 32) << "song length between x 340 and the row's end at 372";
    EXPECT_LE(text_length(dialog, "You must move all the cards to the home cells(cells"), 360) << "Help window text field";
    EXPECT_LE(text_length(list, "abcdefghijklmnopqrstuvwxyzABCDEFGH"), 250) << "34 characters in a browser row";
}

// Every printable ASCII character of the list font, pixel for pixel as the font drew them
// before it gained its accented letters: the rows, the details and the browser's lines keep
// every pixel their ASCII names had.
TEST_F(GameData, TheListFontKeepsItsAsciiGlyphs)
{
    FONT *list = static_cast<FONT *>(data[LIST_FONT].dat);
    const Bitmap sheet(32, 400, 3 * 16);
    clear_to_color(sheet.b, makecol32(255, 255, 255));
    for (int line = 0; line < 3; ++line) {
        char text[40] = {};
        for (int i = 0; i < 32 && 32 + line * 32 + i < 127; ++i)
            text[i] = static_cast<char>(32 + line * 32 + i);
        textout_ex(sheet.b, list, text, 2, 1 + line * 16, makecol32(0, 0, 0), -1);
    }
    EXPECT_TRUE(matches_picture(sheet.b, 0, 0, 400, 3 * 16, "list_font_ascii.pcx"));
}

// Names on the disk are UTF-8: the list font has the Latin-1 Supplement and Latin Extended-A
// besides ASCII, and an accented letter is its own glyph, its base letter with a mark added,
// not the library's '^' for a letter a font lacks.
TEST_F(GameData, TheListFontHasTheAccentedLetters)
{
    FONT *list = static_cast<FONT *>(data[LIST_FONT].dat);
    ASSERT_EQ(get_font_ranges(list), 2);
    EXPECT_EQ(get_font_range_begin(list, 0), 32);
    EXPECT_EQ(get_font_range_end(list, 0), 126);
    EXPECT_EQ(get_font_range_begin(list, 1), 0xA0);
    EXPECT_EQ(get_font_range_end(list, 1), 0x17F);
    EXPECT_EQ(get_font_ranges(static_cast<FONT *>(data[DIALOG_FONT].dat)), 1) << "ASCII only";

    // Ink of s as a set of pixels, white on black.
    auto ink = [&](const char *s) {
        const Bitmap b(32, 20, text_height(list));
        clear_to_color(b.b, 0);
        textout_ex(b.b, list, s, 0, 0, makecol32(255, 255, 255), -1);
        std::set<std::pair<int, int>> px;
        for (int y = 0; y < b.b->h; ++y)
            for (int x = 0; x < b.b->w; ++x)
                if (getpixel(b.b, x, y)) px.insert({x, y});
        return px;
    };
    struct Case { const char *accented, *base; };
    const Case cases[] = {
        {"\xc3\xa9", "e"}, {"\xc3\xbc", "u"}, {"\xc3\xb6", "o"}, {"\xc3\xb1", "n"}, {"\xc3\xa7", "c"},
        {"\xc3\x89", "E"}, {"\xc3\x9c", "U"}, {"\xc5\x81", "L"}, {"\xc5\xbe", "z"}, {"\xc5\xa0", "S"},
    };
    for (const Case &c : cases) {
        const auto a = ink(c.accented), b = ink(c.base);
        EXPECT_EQ(text_length(list, c.accented), text_length(list, c.base)) << c.accented;
        EXPECT_TRUE(std::includes(a.begin(), a.end(), b.begin(), b.end())) << c.accented << " holds " << c.base;
        EXPECT_GT(a.size(), b.size()) << c.accented << " has its mark";
    }
}

TEST(PlayerSkin, HoldsAHighColourAndAPaletteSkinOfTheLayoutSize)
{
    DATAFILE *d = load_as(GAME_DIR "/mplayer/mpdata.dat", 32, COLORCONV_NONE);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(object_count(d), 2);
    BITMAP *hi = bmp(d, 0), *pal = bmp(d, 1);
    EXPECT_EQ(bitmap_color_depth(hi), 32);
    EXPECT_EQ(bitmap_color_depth(pal), 8);
    for (BITMAP *b : {hi, pal}) {
        EXPECT_GE(b->w, 400);
        EXPECT_GE(b->h, 552);
    }
    // The 8-bit skin's indices are default-palette colours close to the high-colour skin, and
    // never index 0, which the 8-bit modes draw as transparent.
    double diff = 0;
    int samples = 0;
    for (int y = 0; y < 552; y += 7)
        for (int x = 0; x < 400; x += 7) {
            const int i = getpixel(pal, x, y);
            ASSERT_NE(i, 0) << x << "," << y;
            const Rgb h = colour(hi, x, y);
            diff += std::abs(h.r - default_palette[i].r * 255 / 63) + std::abs(h.g - default_palette[i].g * 255 / 63) +
                    std::abs(h.b - default_palette[i].b * 255 / 63);
            ++samples;
        }
    EXPECT_LT(diff / samples / 3, 20.0) << "mean colour distance between the two skins";
    // The scroll track carries the dots the player paints, so clearing the list looks the same.
    const int face8 = bestfit_color(default_palette, 202 >> 2, 202 >> 2, 202 >> 2);
    for (int y = 186; y <= 474; y += 37) {
        const int dot = y % 2 == 0 ? 377 : 376;
        EXPECT_EQ(colour(hi, dot, y), (Rgb{230, 230, 230})) << "row " << y;
        EXPECT_EQ(colour(hi, dot + 1, y), WHITE) << "row " << y;
        EXPECT_EQ(getpixel(pal, dot, y), face8) << "row " << y;
    }
    unload_datafile(d);
}

TEST(TableBackgrounds, LoadAndTileWithoutSeams)
{
    headless_library();
    jpgalleg_init();
    const char *names[] = {"blue_angle_swirl.jpg", "green_felt.jpg", "dusk_marble.jpg", "golden_dunes.jpg"};
    const int old_depth = get_color_depth();
    set_color_depth(32);
    for (const char *name : names) {
        const std::string path = std::string(GAME_DIR "/bg/") + name;
        const Bitmap held(load_jpg(path.c_str(), nullptr));
        BITMAP *b = held;
        ASSERT_NE(b, nullptr) << path;
        EXPECT_GE(b->w, 128);
        EXPECT_GE(b->h, 128);
        // Across the wrap the picture should change no more than between two inner neighbours.
        auto step = [&](int x1, int y1, int x2, int y2) {
            const Rgb a = colour(b, x1, y1), c = colour(b, x2, y2);
            return std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
        };
        double seam_x = 0, inner_x = 0, seam_y = 0, inner_y = 0;
        for (int y = 0; y < b->h; ++y) {
            seam_x += step(b->w - 1, y, 0, y);
            inner_x += step(b->w / 2 - 1, y, b->w / 2, y);
        }
        for (int x = 0; x < b->w; ++x) {
            seam_y += step(x, b->h - 1, x, 0);
            inner_y += step(x, b->h / 2 - 1, x, b->h / 2);
        }
        EXPECT_LT(seam_x / b->h, 2.0 * inner_x / b->h + 6.0) << name << ": left and right edges do not meet";
        EXPECT_LT(seam_y / b->w, 2.0 * inner_y / b->w + 6.0) << name << ": top and bottom edges do not meet";
    }
    set_color_depth(old_depth);
}

// A PNG decoded by libpng into 8-bit RGBA, whatever way the file stores its pixels.
struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;   // why libpng refused the file
    const uint8_t *at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Png read_png(const std::string &path)
{
    Png p;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        p.error = png.message;
        return p;
    }
    png.format = PNG_FORMAT_RGBA;
    p.w = static_cast<int>(png.width);
    p.h = static_cast<int>(png.height);
    p.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, p.rgba.data(), 0, nullptr))
        p.error = png.message;
    png_image_free(&png);
    return p;
}

// The package installs these in the hicolor theme as the desktop's application icon: square,
// transparent around a picture of cards (white faces, black edges, a red suit) in every size a
// desktop asks for.
TEST(DesktopIcons, AreSquarePngsWithTransparentSurroundings)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string path = std::string(BUILD_DIR "/icons/tresselin-") + std::to_string(size) + ".png";
        const Png p = read_png(path);
        ASSERT_EQ(p.error, "") << path;
        EXPECT_EQ(p.w, size) << path;
        EXPECT_EQ(p.h, size) << path;
        for (auto [cx, cy] : {std::pair<int, int>{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(p.at(cx, cy)[3], 0) << path << " at " << cx << "," << cy;
        int opaque = 0, partly = 0;
        std::set<uint32_t> used;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t *c = p.at(x, y);
                if (c[3] == 255) {
                    ++opaque;
                    used.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
                } else if (c[3] != 0) {
                    ++partly;
                }
            }
        EXPECT_EQ(partly, 0) << path << ": every pixel is either picture or background";
        EXPECT_GT(opaque, size * size / 4) << path << ": too little picture";
        EXPECT_LT(opaque, size * size * 9 / 10) << path << ": the background should show around it";
        for (uint32_t c : {0xFFFFFFu, 0x000000u, 0xFF0000u})
            EXPECT_TRUE(used.count(c)) << path << std::hex << " lacks " << c;
    }
}

// The window's icon (data.dat, handed to the desktop as _NET_WM_ICON) is the menu's icon: pixel
// for pixel the same picture at the sizes both have.
TEST_F(GameData, WindowIconsAreTheDesktopIcons)
{
    const int sizes[] = {16, 32, 48, 64};
    for (int i = 0; i < 4; ++i) {
        const int size = sizes[i];
        BITMAP *icon = bmp(data, 81 + i);
        const Png p = read_png(BUILD_DIR "/icons/tresselin-" + std::to_string(size) + ".png");
        ASSERT_EQ(p.error, "") << size;
        ASSERT_EQ(icon->w, p.w);
        ASSERT_EQ(icon->h, p.h);
        int differ = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t *c = p.at(x, y);
                const Rgb got = colour(icon, x, y);
                const bool clear = got == MAGENTA;
                differ += c[3] == 0 ? !clear : (clear || got != Rgb{c[0], c[1], c[2]});
            }
        EXPECT_EQ(differ, 0) << size << " x " << size;
    }
}

// Read through the program's own reader, from a copy in a folder of the test's own, as a
// first start reads it.
TEST(ShippedConfig, StartsTheWindowedPictureTableWithThePlayer)
{
    headless_library();
    const std::string dir = make_temp_dir("config");
    ASSERT_FALSE(dir.empty());
    std::error_code ec;
    std::filesystem::copy_file(GAME_DIR "/config.txt", dir + "/config.txt", ec);
    ASSERT_FALSE(ec) << GAME_DIR "/config.txt";
    struct Settings {
        int fullscreen, status_bar, color, mplayer, background, custom_driver_name, custom_driver;
        int custom_w, custom_h, ms_deal, alrand_deal, animation, animation_speed;
        double scale;
        std::string bg;
    };
    auto now = [] {
        return Settings{fullscreen, status_bar, color, mplayer, background, custom_driver_name,
                        custom_driver, custom_w, custom_h, ms_deal, alrand_deal, animation,
                        animation_speed, scale, bg};
    };
    const Settings saved = now();
    enter_dir(dir);
    read_config();
    const Settings got = now();

    // Each key is written in the file, not left to the reader's default.
    const char *keys[][2] = {
        {"tresselin", "fullscreen"},  {"tresselin", "status_bar"},   {"tresselin", "color"},
        {"tresselin", "mplayer"},     {"tresselin", "background"},   {"tresselin", "bg"},
        {"tresselin", "custom_driver_name"}, {"tresselni", "custom_driver"},
        {"tresselni", "custom_w"},    {"tresselni", "custom_h"},     {"settings", "ms_deal"},
        {"settings", "alrand_deal"},  {"settings", "animation"},     {"settings", "animation_speed"},
        {"tresselin", "scale"},
    };
    for (const auto &k : keys)
        EXPECT_NE(get_config_string(k[0], k[1], nullptr), nullptr) << "[" << k[0] << "] " << k[1];
    set_config_file("/nonexistent/none.cfg");
    restore_cwd();
    std::filesystem::remove_all(dir, ec);
    fullscreen = saved.fullscreen;
    status_bar = saved.status_bar;
    color = saved.color;
    mplayer = saved.mplayer;
    background = saved.background;
    custom_driver_name = saved.custom_driver_name;
    custom_driver = saved.custom_driver;
    custom_w = saved.custom_w;
    custom_h = saved.custom_h;
    ms_deal = saved.ms_deal;
    alrand_deal = saved.alrand_deal;
    animation = saved.animation;
    animation_speed = saved.animation_speed;
    scale = saved.scale;
    snprintf(bg, sizeof bg, "%s", saved.bg.c_str());

    EXPECT_EQ(got.fullscreen, 0) << "the desktop draws the title bar";
    EXPECT_EQ(got.status_bar, 0);
    EXPECT_EQ(got.color, 32);
    EXPECT_EQ(got.mplayer, 1);
    EXPECT_EQ(got.background, 1);
    EXPECT_EQ(got.bg, "blue_angle_swirl.jpg");
    EXPECT_EQ(got.custom_driver_name, 2);
    EXPECT_EQ(got.custom_driver, 1);
    EXPECT_EQ(got.custom_w, 800);
    EXPECT_EQ(got.custom_h, 600);
    EXPECT_EQ(got.ms_deal, 1);
    EXPECT_EQ(got.alrand_deal, 0);
    EXPECT_EQ(got.animation, 1);
    EXPECT_EQ(got.animation_speed, 20);
    EXPECT_EQ(got.scale, 0) << "the window fits the screen";
}

}  // namespace
