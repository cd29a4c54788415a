// SPDX-License-Identifier: MIT
// The first screen of the real program: the shipped 32-bit layout on its picture, the 8-bit
// layout without bars, and the clock's date tip coming and going.
#include "support/e2e.h"
#include "video/system.h"

#include <allegro.h>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FirstScreenE2E : public E2eTest {};

// Config for the 8-bit test: windowed, no status bar and colour depth 8, while background stays 1
// so the test can show that 8 bits drop the picture anyway.
const char *EIGHT_BIT_BARS_OFF = "[tresselin]\n"
                                 "fullscreen = 0\n"
                                 "status_bar = 0\n"
                                 "color = 8\n"
                                 "background = 1\n";

// True when each of the three channels differs by at most tol; the 8-bit test needs this because
// its expected colours come from palette fits.
bool near(Rgb a, Rgb b, int tol)
{
    return abs(a.r - b.r) <= tol && abs(a.g - b.g) <= tol && abs(a.b - b.b) <= tol;
}

// The colour an 8-bit screen shows for a requested colour: the default palette's best fit.
Rgb on_8bit_screen(int r, int g, int b)
{
    // Allegro palette entries hold 6-bit channels (0..63), so each requested channel is shifted
    // down by two first; 202 becomes 50.
    const int i = bestfit_color(default_palette, r >> 2, g >> 2, b >> 2);
    const RGB &c = default_palette[i];
    // Scales the 6-bit entry back to 0..255 with truncation: 63 gives 255, and 50 gives 12750 / 63
    // = 202.
    return {c.r * 255 / 63, c.g * 255 / 63, c.b * 255 / 63};
}

// The table picture as the game tiles it, decoded whole by another program (ImageMagick).
class Picture {
public:
    explicit Picture(const char *name)
    {
        const std::string path = std::string(GAME_DIR "/bg/") + name;
        // If identify cannot run or prints fewer than two numbers, width and height end up 0, no
        // pixels are read and ok() reports false.
        const std::string size_cmd = "identify -format '%w %h' '" + path + "'";
        if (FILE *p = popen(size_cmd.c_str(), "r")) {
            if (fscanf(p, "%d %d", &w_, &h_) != 2)
                w_ = h_ = 0;
            pclose(p);
        }
        // convert writes the decoded image to stdout as raw 8-bit RGB triples, row by row, so w_ *
        // h_ * 3 bytes are expected.
        const std::string pixels_cmd = "convert '" + path + "' -depth 8 rgb:-";
        if (w_ > 0 && h_ > 0) {
            if (FILE *p = popen(pixels_cmd.c_str(), "r")) {
                rgb_.resize((size_t)w_ * h_ * 3);
                // A short read empties the buffer, so ok() fails instead of the tests comparing
                // against a part-filled picture.
                if (fread(rgb_.data(), 1, rgb_.size(), p) != rgb_.size())
                    rgb_.clear();
                pclose(p);
            }
        }
    }
    bool ok() const { return !rgb_.empty(); }
    Rgb at(int x, int y) const
    {
        // Coordinates wrap modulo the picture size, which is how the table repeats it from the
        // screen corner: with a 300-wide picture, x = 650 reads column 50. Call only after ok(),
        // since a zero size would divide by zero here.
        const unsigned char *c = &rgb_[((size_t)(y % h_) * w_ + x % w_) * 3];
        return {c[0], c[1], c[2]};
    }
    // A cell pixel: the picture lightened or darkened by a.
    Rgb adjusted(int x, int y, int a) const
    {
        Rgb c = at(x, y);
        // Pixels with all three channels at most 134 are lightened by a, others darkened: with a =
        // 35, (100, 140, 50) has g over 134, so it becomes (65, 105, 15).
        const int d = (c.r <= 134 && c.g <= 134 && c.b <= 134) ? a : -a;
        auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        return {clamp(c.r + d), clamp(c.g + d), clamp(c.b + d)};
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<unsigned char> rgb_;
};

std::string value_of(const std::string &config, const std::string &key)
{
    // Scans every line for the first one whose key, with trailing blanks removed, equals key;
    // sections are ignored, and a missing key gives an empty string.
    std::istringstream in(config);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string k = line.substr(0, eq);
        k.erase(k.find_last_not_of(" \t") + 1);
        if (k == key) {
            std::string v = line.substr(eq + 1);
            v.erase(0, v.find_first_not_of(" \t"));
            // Also strips a trailing carriage return, so CRLF files yield "1" and not "1\r".
            v.erase(v.find_last_not_of(" \t\r") + 1);
            return v;
        }
    }
    return "";
}

