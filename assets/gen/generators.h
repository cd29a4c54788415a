// SPDX-License-Identifier: MIT
// assets/gen/generators.h -- every picture the game ships, each painted by one function.
#pragma once

#include "image.h"
#include "text.h"

#include <string>

struct FontSet {
    Typeface sans;   // DejaVu Sans
    Typeface bold;   // DejaVu Sans Bold
    FontSet(const std::string &sans_path, const std::string &bold_path)
        : sans(sans_path), bold(bold_path)
    {
    }
    bool ok() const { return sans.ok() && bold.ok(); }
};

constexpr int CARD_W = 71, CARD_H = 96;
constexpr int CARD_SIZED_PICTURES = 70;   // faces 0..51, the back 52, spare backs 53..69

// Card faces by card code: rank code / 4 (0 ace .. 12 king), suit code % 4.
Image make_card_face(int code, FontSet &fonts);
// Card backs: variant 0 is the game's back (object 52), 1..17 the spare designs.
Image make_card_back(int variant);

Image make_face_picture(bool looking_right);   // objects 70 and 71
Image make_win_picture();                      // object 72
Image make_watermark();                        // object 73
Image make_about_picture(FontSet &fonts);      // object 74
Image make_arrow_pointer();                    // object 75
Image make_column_pointer();                   // object 76
Image make_cell_pointer();                     // object 77
Image make_author_picture();                   // object 80: the project's emblem
// The desktop icon, size x size, transparent (MAGENTA) around two fanned cards and a note.
Image make_app_icon(int size);
// The sizes of the hicolor icon theme a desktop looks in, 16 to 256.
constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// The player skin, 400 x 552. flat keeps to plain colours that survive the 8-bit palette.
Image make_player_skin(FontSet &fonts, bool flat);

struct Background {
    const char *file;   // name under bg/
    Image (*paint)();
};
extern const Background BACKGROUNDS[];
extern const int BACKGROUND_COUNT;
