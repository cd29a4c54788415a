// SPDX-License-Identifier: MIT
// dialogs/info_windows.h -- the read-only windows of the Help menu: Help (how to play),
// Credits, About Tresselin and About Author. They have no buttons: the close box and Esc close
// them. Credits and the two About windows lie on a watermark of light suit figures; with one of
// them open and no game on the table, F2 deals a special layout (dialogs/dialog_keys).
#pragma once

// Texts of these windows are printed in these colours (makecol of red, green, blue).
struct TextColour {
    int r, g, b;
};
constexpr TextColour TEXT_BLUE = {0, 40, 192};
constexpr TextColour TEXT_SALMON = {248, 96, 88};
constexpr TextColour TEXT_TEAL = {0, 128, 128};
constexpr TextColour TEXT_GREEN = {40, 104, 0};
constexpr TextColour TEXT_BROWN = {152, 104, 0};
constexpr TextColour TEXT_LEAF = {48, 166, 0};
constexpr TextColour TEXT_VIOLET = {184, 128, 248};
constexpr TextColour TEXT_YELLOW = {248, 232, 16};
constexpr TextColour TEXT_CYAN = {72, 232, 248};
constexpr TextColour TEXT_BLACK = {0, 0, 0};

// One text of a window: where, in which colour, and whether it is bold (printed twice, the
// second time a pixel to the right).
struct WindowText {
    int x, y;
    TextColour colour;
    bool bold;
    const char *text;
};

// Fills the open dialog's image with `rows` rows of the watermark, laid like bricks: a stencil
// of picture 73 (its background transparent, its figure in col_light) built in scratch_b at
// (WATERMARK_X, WATERMARK_Y) and copied four times a row.
constexpr int WATERMARK_X = 500, WATERMARK_Y = 300;
constexpr int WATERMARK_W = 120, WATERMARK_H = 60;
void draw_watermark(int rows);

// Open each window centred on the screen. Help has no dialog_kind of its own (it stays 0).
void open_help();
void open_credits();        // dialog_kind 11
void open_about();          // dialog_kind 12
void open_about_author();   // dialog_kind 14
