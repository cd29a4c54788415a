// SPDX-License-Identifier: MIT
// gui/menu_model.cpp -- the menu texts and the Extra's menu decision.
#include "gui/menu_model.h"

#include "video/config.h"
#include "video/system.h"

const char *menu_texts[MENU_ROWS][MENU_SLOTS] = {
    {"Game", "New Game", "Select Game", "Restart Game", "Statistics", "Options", "Undo", "Exit"},
    {"Help", "Help", "Credits", "About Tresselin", "About Author", nullptr, nullptr, nullptr},
    {"Extra's", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};
int menu_bar_x = 14;
int menu_bar_y = 0;
int extras_menu = 0;
int extras_count = 0;

//                                  id  text  underline  region x, w, h
const MenuTitle menu_titles[MENU_ROWS] = {
    {ID_GAME_MENU,   0,  0, 10, -7, 50, 16},
    {ID_HELP_MENU,   50, 49, 60, 43, 43, 16},
    {ID_EXTRAS_MENU, 93, 92, 102, 86, 54, 16},
};

int menu_title_count()
{
    return extras_menu == 1 ? 3 : 2;
}

void setup_menu_model()
{
    // The picture background needs a high-colour mode; in 8 bits it is never offered.
    const bool picture_usable = color_class == 2 && background == 1;
    const bool player_on = mplayer == 1;

    for (int i = 1; i < MENU_SLOTS; i++)
        menu_texts[MENU_EXTRAS][i] = nullptr;
    extras_count = 0;
    if (picture_usable)
        menu_texts[MENU_EXTRAS][++extras_count] = "Change Background";
    if (player_on)
        menu_texts[MENU_EXTRAS][++extras_count] = "SONGBAY";
    extras_menu = extras_count > 0 ? 1 : 0;
}
