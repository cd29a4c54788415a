// SPDX-License-Identifier: MIT
// dialogs/info_windows.cpp -- Help, Credits, About Tresselin and About Author.
//
// The product's own words live in the tables below. Nobody is named: the credits thank the
// libraries and tools the game is really made with, and the About windows speak of the project.
// Every address is in the example.org domain, which is reserved for exactly this.
#include "dialogs/info_windows.h"

#include "dialogs/dialog.h"
#include "gui/frame.h"
#include "video/system.h"

#include <allegro.h>

namespace {

constexpr TextColour BLUE = TEXT_BLUE, SALMON = TEXT_SALMON, TEAL = TEXT_TEAL, GREEN = TEXT_GREEN,
                     BROWN = TEXT_BROWN, LEAF = TEXT_LEAF, VIOLET = TEXT_VIOLET,
                     YELLOW = TEXT_YELLOW, CYAN = TEXT_CYAN, BLACK = TEXT_BLACK;

// How to play, in the window's white field.
//                                  x    y   colour bold  text
const WindowText HELP_TEXTS[] = {
    {18, 45, BLACK, true, "Object of the game"},
    {18, 62, BLACK, false, "You must move all the cards to the home cells(cells"},
    {18, 79, BLACK, false, "that are right side of the king) using free cells"},
    {18, 96, BLACK, false, "(cells that are left side of the king)."},
    {18, 138, BLACK, true, "Playing the game"},
    {18, 155, BLACK, false, "To move a(or group of) card click a card, then click"},
    {18, 172, BLACK, false, "where mouse turns into a arrow. To de-select the"},
    {18, 189, BLACK, false, "card, click the card again."},
    {18, 231, BLACK, true, "Note"},
    {18, 248, BLACK, false, "Use Alt + X to immediatly terminate the program."},
    {18, 265, BLACK, false, "When you terminate the program with a incomplete"},
    {18, 282, BLACK, false, "game then it will be taken as loss on the next"},
    {18, 299, BLACK, false, "instance when the program is run."}};

// Each library the game is built on, thanked for what it does in this build. The test tools
// stay out: the player never meets them.
//                                     x    y   colour bold  text
const WindowText CREDITS_TEXTS[] = {
    {13, 38, BLUE, false, "Thanks to"},
    {85, 38, SALMON, true, "Allegro 4"},
    {158, 38, BLUE, false, "for graphics, input, sound and timers."},
    {13, 55, BLUE, false, "Thanks to"},
    {85, 55, SALMON, true, "libmpg123"},
    {158, 55, BLUE, false, "for decoding the MP3 songs."},
    {13, 72, BLUE, false, "Thanks to"},
    {85, 72, SALMON, true, "JPGalleg"},
    {200, 72, BLUE, false, "and libjpeg-turbo for JPEGs."},
    {13, 89, BLUE, false, "Thanks to"},
    {85, 89, SALMON, true, "the DejaVu fonts and FreeType"},
    {14, 118, TEAL, false, "Allegro's datafiles carry the cards, the fonts and"},
    {14, 135, TEAL, false, "the skin. Our fonts are drawn from the DejaVu fonts,"},
    {14, 152, TEAL, false, "made into bitmap fonts by FreeType as the game is built."},
    {14, 181, GREEN, false, "Thanks to those who reported bugs, comments and those"},
    {14, 198, GREEN, false, "who enjoyed using this program."},
    {14, 227, TEAL, false, "Dedicated to everyone who writes and shares free software,"},
    {14, 244, TEAL, false, "to the people who keep its libraries alive and mended,"},
    {14, 261, TEAL, false, "and to every player who deals just one more game."}};

//                                   x    y   colour bold  text
const WindowText ABOUT_TEXTS[] = {
    {145, 38, SALMON, true, "Tresselin team"},
    {260, 38, BLUE, false, "makes this game"},
    {145, 56, BLUE, false, "and draws its cards, pictures and"},
    {145, 74, BLUE, false, "fonts with its own code."},
    {32, 115, BROWN, true, "Tresselin"},
    {92, 115, TEAL, false, "is a FreeCell solitaire with numbered"},
    {32, 132, TEAL, false, "MS and Mersenne Twister deals, animated moves,"},
    {32, 149, TEAL, false, "all-time statistics, pictures for the table and"},
    {32, 166, TEAL, false, "SONGBAY, a built-in MP3 player."},
    {32, 183, TEAL, false, "Enjoy!"},
    {32, 215, GREEN, false, "Any comments and bug reports are welcome."},
    {32, 232, GREEN, false, "Write to: tresselin@example.org"},
    {32, 249, GREEN, false, "Updates are posted at"},
    {32, 266, GREEN, false, "http://www.example.org/tresselin/"}};

// The project itself answers the form: born with its first commit, schooled in C++17.
//                                    x    y   colour bold  text
const WindowText AUTHOR_TEXTS[] = {
    {190, 38, LEAF, false, "NAME:"},
    {250, 38, SALMON, true, "the Tresselin team"},
    {190, 57, VIOLET, false, "SEX:"},
    {250, 57, VIOLET, false, "X"},
    {190, 76, YELLOW, false, "D.O.B:"},
    {250, 76, YELLOW, false, "13 Dec 2026"},
    {190, 95, BLUE, false, "UG:"},
    {250, 95, BLUE, false, "C++17 (Allegro 4)"},
    {190, 114, CYAN, false, "E-mail:"},
    {250, 114, CYAN, false, "tresselin@example.org"},
    {190, 133, BROWN, false, "YM!:"},
    {250, 133, BROWN, false, "none"},
    {32, 170, TEAL, false, "Our emblem: two cards and a note, drawn by our code."}};

template <int N> void print_texts(const WindowText (&texts)[N])
{
    FONT *f = dialog_font();
    for (const WindowText &t : texts) {
        const int c = makecol(t.colour.r, t.colour.g, t.colour.b);
        textout_ex(dialog_image, f, t.text, t.x, t.y, c, -1);
        if (t.bold)
            textout_ex(dialog_image, f, t.text, t.x + 1, t.y, c, -1);
    }
}

// A picture in a sunken panel, copied as it is (no transparency).
void framed_picture(int index, int x1, int y1, int x2, int y2)
{
    draw_frame(dialog_image, x1, y1, x2, y2, FRAME_SUNKEN, FRAME_COPY);
    BITMAP *pic = data_bitmap(index);
    blit(pic, dialog_image, 0, 0, x1 + 1, y1 + 1, pic->w, pic->h);
}

bool open_window(int w, int h, const char *title)
{
    if (!open_dialog_window(dialog_x(w), dialog_y(h), w, h))
        return false;
    draw_dialog_title(title);
    return true;
}

}   // namespace

