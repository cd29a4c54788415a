// SPDX-License-Identifier: MIT
// The widget renderer: every style's pixels, the fall-through styles, and the three output
// modes with and without the pointer.
#include "gui/frame.h"
#include "support/headless.h"
#include "video/pointer.h"
#include "video/system.h"

#include <vector>

namespace {

// The background colour, made with makecol in SetUp. Every probe that expects an untouched pixel
// compares against it.
constexpr int PAPER_R = 10, PAPER_G = 20, PAPER_B = 30;

// Symbolic colours let the case tables be built before the fixture exists. value() maps each one
// to the pixel value after SetUp has run.
enum Col { PAPER, ZERO, FACE, SHADOW, LIGHT, WHITE, FELT, GREEN, MARK };

class Frame : public Headless32 {
protected:
    int paper = 0, mark = 0;
    // SetUp fills back_buffer with paper, builds the mark colour, and parks the pointer, so every
    // test starts with a known background.
    void SetUp() override
    {
        Headless32::SetUp();
        paper = makecol(PAPER_R, PAPER_G, PAPER_B);
        mark = makecol(200, 100, 50);
        clear_to_color(back_buffer, paper);
        park_pointer();
    }
    // Keeps the pointer away from every element drawn here; pointer_under holds paper so
    // grab_area patches nothing visible.
    void park_pointer()
    {
        pointer_x = 600;
        pointer_y = 500;
        clear_to_color(pointer_under, paper);
    }
    // Maps a Col to its pixel value. The trailing -1 is reached only for a value outside the enum.
    int value(Col c) const
    {
        switch (c) {
        case PAPER: return paper;
        case ZERO: return 0;
        case FACE: return col_face;
        case SHADOW: return col_shadow;
        case LIGHT: return col_light;
        case WHITE: return col_white;
        case FELT: return col_felt;
        case GREEN: return col_bright_green;
        case MARK: return mark;
        }
        return -1;
    }
};

struct Probe {
    // Example: with W 20, -1 maps to local x 20, the right edge at x2, and -2 maps to 19.
    int x, y;   // local; negative counts from W or H: -1 is W (or H), -2 is W-1 ...
    Col col;
};
struct StyleCase {
    int style;
    bool small;   // 12 x 12 radio/check element instead of 21 x 16
    std::vector<Probe> probes;
    const char *why;
};

TEST_F(Frame, EveryStyleDrawsItsPixels)
{
    // The plain element is (10,10)-(30,25): W 20, H 15. A marker at local (6,6) shows where the
    // face went in the shifting styles.
    const std::vector<StyleCase> cases = {
        {0,
         false,
         {{0, 0, WHITE},
          {-2, 0, WHITE},
          {-1, 0, ZERO},
          {0, -1, ZERO},
          {-1, -1, ZERO},
          {1, 1, LIGHT},
          {-3, 1, LIGHT},
          {-2, 1, SHADOW},
          {1, -2, SHADOW},
          {2, 2, PAPER},
          {6, 6, MARK}},
         "raised bevel keeps the face"},
        {1,
         false,
         {{0, 0, WHITE},
          {-1, -1, ZERO},
          {1, 1, LIGHT},
          {-2, -2, SHADOW},
          {2, 2, FACE},
          {6, 6, FACE},
          {-3, -3, FACE}},
         "filled panel"},
        {2,
         false,
         {{0, 0, WHITE},
          {-2, 0, WHITE},
          {-1, 0, SHADOW},
          {0, -1, SHADOW},
          {1, 1, PAPER},
          {6, 6, MARK}},
         "thin raised"},
        {3,
         false,
         {{0, 0, SHADOW},
          {-2, 0, SHADOW},
          {-1, 0, WHITE},
          {0, -1, WHITE},
          {7, 7, MARK},
          {6, 6, PAPER}},
         "thin sunken with the face one pixel down"},
        {4,
         false,
         {{0, 0, FACE}, {-1, -1, FACE}, {-1, 0, FACE}, {1, 1, PAPER}, {6, 6, MARK}},
         "one-pixel frame erased"},
        {7,
         false,
         {{0, 0, FACE}, {-1, -1, FACE}, {5, 5, MARK}, {6, 6, PAPER}},
         "face back up one pixel, frame erased"},
        {5,
         false,
         {{0, 0, ZERO},
          {-2, 0, ZERO},
          {-1, 0, LIGHT},
          {0, -1, LIGHT},
          {1, 1, SHADOW},
          {-2, -2, WHITE},
          {2, 2, PAPER},
          {6, 6, MARK}},
         "sunken bevel"},
        {10,
         false,
         {{0, 0, ZERO}, {-1, -1, LIGHT}, {1, 1, SHADOW}, {7, 7, MARK}, {6, 6, PAPER}},
         "pressed button: face shifted, then sunken"},
        {11,
         false,
         {{0, 0, WHITE}, {-1, -1, ZERO}, {5, 5, MARK}, {6, 6, PAPER}},
         "released button: face shifted back, then raised"},
        {14,
         false,
         {{0, 0, ZERO}, {-1, -1, LIGHT}, {7, 7, MARK}, {6, 6, PAPER}},
         "pressed close box: shifted from (2,2), then sunken"},
        {15,
         false,
         {{0, 0, WHITE}, {-1, -1, ZERO}, {5, 5, MARK}, {6, 6, PAPER}},
         "released close box: shifted back, then raised"},
        {30,
         false,
         {{0, 0, LIGHT}, {1, 1, WHITE}, {-1, -1, ZERO}, {-2, -2, SHADOW}, {6, 6, FACE}},
         "filled scroll part"},
        {31,
         false,
         {{0, 0, LIGHT},
          {1, 1, WHITE},
          {-1, -1, ZERO},
          {-2, -2, SHADOW},
          {6, 6, MARK},
          {2, 2, PAPER}},
         "light raised bevel"},
        {32,
         false,
         {{0, 0, SHADOW},
          {-1, -1, SHADOW},
          {1, 1, FACE},
          {-2, -2, FACE},
          {2, 2, PAPER},
          {6, 6, MARK}},
         "held scroll arrow"},
        {100,
         false,
         {{0, 0, ZERO},
          {0, -1, ZERO},
          {-2, 0, ZERO},
          {-1, 0, FELT},
          {-1, -1, GREEN},
          {1, -1, GREEN},
          {6, 6, FELT}},
         "sunken cell outline"},
        {101,
         false,
         {{0, 0, GREEN}, {0, -1, GREEN}, {-1, 0, FELT}, {-1, -1, ZERO}, {6, 6, FELT}},
         "raised cell outline"},
        {53,
         true,
         {{0, 0, FACE},
          {5, 0, SHADOW},
          {5, 1, ZERO},
          {5, 10, LIGHT},
          {5, 11, WHITE},
          {2, 3, ZERO},
          {9, 8, LIGHT},
          {5, 5, FACE},
          {11, 11, FACE}},
         "radio held: grey centre"},
        {54,
         true,
         {{5, 1, ZERO}, {5, 5, ZERO}, {4, 5, ZERO}, {6, 7, ZERO}, {3, 3, WHITE}, {8, 8, WHITE}},
         "radio on: the dot"},
        {55, true, {{5, 0, SHADOW}, {5, 5, WHITE}, {4, 5, WHITE}, {0, 0, FACE}}, "radio off"},
        {56,
         true,
         {{0, 0, ZERO},
          {1, 1, SHADOW},
          {-2, -2, LIGHT},
          {-1, -1, WHITE},
          {5, 5, WHITE},
          {3, 7, WHITE}},
         "empty check box"},
        {57,
         true,
         {{3, 7, ZERO}, {5, 9, ZERO}, {9, 3, ZERO}, {6, 8, ZERO}, {8, 8, WHITE}},
         "ticked box"},
        {58, true, {{3, 7, FACE}, {10, 10, FACE}, {0, 0, ZERO}, {-1, -1, WHITE}}, "empty box held"},
        {59, true, {{3, 7, ZERO}, {2, 9, FACE}, {9, 3, ZERO}}, "ticked box held"},
    };
    // Each style starts from clean paper with the mark at local (6,6). Styles that shift the face
    // move the mark to (7,7) or (5,5), leaving paper at (6,6).
    for (const StyleCase &c : cases) {
        clear_to_color(back_buffer, paper);
        // A small element spans local 0..11 in both directions, so W and H are 11. A plain element
        // has W 20 and H 15.
        const int x1 = 10, y1 = 10, x2 = c.small ? 21 : 30, y2 = c.small ? 21 : 25;
        const int W = x2 - x1, H = y2 - y1;
        putpixel(back_buffer, x1 + 6, y1 + 6, mark);
        draw_frame(back_buffer, x1, y1, x2, y2, c.style);
        for (const Probe &p : c.probes) {
            // A negative offset counts back from W + 1. For example, p.x = -2 with W 20 gives 19.
            const int lx = p.x < 0 ? W + 1 + p.x : p.x;
            const int ly = p.y < 0 ? H + 1 + p.y : p.y;
            EXPECT_EQ(getpixel(back_buffer, x1 + lx, y1 + ly), value(p.col))
                << "style " << c.style << " (" << c.why << ") at local " << lx << "," << ly;
        }
        // Nothing outside the element changes.
        EXPECT_EQ(getpixel(back_buffer, x1 - 1, y1 - 1), paper) << "style " << c.style;
        EXPECT_EQ(getpixel(back_buffer, x2 + 1, y2 + 1), paper) << "style " << c.style;
    }
}

// Style 0 changes only the pixels with x at 10, 11, 29 or 30, or y at 10, 11, 24 or 25, inside
// (10,10)-(30,25). The inside and everything outside stay paper.
TEST_F(Frame, StyleZeroChangesOnlyTheOuterTwoRings)
{
    draw_frame(back_buffer, 10, 10, 30, 25, 0);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 45; x++) {
            const bool inside = x >= 10 && x <= 30 && y >= 10 && y <= 25;
            const bool ring = inside && (x <= 11 || x >= 29 || y <= 11 || y >= 24);
            EXPECT_EQ(getpixel(back_buffer, x, y) != paper, ring) << x << "," << y;
        }
}

