// SPDX-License-Identifier: MIT
// Start-up: configuration keys, the depth search and its console messages.
#include "support/headless.h"

#include "app/main_loop.h"
#include "game/board.h"
#include "game/stats.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/start.h"
#include "table/win.h"
#include "video/config.h"
#include "video/system.h"

#include <allegro.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A fake graphics card: accepts the depths in `working`, records every depth it was asked for.
std::set<int> working;
// These are the depths fake_gfx was asked for, in the order it was asked, compared with each
// case's list.
std::vector<int> tried;
bool mouse_present = true;
bool sound_works = false;
int mouse_installs = 0;

int fake_ok() { return 0; }
int fake_sound(int, int, const char *) { return sound_works ? 0 : -1; }
// Returns 2 on success or -1 on failure, and counts every call so a test can check that the mouse
// is set up only after a mode was found.
int fake_mouse()
{
    mouse_installs++;
    return mouse_present ? 2 : -1;
}
// The depth is read from get_color_depth, so it is whatever init_system selected before asking for
// the mode. The call succeeds only when that depth is in `working`.
int fake_gfx(int, int, int, int, int)
{
    tried.push_back(get_color_depth());
    return working.count(get_color_depth()) ? 0 : -1;
}

class InitSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_library();
        // Swaps in the fakes for the services init_system calls; the first two always succeed.
        system_services = {fake_ok, fake_ok, fake_sound, fake_gfx, fake_mouse};
        // By default every depth works, so a test fails a depth only by narrowing this set.
        working = {8, 15, 16, 24, 32};
        tried.clear();
        mouse_present = true;
        mouse_installs = 0;
        sound_works = false;
        color = 8;
        mplayer = 0;
        background = 0;
        custom_driver = 0;
        custom_driver_name = 2;
        custom_w = 648;
        custom_h = 520;
        color_class = 0;
    }
    void TearDown() override
    {
        // Restores the real services so tests outside this fixture do not call the fakes.
        system_services = real_system_services();
        headless_setup(32);   // the depth search left another depth selected
    }
    // init_system reports through stdout, so its output is captured and returned for exact
    // comparison.
    std::string run(int *result)
    {
        ::testing::internal::CaptureStdout();
        *result = init_system();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(InitSystem, DepthSearchMessages)
{
    struct Case {
        int color;
        std::set<int> working;
        std::vector<int> tried;
        const char *out;
        int result, color_class, background;
        const char *why;
    };
    // The tried lists show the search stepping down by 8 from the requested depth and calling the
    // card only at 8, 15, 16, 24 or 32. For example, 40 tries 32, and 15 tries 15 then stops below
    // 8. INT_MAX passes through values one below a multiple of 8, so among the real depths it
    // reaches only 15.
    const Case cases[] = {
        {8,
         {8, 16, 32},
         {8},
         "8 BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND SELECTION IS ONLY AVAILABLE AT "
         "HIGHER COLOR RESOLUTION. \nMOUSE DETECTED \n",
         1,
         1,
         0,
         "no config: 8 bits, blank before the line end, background off"},
        {32,
         {16},
         {32, 24, 16},
         "SORRY! 32 BIT COLOR NOT AVAILABLE,  16 BIT COLOR INITIALIZED SUCCESSFULLY\nMOUSE "
         "DETECTED \n",
         1,
         2,
         1,
         "32 where only 16 works: two blanks after the comma"},
        {32,
         {8},
         {32, 24, 16, 8},
         "SORRY! 32 BIT COLOR NOT AVAILABLE,  8 BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE "
         "BACKGROUND SELECTION IS ONLY AVAILABLE AT HIGHER COLOR RESOLUTION.\nMOUSE DETECTED \n",
         1,
         1,
         0,
         "fell back to 8: no blank before the line end"},
        {32,
         {32},
         {32},
         "32 BIT GRAPHICS INITIALIZED SUCCESSFULLY\nMOUSE DETECTED \n",
         1,
         2,
         1,
         "the depth asked for"},
        {15,
         {16, 8},
         {15},
         "N0 SUPPORTED GRAPHICS MODE FOUND. QUITTING\n",
         0,
         0,
         1,
         "15 tries only 15; without a mode no mouse is installed"},
        {7,
         {8},
         {},
         "N0 SUPPORTED GRAPHICS MODE FOUND. QUITTING\n",
         0,
         0,
         1,
         "below 8 tries nothing"},
        {-5,
         {8},
         {},
         "N0 SUPPORTED GRAPHICS MODE FOUND. QUITTING\n",
         0,
         0,
         1,
         "a negative depth from a corrupt config"},
        {2147483647,
         {15},
         {15},
         "SORRY! 2147483647 BIT COLOR NOT AVAILABLE,  15 BIT COLOR INITIALIZED SUCCESSFULLY\n"
         "MOUSE DETECTED \n",
         1,
         2,
         1,
         "a huge depth comes down in steps of 8 at once, not in billions of tries"},
        {40,
         {32},
         {32},
         "SORRY! 40 BIT COLOR NOT AVAILABLE,  32 BIT COLOR INITIALIZED SUCCESSFULLY\nMOUSE "
         "DETECTED \n",
         1,
         2,
         1,
         "a depth with no modes is passed over"},
    };
    for (const Case &c : cases) {
        // SetUp is called by hand to reset the fakes and globals for each row. Background is
        // forced on so each row shows whether the search turned it off: an 8-bit result does, and
        // a failure leaves it on.
        SetUp();
        color = c.color;
        background = 1;
        working = c.working;
        int result;
        EXPECT_EQ(run(&result), c.out) << c.why;
        EXPECT_EQ(tried, c.tried) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(color_class, c.color_class) << c.why;
        EXPECT_EQ(background, c.background) << c.why;
        // A success installs the mouse once and a failure never does, so the install count equals
        // the result.
        EXPECT_EQ(mouse_installs, c.result) << c.why << ": the mouse only over a mode";
    }
}

TEST_F(InitSystem, CustomModeAndOddDriverValues)
{
    // With custom_driver set, the requested depth is used directly and the message says GRAPHICS
    // rather than COLOR.
    custom_driver = 1;
    color = 32;
    background = 1;
    int result;
    EXPECT_EQ(run(&result), "32 BIT GRAPHICS INITIALIZED SUCCESSFULLY\nMOUSE DETECTED \n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(color_class, 2);

    SetUp();
    custom_driver = 1;
    color = 8;
    background = 1;
    EXPECT_EQ(run(&result), "8 BIT GRAPHICS INITIALIZED SUCCESSFULLY\nMOUSE DETECTED \n");
    EXPECT_EQ(color_class, 1);
    EXPECT_EQ(background, 0) << "8-bit custom mode has no picture";

    // A mode the window system refuses (a mistyped depth, a size it cannot make): the message,
    // and no call into a mouse driver that needs the window that never came.
    for (int depth : {0, -8, 7, 32}) {
        SetUp();
        custom_driver = 1;
        color = depth;
        // An empty set makes every mode request fail, whatever the depth.
        working = {};
        EXPECT_EQ(run(&result),
                  "GRAPHICS INITIALIZATION UNSUCCESSFULL, TRY DIFFERENT GRAPHICS DRIVER, COLOR "
                  "DEPTH, SCREEN WIDTH AND HEIGHT\n")
            << depth;
        EXPECT_EQ(result, 0) << depth;
        EXPECT_EQ(mouse_installs, 0) << depth;
    }

    SetUp();
    custom_driver = 5;   // neither 0 nor 1: must still end with a mode or a clean stop
    color = 16;
    EXPECT_EQ(run(&result), "16 BIT GRAPHICS INITIALIZED SUCCESSFULLY\nMOUSE DETECTED \n");
    EXPECT_EQ(result, 1);
}

TEST_F(InitSystem, SoundAndMouseFailures)
{
    mplayer = 1;
    int result;
    // The sound error comes before the graphics messages, and it clears mplayer.
    EXPECT_EQ(run(&result),
              "ERROR INITIALIZING SOUND \nDamn! you cannot use mp3 player. Hidding mp3 "
              "player. \n8 BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND "
              "SELECTION IS ONLY AVAILABLE AT HIGHER COLOR RESOLUTION. \nMOUSE "
              "DETECTED \n");
    EXPECT_EQ(mplayer, 0);

    SetUp();
    mplayer = 1;
    sound_works = true;
    color = 32;
    EXPECT_EQ(run(&result), "SOUND INITIALIZED SUCCESSFULLY \n32 BIT GRAPHICS INITIALIZED "
                            "SUCCESSFULLY\nMOUSE DETECTED \n");
    EXPECT_EQ(mplayer, 1);

    SetUp();
    mouse_present = false;
    color = 32;
    // This message has no line end, and the result is 0 even though a mode was found.
    EXPECT_EQ(run(&result), "32 BIT GRAPHICS INITIALIZED SUCCESSFULLY\nNO MOUSE DETECTED BUT YOU "
                            "NEED ONE. QUITTING.");
    EXPECT_EQ(result, 0);
}

TEST(SilentSound, OnlyTheSilentDriverCountsAsNoSound)
{
    headless_library();   // SYSTEM_NONE finds only the silent driver
    // Under the headless library only the silent driver is found, and installing sound must report
    // failure.
    EXPECT_NE(real_system_services().install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr), 0);
}

// SetUp enters a fresh temporary directory, and write puts config.txt there for read_config to
// load.
class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_library();
        dir = make_temp_dir("config");
        enter_dir(dir);
    }
    void TearDown() override
    {
        // Pointing the config at a missing path drops the temporary file before the directory is
        // left.
        set_config_file("/nonexistent/none.cfg");
        restore_cwd();
    }
    void write(const std::string &text) { std::ofstream("config.txt") << text; }
    std::string dir;
};

