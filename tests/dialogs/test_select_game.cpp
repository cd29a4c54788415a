// SPDX-License-Identifier: MIT
// The Select Game number field: digits within 1..32000, a refused leading zero and sixth
// digit, Backspace, the caret's place, and the field copied to the screen after every key.
#include "../gui/interface_fixture.h"

using namespace ui;

namespace {

constexpr int WX = 285, WY = 215;
constexpr int BS = K_BACKSPACE;

// The high byte is a scan code. The field reads only the low byte for digits.
int digit(char c) { return 0x0B00 | c; }   // the scan code does not matter for digits

TEST(SelectGameField, Typing)
{
    struct Case {
        std::vector<int> keys;
        int number, digits;
        const char *shown;   // null: nothing printed
        const char *why;
    };
    const Case cases[] = {
        {{digit('3'), digit('2'), digit('0'), digit('0'), digit('0')},
         32000,
         5,
         "32000",
         "the largest game"},
        {{digit('3'), digit('2'), digit('0'), digit('0'), digit('0'), digit('1')},
         32000,
         5,
         "32000",
         "a sixth digit is refused"},
        {{digit('3'), digit('2'), digit('0'), digit('0'), digit('1')},
         3200,
         4,
         "3200",
         "32001 is too large"},
        {{digit('0')}, 0, 0, nullptr, "0 into the empty field shows nothing"},
        {{digit('0'), digit('7')}, 7, 1, "7", "then a 7"},
        {{BS}, 0, 0, nullptr, "Backspace on the empty field does nothing"},
        {{digit('5'), BS}, 0, 0, nullptr, "Backspace after one digit empties the field"},
        {{digit('1'), digit('2'), BS}, 1, 1, "1", "Backspace takes the last digit"},
        {{digit('9'), 0x1E61, 0x3900 | ' '}, 9, 1, "9", "other keys do nothing"},
    };
    for (const Case &c : cases) {
        prepare();
        // The request is raised by hand with the dialog marked pending, and the mouse move is then
        // expected to open Select Game.
        menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
        dialog_pending = 1;
        move_to(600, 500);
        ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
        for (int k : c.keys)
            keys_once(k);
        EXPECT_EQ(typed_number, c.number) << c.why;
        EXPECT_EQ(field_digits, c.digits) << c.why;

        BITMAP *im = dialog_image;
        // The caret is two columns wide, from 91 + 8 per digit, over rows 90..107. For example, 5
        // digits put it at columns 131 and 132.
        const int caret = 91 + 8 * c.digits;
        for (int y = 90; y <= 107; y++) {
            EXPECT_EQ(getpixel(im, caret, y), 0) << c.why << ": caret row " << y;
            EXPECT_EQ(getpixel(im, caret + 1, y), 0) << c.why << ": caret row " << y;
        }
        if (c.shown) {
            EXPECT_TRUE(shows_text(im, 89, 90, c.shown, 0)) << c.why;
        } else {
            // Only the caret inside the field.
            EXPECT_EQ(count_colour(im, 88, 89, 51, 20, 0), 2 * 18) << c.why;
            EXPECT_EQ(count_colour(im, 88, 89, 51, 20, col_white), 51 * 20 - 2 * 18) << c.why;
        }
        // A 55 x 24 area around the field is compared with the screen after every key sequence.
        EXPECT_TRUE(same_area(screen, WX + 86, WY + 87, im, 86, 87, 55, 24))
            << c.why << ": the field reached the screen";
        finish();
    }
}

}   // namespace