TEST_F(Frame, UnknownStylesDrawNothing)
{
    putpixel(back_buffer, 16, 16, mark);
    // Before each code, styles 1 and 2 lay down a bevelled face. The snapshot is then taken, and
    // an unknown code must leave the whole 60 x 60 corner unchanged.
    for (int style : {6, 8, 20, 99, 102, 500, 506}) {
        draw_frame(back_buffer, 10, 10, 30, 25, 1);   // a face with a bevel to keep
        draw_frame(back_buffer, 10, 10, 30, 25, 2);
        Bitmap before(800, 600);
        blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
        draw_frame(back_buffer, 10, 10, 30, 25, style);
        EXPECT_TRUE(same_area(before, 0, 0, back_buffer, 0, 0, 60, 60)) << "style " << style;
    }
}

// A button with a caption mark in the middle; pressing and releasing gives back the same image.
TEST_F(Frame, PressedStylesGiveTheFaceBackWhenReleased)
{
    // Each pair is a pressed style followed by its release: 10/11 for the button and 14/15 for the
    // close box.
    const int pairs[][2] = {{10, 11}, {14, 15}};
    for (const auto &pr : pairs) {
        clear_to_color(back_buffer, paper);
        draw_frame(back_buffer, 100, 100, 170, 125, 1);
        rectfill(back_buffer, 120, 108, 140, 115, mark);
        Bitmap up(800, 600);
        blit(back_buffer, up, 0, 0, 0, 0, 800, 600);
        draw_frame(back_buffer, 100, 100, 170, 125, pr[0]);
        EXPECT_FALSE(same_area(up, 100, 100, back_buffer, 100, 100, 71, 26)) << pr[0];
        // The caption block covers 120..140 by 108..115. The pressed style moves it one pixel
        // right and down, so (141,116) now holds the mark.
        EXPECT_EQ(getpixel(back_buffer, 141, 116), mark)
            << "style " << pr[0] << " moves the caption";
        draw_frame(back_buffer, 100, 100, 170, 125, pr[1]);
        // After the release, the area including a 10-pixel margin matches the unpressed image, so
        // the press shift is undone exactly.
        EXPECT_TRUE(same_area(up, 90, 90, back_buffer, 90, 90, 100, 50))
            << pr[0] << " then " << pr[1];
    }
}