TEST_F(Config, MissingFileGivesDefaults)
{
    // With no config.txt present, every value read must come back as its default.
    read_config();
    EXPECT_EQ(fullscreen, 0);
    EXPECT_EQ(status_bar, 0);
    EXPECT_EQ(color, 8);
    EXPECT_EQ(mplayer, 0);
    EXPECT_EQ(background, 0);
    EXPECT_STREQ(bg, "blue_angle_swirl.jpg");
    EXPECT_EQ(custom_driver_name, 2);
    EXPECT_EQ(ms_deal, 1);
    EXPECT_EQ(alrand_deal, 0);
    EXPECT_EQ(animation, 1);
    EXPECT_EQ(animation_speed, 20);
    EXPECT_EQ(custom_driver, 0);
    EXPECT_EQ(custom_w, 648);
    EXPECT_EQ(custom_h, 520);
}

TEST_F(Config, KeysComeFromTheirOwnSections)
{
    // custom_driver lives in "tresselni"; the same key under "tresselin" must be ignored.
    write("[tresselin]\nfullscreen = 1\ncolor = 32\ncustom_driver = 1\ncustom_driver_name = 7\n"
          "bg = sunset.jpg\n[tresselni]\ncustom_w = 800\ncustom_h = 600\n"
          "[settings]\nalrand_deal = 1\nanimation_speed = 55\n");
    read_config();
    EXPECT_EQ(fullscreen, 1);
    EXPECT_EQ(color, 32);
    // custom_w and custom_h are taken from "tresselni", but custom_driver is not.
    EXPECT_EQ(custom_driver, 0);
    EXPECT_EQ(custom_driver_name, 7);
    EXPECT_EQ(custom_w, 800);
    EXPECT_EQ(custom_h, 600);
    EXPECT_EQ(alrand_deal, 1);
    EXPECT_EQ(animation_speed, 55);
    EXPECT_STREQ(bg, "sunset.jpg");
}

TEST_F(Config, CorruptValuesStayBounded)
{
    write("[tresselin]\ncolor = -999999999999\nbg = " + std::string(500, 'x') +
          ".jpg\nfullscreen = banana\n[tresselni]\ncustom_driver = 5\n");
    read_config();
    // A 500-character name is refused, and bg keeps its default.
    EXPECT_STREQ(bg, "blue_angle_swirl.jpg") << "a name longer than the buffer is refused";
    // A value that is not a number reads as 0.
    EXPECT_EQ(fullscreen, 0);
    // custom_driver is stored as written, even though it is neither 0 nor 1.
    EXPECT_EQ(custom_driver, 5);

    write("[tresselin]\nbg = " + std::string(79, 'y') + "\n");
    read_config();
    // 79 characters is the longest name the tests show being kept.
    EXPECT_EQ(std::string(bg), std::string(79, 'y')) << "79 characters still fit";
}

}   // namespace
