// SPDX-License-Identifier: MIT
// The cell row: outlines on felt, tinted patches on a picture, the face box, and the row put on
// the screen with the left-looking face.
#include "support/headless.h"
#include "table/cells.h"
#include "table/face.h"
#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

namespace {

// Each test gets a 32-bit headless program with the pointer at (400, 400) and its previous place
// the same.
class Cells : public Headless32 {
protected:
    void SetUp() override
    {
        Headless32::SetUp();
        pointer_x = pointer_prev_x = 400;
        pointer_y = pointer_prev_y = 400;
    }
    // A flat picture already tiled into table_image, as compose_screen leaves it.
    void picture(int r, int g, int b, int full)
    {
        background = 1;
        fullscreen = full;
        status_bar = 0;
        clear_to_color(table_image, makecol(r, g, b));
    }
};

// One probe: an offset from the row's top-left corner, the colour expected there and a label for
// the failure message.
struct Px {
    int dx, dy;   // from (x0, y0)
    Rgb want;
    const char *what;
};

// Reads table_image, where draw_cells paints the row.
void check_row(const std::vector<Px> &probes, int x0, int y0, const char *picture)
{
    for (const Px &p : probes)
        EXPECT_EQ(pixel_rgb(table_image, x0 + p.dx, y0 + p.dy), p.want)
            << picture << ": " << p.what << " at +" << p.dx << ",+" << p.dy;
}

TEST_F(Cells, BlackPicture)
{
    picture(0, 0, 0, 1);
    draw_cells();
    // Full screen without the status bar puts the row's top-left at (69, 50).
    const int x0 = 69, y0 = 50;
    // Full-screen face box: kx = x0 + 292 + 18, ky = y0 + 26, bottom row y0 + 63.
    const int kx = 310, ky = 26, kb = 63;
    // On a dark picture the cell patches are lightened by 35 and the box inside by 20; the box's
    // top and left edges reach 55 while its bottom and right edges stay black.
    const Rgb cell{35, 35, 35}, box{20, 20, 20}, lit{55, 55, 55}, black{0, 0, 0};
    // Patches are 71 by 96 pixels at a pitch of 73, with two bare columns between; the four home
    // cells start 370 right of x0.
    check_row({{0, 0, cell, "first free cell corner"},
               {70, 95, cell, "its far corner"},
               {71, 10, black, "gap"},
               {72, 10, black, "gap: cells are 73 apart"},
               {73, 0, cell, "second free cell"},
               {219 + 70, 95, cell, "fourth free cell"},
               {kx + 5, ky + 5, box, "face box inside"},
               {kx + 36, kb - 1, box, "face box inside, far corner"},
               {kx + 5, ky, lit, "top edge"},
               {kx + 36, ky, lit, "top edge end"},
               {kx, ky + 5, lit, "left edge"},
               {kx, kb - 1, lit, "left edge above the lowest row"},
               {kx, kb, cell, "lowest pixel of the left edge"},
               {kx + 5, kb, black, "bottom edge"},
               {kx + 37, kb, black, "bottom-right corner"},
               {kx + 37, ky, black, "right edge top"},
               {kx + 37, ky + 5, black, "right edge"},
               {kx + 38, ky + 5, black, "outside the box"},
               {kx - 1, ky + 5, black, "outside the box"},
               {kx + 5, ky - 1, black, "above the box"},
               {370, 0, cell, "first home cell"},
               {369, 0, black, "left of it"},
               {370 + 3 * 73 + 70, 95, cell, "last home cell's far corner"},
               {370 + 3 * 73 + 71, 95, black, "right of it"},
               {10, 96, black, "below the row"}},
              x0, y0, "black");
}

TEST_F(Cells, WhiteAndRedPictures)
{
    struct Case {
        int r, g, b;
        Rgb cell, box;
        const char *why;
    };
    // A picture is light when any component exceeds 134; then the cells are darkened by 35 and the
    // box by 20, each component clamped at 0, so 200,10,10 gives 165,0,0 and 180,0,0.
    const Case cases[] = {
        {255, 255, 255, {220, 220, 220}, {235, 235, 235}, "light: darkened"},
        {200, 10, 10, {165, 0, 0}, {180, 0, 0}, "one component above 134 darkens all three"},
        {134, 134, 134, {169, 169, 169}, {154, 154, 154}, "134 still counts as dark"},
        {10, 250, 10, {0, 215, 0}, {0, 230, 0}, "clamped at 0"},
    };
    for (const Case &c : cases) {
        picture(c.r, c.g, c.b, 0);
        draw_cells();
        // Bars off, not full screen: x0 4, y0 23; the box starts at x0 + 292 + 9.
        check_row({{5, 5, c.cell, "free cell"},
                   {350 + 5, 5, c.cell, "first home cell"},
                   {301 + 10, 26 + 10, c.box, "face box inside"},
                   {71, 5, {c.r, c.g, c.b}, "gap untouched"}},
                  4, 23, c.why);
    }
}

TEST(CellColours, DarkenAndLighten)
{
    // No fixture here, so the 32-bit set-up is done by hand.
    headless_setup(32);
    struct Case {
        Rgb in, dark, light;
    };
    // darken_60 takes 60 from each component and lighten_35 adds 35, clamped to 0..255: 100,30,250
    // gives 40,0,190 and 135,65,255.
    const Case cases[] = {
        {{100, 30, 250}, {40, 0, 190}, {135, 65, 255}},
        {{0, 0, 0}, {0, 0, 0}, {35, 35, 35}},
        {{255, 255, 255}, {195, 195, 195}, {255, 255, 255}},
    };
    for (const Case &c : cases) {
        const int col = makecol(c.in.r, c.in.g, c.in.b);
        const int d = darken_60(col), l = lighten_35(col);
        EXPECT_EQ((Rgb{getr(d), getg(d), getb(d)}), c.dark) << c.in;
        EXPECT_EQ((Rgb{getr(l), getg(l), getb(l)}), c.light) << c.in;
    }
}

TEST_F(Cells, FeltOutlinesBothLayouts)
{
    struct Layout {
        int fullscreen, status_bar;
        int x0, y0, box_x, home_x;
    };
    // box_x: left of the raised face box; home_x: left of the first home cell.
    const Layout layouts[] = {{0, 0, 4, 23, 4 + 288 + 14, 4 + 288 + 65},
                              {1, 0, 69, 50, 69 + 288 + 20, 69 + 288 + 78},
                              {0, 1, 4, 50, 4 + 288 + 14, 4 + 288 + 65}};
    // On felt the cells are 72 by 97 outlines with no gap between them, black on the top and left
    // and bright green on the bottom and right, the top-right corner left as felt; the face box
    // takes the reverse colours.
    for (const Layout &l : layouts) {
        background = 0;
        fullscreen = l.fullscreen;
        status_bar = l.status_bar;
        clear_to_color(table_image, col_felt);
        draw_cells();
        struct P {
            int x, y, colour;
            const char *what;
        };
        const P probes[] = {
            {l.x0, l.y0, col_black, "free cell top-left"},
            {l.x0 + 71, l.y0 + 96, col_bright_green, "free cell bottom-right"},
            {l.x0 + 71, l.y0, col_felt, "free cell top-right corner"},
            {l.x0 + 72, l.y0, col_black, "next cell 72 further"},
            {l.x0 + 216 + 71, l.y0 + 50, col_bright_green, "fourth cell right edge"},
            {l.box_x, l.y0 + 26, col_bright_green, "box raised top-left"},
            {l.box_x + 37, l.y0 + 63, col_black, "box bottom-right"},
            {l.box_x + 10, l.y0 + 40, col_felt, "box inside"},
            {l.home_x, l.y0, col_black, "first home cell"},
            {l.home_x + 3 * 72 + 71, l.y0 + 96, col_bright_green, "last home cell"},
            {l.home_x + 4 * 72, l.y0, col_felt, "no fifth home cell"},
        };
        for (const P &p : probes)
            EXPECT_EQ(getpixel(table_image, p.x, p.y), p.colour)
                << "layout " << l.fullscreen << l.status_bar << ": " << p.what;
    }
}

// The row reaches back_buffer and the screen with the face picture, and the pointer stays on top.
TEST_F(Cells, RowGoesOnScreenWithTheLeftFace)
{
    struct Layout {
        int fullscreen, background;
        int face_x;
        int x0, width;
    };
    const Layout layouts[] = {{0, 0, 309, 4, 4 + 641},
                              {1, 0, 380, 69, 69 + 654 - 40},
                              {0, 1, 308, 4, 4 + 642},
                              {1, 1, 382, 69, 69 + 662 - 40}};
    for (const Layout &l : layouts) {
        fullscreen = l.fullscreen;
        status_bar = 1;
        background = l.background;
        // The table gets the layout's look; back_buffer and screen get marker colours, so anything
        // draw_cells did not touch stays recognisable.
        clear_to_color(table_image, l.background ? makecol(90, 60, 30) : col_felt);
        clear_to_color(back_buffer, makecol(1, 2, 3));
        clear_to_color(screen, makecol(4, 5, 6));
        // Starting faced right makes draw_cells turn the face left, which the state check and the
        // expected picture rely on.
        face_state = FACE_RIGHT;
        // The pointer rests on the row.
        pointer_x = pointer_prev_x = 100;
        pointer_y = pointer_prev_y = 60;
        // Puts the pointer into back_buffer with what it covers saved in pointer_under, as a
        // resting pointer is kept.
        blit(back_buffer, pointer_under, 100, 60, 0, 0, pointer_w, pointer_h);
        masked_blit(pointer_sprite, back_buffer, 0, 0, 100, 60, pointer_w, pointer_h);

        draw_cells();
        EXPECT_EQ(face_state, FACE_LEFT);
        const int y0 = 50;
        // want is the expected back_buffer: the marker colour, 100 rows of table_image from the
        // row's corner, and the left face 29 rows below the row's top at face_x.
        Bitmap want(800, 600);
        clear_to_color(want, makecol(1, 2, 3));
        blit(table_image, want, l.x0, y0, l.x0, y0, l.width, 100);
        draw_sprite(want, data_bitmap(FACE_LEFT_PICTURE), l.face_x, y0 + 29);
        // bare is back_buffer with the pointer's pixels replaced by pointer_under; it must match
        // want, then want with the pointer drawn must match back_buffer.
        Bitmap bare(800, 600);
        blit(back_buffer, bare, 0, 0, 0, 0, 800, 600);
        blit(pointer_under, bare, 0, 0, 100, 60, pointer_w, pointer_h);
        EXPECT_TRUE(same_area(want, 0, 0, bare, 0, 0, 800, 600))
            << "layout " << l.fullscreen << l.background;
        masked_blit(pointer_sprite, want, 0, 0, 100, 60, pointer_w, pointer_h);
        EXPECT_TRUE(same_area(want, 0, 0, back_buffer, 0, 0, 800, 600)) << "pointer on top";
        // Only 97 rows, the row's height, go to the screen, so row 97 keeps the screen's marker
        // colour.
        EXPECT_TRUE(same_area(back_buffer, l.x0, y0, screen, l.x0, y0, l.width, 97));
        EXPECT_EQ(getpixel(screen, l.x0, y0 + 97), makecol(4, 5, 6)) << "97 rows to the screen";
    }
}

}   // namespace