// Puts the pointer on back_buffer at (x,y) the way the program does.
void draw_pointer_at(int x, int y)
{
    // Setting the previous position equal to the current one makes the pointer look unmoved. What
    // lies under it is saved into pointer_under before the sprite is masked on.
    pointer_x = pointer_prev_x = x;
    pointer_y = pointer_prev_y = y;
    blit(back_buffer, pointer_under, x, y, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, x, y, pointer_w, pointer_h);
}

// In mode 0 the panel is drawn beneath the pointer. The pointer is then redrawn on top, and
// pointer_under is updated to the new panel, so blitting pointer_under back gives exactly the
// reference.
TEST_F(Frame, ModeZeroKeepsThePointerOnTop)
{
    // Reference: the panel drawn with the pointer far away.
    draw_frame(back_buffer, 100, 100, 200, 160, 1);
    Bitmap ref(800, 600);
    blit(back_buffer, ref, 0, 0, 0, 0, 800, 600);

    clear_to_color(back_buffer, paper);
    draw_pointer_at(150, 150);   // partly inside, partly below the panel
    draw_frame(back_buffer, 100, 100, 200, 160, 1);

    // The pointer is drawn over the new face...
    Bitmap with_pointer(800, 600);
    blit(ref, with_pointer, 0, 0, 0, 0, 800, 600);
    masked_blit(pointer_sprite, with_pointer, 0, 0, 150, 150, pointer_w, pointer_h);
    EXPECT_TRUE(same_area(with_pointer, 90, 90, back_buffer, 90, 90, 130, 90));
    // ...and taking it away leaves the panel with no trace of it.
    blit(pointer_under, back_buffer, 0, 0, 150, 150, pointer_w, pointer_h);
    EXPECT_TRUE(same_area(ref, 90, 90, back_buffer, 90, 90, 130, 90));
}