TEST_F(FirstScreenE2E, ShippedLayoutOnThePicture)
{
    const std::string config = titled_config();
    // Both probe sets below rely on the shipped config being fullscreen with a background picture.
    ASSERT_EQ(value_of(config, "fullscreen"), "1");
    ASSERT_EQ(value_of(config, "background"), "1");
    std::string bg = value_of(config, "bg");
    // Falls back to this picture when the config names none.
    if (bg.empty())
        bg = "blue_angle_swirl.jpg";
    Picture pic(bg.c_str());
    ASSERT_TRUE(pic.ok()) << bg;

    GameRun run(config);
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(400, 300));
    const Rgb face{230, 230, 230}, black{0, 0, 0}, white{255, 255, 255}, shadow{127, 127, 127};
    struct P {
        int x, y;
        Rgb want;
        const char *what;
    };
    // Each probe is an exact colour at one screen point of the shipped layout, and its label names
    // the part, so a failure says what moved.
    const P probes[] = {
        {600, 20, {100, 100, 100}, "title bar ramp"},
        {600, 4, {212, 212, 212}, "title bar ramp near the top"},
        {779, 18, black, "close box cross"},
        {783, 11, face, "close box face"},
        {773, 6, white, "close box raised edge"},
        {799, 300, black, "frame"},
        {400, 1, white, "frame"},
        {400, 30, face, "menu bar"},
        {400, 46, shadow, "menu bar shadow"},
        {14, 41, black, "Game underline"},
        {63, 41, black, "Help underline"},
        {106, 41, black, "Extra's underline: the picture background makes the menu"},
        {400, 572, white, "status bar"},
        {400, 586, face, "status bar face"},
        {724, 585, shadow, "clock box"},
        {719, 585, white, "groove"},
    };
    for (const P &p : probes)
        EXPECT_EQ(run.at(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;

    // The table is the picture tiled from the corner; the cells are tinted patches of it.
    const int table_probes[][2] = {{150, 300}, {500, 450}, {401, 301}, {30, 200}};
    for (const auto &t : table_probes)
        EXPECT_EQ(run.at(t[0], t[1]), pic.at(t[0], t[1])) << "table at " << t[0] << "," << t[1];
    const int cell_probes[][2] = {
        {69 + 10, 60}, {69 + 73 + 35, 100}, {69 + 370 + 5, 140}, {69 + 370 + 219 + 60, 70}};
    for (const auto &c : cell_probes)
        EXPECT_EQ(run.at(c[0], c[1]), pic.adjusted(c[0], c[1], 35))
            << "cell at " << c[0] << "," << c[1];
    // The pixel just past the first cell shows the untinted picture, so the tint covers the cell
    // and nothing more.
    EXPECT_EQ(run.at(69 + 71 + 1, 60), pic.at(69 + 72, 60)) << "between two free cells";
    // The face box: bottom edge darkened by 60 at (kx + 5, y0 + 63).
    const int kx = 69 + 292 + 18, kb = 50 + 63;
    const Rgb under = pic.at(kx + 5, kb);
    // Darkening floors at zero: a channel of 40 becomes 0, and one of 200 becomes 140.
    auto dark = [](int v) { return v < 60 ? 0 : v - 60; };
    EXPECT_EQ(run.at(kx + 5, kb), (Rgb{dark(under.r), dark(under.g), dark(under.b)}));

    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(FirstScreenE2E, EightBitWithoutBars)
{
    GameRun run(EIGHT_BIT_BARS_OFF);
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(400, 300));
    // Called before the on_8bit_screen lookups below, which read Allegro's default_palette.
    headless_library();
    const Rgb face = on_8bit_screen(202, 202, 202), felt = on_8bit_screen(0, 120, 0);
    const Rgb shadow = on_8bit_screen(127, 127, 127), green = on_8bit_screen(0, 255, 0);
    const Rgb black{0, 0, 0};
    struct P {
        int x, y;
        Rgb want;
        const char *what;
    };
    // With no title bar the menu bar starts at row 0, and the felt shows where the frame and
    // status bar would be.
    const P probes[] = {
        {400, 0, face, "menu bar from the top row"},
        {400, 18, face, "menu bar last row"},
        {400, 19, shadow, "shadow line"},
        {14, 14, black, "Game underline"},
        {63, 14, black, "Help underline"},
        {110, 14, face, "no Extra's menu: 8 bits drop the picture"},
        {400, 300, felt, "felt, not the picture"},
        {799, 300, felt, "no frame"},
        {400, 590, felt, "no status bar"},
        {4, 23, black, "first free cell outline"},
        {4 + 71, 23 + 96, green, "its light corner"},
        {4 + 288 + 14, 23 + 26, green, "face box raised outline"},
        {4 + 288 + 65, 23, black, "first home cell"},
    };
    for (const P &p : probes)
        EXPECT_TRUE(near(run.at(p.x, p.y), p.want, 4))
            << p.what << " at " << p.x << "," << p.y << ": " << run.at(p.x, p.y) << " vs "
            << p.want;
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(FirstScreenE2E, ClockTipComesAndGoes)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(400, 300));
    // The tip box is taken as 150 by 18 pixels with its top-left corner at (647, 552).
    constexpr int TX = 800 - 153, TY = 600 - 48, TW = 150, TH = 18;
    // Captured row by row before the pointer reaches the clock, so it can be compared after the
    // tip goes away.
    std::vector<Rgb> before;
    for (int y = TY; y < TY + TH; y++)
        for (int x = TX; x < TX + TW; x++)
            before.push_back(run.at(x, y));

    run.move(750, 585);
    ASSERT_TRUE(run.wait_shown([&] { return run.at(TX, TY + 5) == (Rgb{0, 0, 0}); }))
        << "tip outline, left";
    EXPECT_EQ(run.at(TX + 70, TY), (Rgb{0, 0, 0})) << "tip outline, top";
    EXPECT_EQ(run.at(TX + TW - 1, TY + 5), (Rgb{0, 0, 0})) << "tip outline, right";
    EXPECT_EQ(run.at(TX + TW - 4, TY + 9), (Rgb{255, 255, 255})) << "tip inside, past the text";
    // Counts black pixels inside the 2-pixel border, up to 120 columns in; more than 40 means that
    // text was drawn.
    int ink = 0;
    for (int x = TX + 2; x < TX + 120; x++)
        for (int y = TY + 2; y < TY + TH - 2; y++)
            ink += run.at(x, y) == Rgb{0, 0, 0};
    EXPECT_GT(ink, 40) << "the date is written in it";

    run.move(400, 300);
    // Walks the box in the same row-major order as before, so before[i] lines up with each pixel.
    auto differing = [&] {
        int n = 0;
        size_t i = 0;
        for (int y = TY; y < TY + TH; y++)
            for (int x = TX; x < TX + TW; x++)
                n += !(run.at(x, y) == before[i++]);
        return n;
    };
    // The wait's own result is ignored; a timeout shows up as a nonzero count in the check that
    // follows.
    run.wait_shown([&] { return run.shows_arrow(400, 300) && differing() == 0; });
    EXPECT_EQ(differing(), 0) << "the table under the tip comes back exactly";

    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

}   // namespace
