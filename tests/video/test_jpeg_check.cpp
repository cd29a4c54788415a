// SPDX-License-Identifier: MIT
// Picture corners: what the preview and the table get from a picture must be exactly the
// region an independent full decode (ImageMagick) shows there, whatever the picture's coding
// (progressive or sequential, its chroma sampling, grey), and nothing that is not a regular
// file is ever waited on.
#include "support/headless.h"

#include "video/jpeg_check.h"

#include <allegro.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class JpegCorner : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        headless_setup(32);
        dir = make_temp_dir("jpegcorner");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0); }

    // A picture with detail everywhere, so that a row or column decoded differently from a
    // full decode shows.
    std::string make(const char *name, int w, int h, const char *options)
    {
        const std::string path = dir + "/" + name;
        char cmd[1024];
        snprintf(cmd, sizeof cmd,
                 "convert -size %dx%d gradient:'#c03020'-'#2040d0' -attenuate 0.7 +noise Uniform "
                 "%s '%s'",
                 w, h, options, path.c_str());
        EXPECT_EQ(system(cmd), 0) << cmd;
        return path;
    }

    // ImageMagick's decode of the whole picture, cut to the corner: w x h RGB bytes.
    std::vector<unsigned char> reference(const std::string &path, int w, int h)
    {
        const std::string out = dir + "/ref.rgb";
        char cmd[1024];
        snprintf(cmd, sizeof cmd, "convert '%s' -crop %dx%d+0+0 +repage -depth 8 rgb:'%s'",
                 path.c_str(), w, h, out.c_str());
        EXPECT_EQ(system(cmd), 0) << cmd;
        std::ifstream in(out, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }
};

// The largest difference of any colour component from the reference; -1 when the sizes differ.
int worst_difference(BITMAP *pic, const std::vector<unsigned char> &ref, int w, int h)
{
    if (!pic || pic->w != w || pic->h != h || ref.size() != (size_t)w * h * 3)
        return -1;
    int worst = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int c = getpixel(pic, x, y);
            const unsigned char *r = &ref[((size_t)y * w + x) * 3];
            worst = std::max({worst, abs(getr_depth(24, c) - r[0]), abs(getg_depth(24, c) - r[1]),
                              abs(getb_depth(24, c) - r[2])});
        }
    return worst;
}

TEST_F(JpegCorner, SameAsAFullDecodeOfTheRegion)
{
    struct Case {
        const char *name, *options;
        int w, h;
    };
    // 1000 x 700: wider and taller than the table, so both corners are cut from within.
    const Case pictures[] = {
        {"prog420.jpg", "-interlace JPEG -sampling-factor 2x2 -quality 85", 1000, 700},
        {"prog444.jpg", "-interlace JPEG -sampling-factor 1x1 -quality 92", 1000, 700},
        {"prog422.jpg", "-interlace JPEG -sampling-factor 2x1 -quality 80", 1000, 700},
        {"seq420.jpg", "-sampling-factor 2x2 -quality 85", 1000, 700},
        {"grey_prog.jpg", "-colorspace Gray -interlace JPEG -quality 85", 1000, 700},
        {"odd_prog.jpg", "-interlace JPEG -sampling-factor 2x2 -quality 85", 333, 141},
    };
    // The table's corner, the preview's, a height that ends inside a row of blocks and
    // sizes that end on the edge of one.
    const int corners[][2] = {{800, 600}, {124, 124}, {200, 37}, {128, 64}};
    for (const Case &c : pictures) {
        const std::string path = make(c.name, c.w, c.h, c.options);
        for (const auto &corner : corners) {
            const int w = std::min(c.w, corner[0]), h = std::min(c.h, corner[1]);
            SCOPED_TRACE(std::string(c.name) + " corner " + std::to_string(corner[0]) + "x" +
                         std::to_string(corner[1]));
            BITMAP *pic = load_jpeg_corner_file(path.c_str(), 64L << 20, corner[0], corner[1]);
            ASSERT_NE(pic, nullptr);
            EXPECT_EQ(bitmap_color_depth(pic), 24);
            // A level allowed for the two decoders' rounding (here they agree exactly); a row
            // upsampled without its neighbour below is off by two or more in this noise.
            const int worst = worst_difference(pic, reference(path, w, h), w, h);
            EXPECT_GE(worst, 0) << "size " << pic->w << "x" << pic->h;
            EXPECT_LE(worst, 1);
            destroy_bitmap(pic);
        }
    }
}

