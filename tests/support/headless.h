// SPDX-License-Identifier: MIT
// tests/support/headless.h -- Allegro without a display: SYSTEM_NONE, memory bitmaps, and a
// memory bitmap standing in for the screen, so drawing can be checked pixel by pixel.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

// Starts the library once per process (SYSTEM_NONE, keyboard hooks so readkey works).
void headless_library();
// Sets the colour depth (8 uses the default palette), makes an 800x600 memory screen, the work
// bitmaps, loads the game's data.dat and runs the colour set-up as start-up does. The app's
// pointer, mouse and edge flags return to their start values.
void headless_setup(int depth);
// Test mouse: the library's mouse globals are plain variables without a driver.
void set_mouse(int x, int y, int buttons = 0);
// Reads a pixel as r, g, b through the current depth.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};
Rgb pixel_rgb(BITMAP *bmp, int x, int y);
std::ostream &operator<<(std::ostream &os, const Rgb &c);
// A fresh empty folder under the system temp folder; the test's current directory moves there
// until restore_cwd(), which first waits for the kept files' writes still on their way.
std::string make_temp_dir(const char *tag);
void enter_dir(const std::string &dir);
void restore_cwd();
// True when no save or picture copy left a work copy in folder, its mplayer/ or its bg/
// (neither a hidden ".copy-..." one nor one of the ".tmp" names older versions used).
bool no_work_copies(const std::string &folder);
// Every byte of the file at path; "" when it cannot be read.
std::string file_bytes(const std::string &path);
// Work copy names a test can foresee, to put something in the writers' way: while one of these
// lives, every work copy's suffix is "Fixed0" (fixed), or "Seq000", "Seq001"... (counted).
struct ForeseenWorkNames {
    explicit ForeseenWorkNames(bool counted = false);
    ~ForeseenWorkNames();
    ForeseenWorkNames(const ForeseenWorkNames &) = delete;
    ForeseenWorkNames &operator=(const ForeseenWorkNames &) = delete;
    // The path of the work copy for the file at path: the fixed one, or the n-th (from 0) of
    // the counted ones.
    static std::string work_path(const std::string &path, int n = -1);

private:
    void (*was_)(char *);
};
// True when both bitmaps hold the same pixels in the given rectangle.
bool same_area(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h);
// True when the rectangle (x, y, w, h) of bmp shows, colour for colour, the picture saved as
// TEST_DATA_DIR/pictures/<name> (a PCX). When it does not, the test is told how many pixels
// differ and where the first is, and what bmp shows is written to BUILD_DIR/<name> to look at.
bool matches_picture(BITMAP *bmp, int x, int y, int w, int h, const char *name);

// A bitmap the test owns: it goes with its holder, also when an assertion ends the test early.
// b is null when the library could not make it.
struct Bitmap {
    BITMAP *b;
    Bitmap(int w, int h) : b(create_bitmap(w, h)) {}
    Bitmap(int depth, int w, int h) : b(create_bitmap_ex(depth, w, h)) {}
    explicit Bitmap(BITMAP *adopted) : b(adopted) {}
    ~Bitmap()
    {
        if (b)
            destroy_bitmap(b);
    }
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;
    operator BITMAP *() const { return b; }
};

// A fixture that gives every test a fresh 32-bit headless program.
class Headless32 : public ::testing::Test {
protected:
    void SetUp() override { headless_setup(32); }
    void TearDown() override { restore_cwd(); }
};