TEST_F(Frame, Mode601DrawsAsStyleOneWithoutThePointer)
{
    draw_frame(back_buffer, 100, 100, 200, 160, 1);
    Bitmap ref(800, 600);
    blit(back_buffer, ref, 0, 0, 0, 0, 800, 600);

    clear_to_color(back_buffer, paper);
    pointer_x = 150;
    pointer_y = 150;
    // Filling pointer_under with mark exposes any grab of, or patch from, that buffer during the
    // 601 draw.
    clear_to_color(pointer_under, mark);
    draw_frame(back_buffer, 100, 100, 200, 160, 601);
    EXPECT_TRUE(same_area(ref, 90, 90, back_buffer, 90, 90, 130, 90))
        << "no pointer drawn, no pointer_under patched in";
    for (int y = 0; y < pointer_h; y++)
        for (int x = 0; x < pointer_w; x++)
            ASSERT_EQ(getpixel(pointer_under, x, y), mark) << "pointer_under untouched";
}

TEST_F(Frame, Mode501DrawsOnlyIntoScratch)
{
    clear_to_color(scratch_a, paper);
    // Code 501 draws style 1 into scratch_a at its origin and leaves back_buffer alone. With W 70
    // and H 40, white is at (0,0), black at (70,40), face in the middle, and paper at (71,41).
    draw_frame(back_buffer, 100, 100, 170, 140, 501);
    for (int y = 95; y < 145; y++)
        for (int x = 95; x < 175; x++)
            ASSERT_EQ(getpixel(back_buffer, x, y), paper) << "target touched at " << x << "," << y;
    EXPECT_EQ(getpixel(scratch_a, 0, 0), col_white);
    EXPECT_EQ(getpixel(scratch_a, 70, 40), 0);
    EXPECT_EQ(getpixel(scratch_a, 35, 20), col_face);
    EXPECT_EQ(getpixel(scratch_a, 71, 41), paper) << "only (W+1) x (H+1)";
}

TEST_F(Frame, Codes500And600)
{
    // 500 is mode 0 with no style: grabbed and put back, pointer and all, nothing changes.
    draw_frame(back_buffer, 100, 100, 170, 140, 1);
    draw_pointer_at(120, 110);
    Bitmap before(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    draw_frame(back_buffer, 100, 100, 170, 140, 500);
    EXPECT_TRUE(same_area(before, 0, 0, back_buffer, 0, 0, 300, 300));

    // 600 is not above 600: mode 1, base 100, a sunken cell outline in scratch_a only.
    clear_to_color(scratch_a, paper);
    // The element is 71 x 96, so scratch_a shows the sunken cell outline over local 0..71 and
    // 0..96. There is black at the top-left, bright green at the bottom-right, and felt inside, as
    // style 100 draws them.
    draw_frame(back_buffer, 300, 300, 371, 396, 600);
    EXPECT_EQ(getpixel(back_buffer, 300, 300), paper);
    EXPECT_EQ(getpixel(back_buffer, 330, 330), paper);
    EXPECT_EQ(getpixel(scratch_a, 0, 0), 0);
    EXPECT_EQ(getpixel(scratch_a, 71, 96), col_bright_green);
    EXPECT_EQ(getpixel(scratch_a, 30, 30), col_felt);
}

}   // namespace
