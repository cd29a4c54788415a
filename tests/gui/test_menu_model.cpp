// Which menus the menu bar offers: the Extra's menu and its items follow the picture
// background's usability and the player.
#include "gui/menu_model.h"
#include "video/config.h"
#include "video/system.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Maps a null slot to "(none)" so the checks compare strings rather than pointers and a missing
// item never builds a std::string from null.
std::string text(int row, int slot)
{
    const char *t = menu_texts[row][slot];
    return t ? t : "(none)";
}

// Each row sets the three inputs, rebuilds the model and checks whether the Extra's menu exists,
// how many items it has and which texts fill its first slots.
TEST(MenuModel, ExtrasMenuFollowsPictureAndPlayer)
{
    struct Case {
        int color_class, background, mplayer;
        int exists, count;
        const char *first, *second;
        const char *why;
    };
    const Case cases[] = {
        {2, 1, 1, 1, 2, "Change Background", "SONGBAY", "both"},
        {2, 1, 0, 1, 1, "Change Background", "(none)", "picture only"},
        {2, 0, 1, 1, 1, "SONGBAY", "(none)", "player only: SONGBAY at the top"},
        {1, 1, 1, 1, 1, "SONGBAY", "(none)", "8 bits: no picture background"},
        {1, 1, 0, 0, 0, "(none)", "(none)", "8 bits without the player: no menu"},
        {2, 0, 0, 0, 0, "(none)", "(none)", "felt without the player: no menu"},
    };
    // These globals are shared with the rest of the program, so they are saved here and restored
    // after the loop, and the model is rebuilt from them again.
    const int saved_class = color_class, saved_bg = background, saved_mp = mplayer;
    for (const Case &c : cases) {
        color_class = c.color_class;
        background = c.background;
        mplayer = c.mplayer;
        // The picture item appears only when color_class is 2: the 8-bit row with background 1
        // still lists SONGBAY alone.
        setup_menu_model();
        EXPECT_EQ(extras_menu, c.exists) << c.why;
        EXPECT_EQ(extras_count, c.count) << c.why;
        // Three titles with Extra's, two without.
        EXPECT_EQ(menu_title_count(), c.exists ? 3 : 2) << c.why;
        EXPECT_EQ(text(MENU_EXTRAS, 1), c.first) << c.why;
        EXPECT_EQ(text(MENU_EXTRAS, 2), c.second) << c.why;
        // Slot 3 is always empty, so the menu never has more than two items.
        EXPECT_EQ(text(MENU_EXTRAS, 3), "(none)") << c.why;
        // Slot 0 holds the title, and it keeps its text even when the menu does not exist.
        EXPECT_EQ(text(MENU_EXTRAS, 0), "Extra's");
    }
    color_class = saved_class;
    background = saved_bg;
    mplayer = saved_mp;
    setup_menu_model();
}

TEST(MenuModel, GameAndHelpTexts)
{
    const char *game[] = {"Game",       "New Game", "Select Game", "Restart Game",
                          "Statistics", "Options",  "Undo",        "Exit"};
    // Slot 0 is the title and slots 1 to 7 the items, so MENU_SLOTS must be 8 for the table above.
    for (int i = 0; i < MENU_SLOTS; i++)
        EXPECT_EQ(text(MENU_GAME, i), game[i]);
    const char *help[] = {"Help", "Help", "Credits", "About Tresselin", "About Author"};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(text(MENU_HELP, i), help[i]);
    // After the title and four items, slot 5 is null, which ends the Help list.
    EXPECT_EQ(menu_texts[MENU_HELP][5], nullptr);
}

}   // namespace