// A progressive picture with a restart marker after every block row of every scan: the scans
// are cut short between restart markers, which must pass as the rest of the scan does.
TEST_F(JpegCorner, RestartMarkersInACutScan)
{
    const std::string path = dir + "/restarts.jpg";
    const int W = 1000, H = 700;
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_simple_progression(&c);
    c.restart_in_rows = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(W * 3);
    srand(7);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < W * 3; x++)
            row[x] = (unsigned char)(x * 7 + c.next_scanline * 3 + rand() % 60);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    fclose(f);

    BITMAP *pic = load_jpeg_corner_file(path.c_str(), 64L << 20, 800, 600);
    ASSERT_NE(pic, nullptr);
    const int worst = worst_difference(pic, reference(path, 800, 600), 800, 600);
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, 1);
    destroy_bitmap(pic);
}

TEST_F(JpegCorner, BytesInMemoryDecodeAsTheFileDoes)
{
    const std::string path = make("m.jpg", 300, 200, "-interlace JPEG -quality 85");
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    BITMAP *a = load_jpeg_corner(bytes.data(), (long)bytes.size(), 124, 124);
    BITMAP *b = load_jpeg_corner_file(path.c_str(), 64L << 20, 124, 124);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(same_area(a, 0, 0, b, 0, 0, 124, 124));
    destroy_bitmap(a);
    destroy_bitmap(b);
}

// A progressive picture is held as coefficients down to the corner's rows: 16000 columns of
// three full components take 60 MB for the table's 624 rows, beyond what a decode may keep,
// and 14 MB for the preview's 144.
TEST_F(JpegCorner, AVeryWideProgressivePictureStaysWithinTheMemoryGiven)
{
    const std::string path = dir + "/wide.jpg";
    ASSERT_EQ(system(("convert -size 16000x700 xc:'#a05030' -interlace JPEG -sampling-factor 1x1 "
                      "-quality 90 '" + path + "'")
                         .c_str()),
              0);
    EXPECT_EQ(load_jpeg_corner_file(path.c_str(), 64L << 20, 800, 600), nullptr);
    BITMAP *pic = load_jpeg_corner_file(path.c_str(), 64L << 20, 124, 124);
    ASSERT_NE(pic, nullptr);
    const int c = getpixel(pic, 60, 60);
    EXPECT_NEAR(getr24(c), 0xa0, 2);
    EXPECT_NEAR(getg24(c), 0x50, 2);
    EXPECT_NEAR(getb24(c), 0x30, 2);
    destroy_bitmap(pic);
}

// None of these is a picture to open; each must be refused at once, not read or waited on.
TEST_F(JpegCorner, OnlyRegularFilesAreOpened)
{
    const std::string good = make("good.jpg", 64, 64, "-quality 90");
    const std::string fifo = dir + "/fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.jpg").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", (dir + "/urandom.jpg").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/folder.jpg").c_str(), 0755), 0);
    struct stat st;
    ASSERT_EQ(stat(good.c_str(), &st), 0);
    struct Case {
        std::string path;
        long max_bytes;
        const char *why;
    };
    const Case cases[] = {
        {fifo, 64L << 20, "a FIFO nobody writes to"},
        {dir + "/zero.jpg", 64L << 20, "a link to /dev/zero"},
        {dir + "/urandom.jpg", 64L << 20, "a link to /dev/urandom"},
        {dir + "/folder.jpg", 64L << 20, "a folder"},
        {dir + "/missing.jpg", 64L << 20, "nothing there"},
        {good, (long)st.st_size - 1, "one byte over the limit"},
    };
    for (const Case &c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(load_jpeg_corner_file(c.path.c_str(), c.max_bytes, 124, 124), nullptr) << c.why;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << c.why;
    }
    BITMAP *pic = load_jpeg_corner_file(good.c_str(), (long)st.st_size, 124, 124);
    EXPECT_NE(pic, nullptr) << "exactly at the limit";
    if (pic)
        destroy_bitmap(pic);
}

}   // namespace