void draw_watermark(int rows)
{
    if (!dialog_image)
        return;
    BITMAP *pic = data_bitmap(WATERMARK_PICTURE);
    const int ground = getpixel(pic, 0, 0);
    const int figure = getpixel(pic, 43, 23);
    // A picture of more than two colours gets its other colours left out of the stencil.
    for (int y = 0; y < WATERMARK_H; y++)
        for (int x = 0; x < WATERMARK_W; x++) {
            const int c = getpixel(pic, x, y);
            const bool light = c == figure && c != ground;
            putpixel(scratch_b, WATERMARK_X + x, WATERMARK_Y + y, light ? col_light : col_mask);
        }
    // Bricks: odd rows shifted half a figure and a gap to the right.
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < 4; k++) {
            const int x = r % 2 == 0 ? 130 * k - 65 : 130 * k + 5;
            masked_blit(scratch_b, dialog_image, WATERMARK_X, WATERMARK_Y, x, 70 * r + 30,
                        WATERMARK_W, WATERMARK_H);
        }
}

void open_help()
{
    if (!open_window(390, 340, "Help"))
        return;
    draw_frame(dialog_image, 8, 30, 380, 330, FRAME_CHECK_OFF, FRAME_COPY);
    rectfill(dialog_image, 10, 32, 378, 328, col_white);
    print_texts(HELP_TEXTS);
    show_dialog_window();
}

void open_credits()
{
    if (!open_window(412, 290, "Credits"))
        return;
    draw_watermark(6);
    print_texts(CREDITS_TEXTS);
    dialog_kind = DIALOG_CREDITS;
    show_dialog_window();
}

void open_about()
{
    if (!open_window(380, 296, "About Tresselin"))
        return;
    draw_watermark(4);
    framed_picture(ABOUT_PICTURE, 14, 34, 136, 96);
    print_texts(ABOUT_TEXTS);
    dialog_kind = DIALOG_ABOUT;
    show_dialog_window();
}

void open_about_author()
{
    if (!open_window(420, 200, "About Author"))
        return;
    draw_watermark(6);
    framed_picture(AUTHOR_PICTURE, 14, 34, 176, 156);
    print_texts(AUTHOR_TEXTS);
    dialog_kind = DIALOG_ABOUT_AUTHOR;
    show_dialog_window();
}
