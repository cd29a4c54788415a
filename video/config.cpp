// video/config.cpp -- config.txt keys and their defaults.
#include "video/config.h"

#include <allegro.h>
#include <cstdio>

int fullscreen = 0;
int status_bar = 0;
int color = 8;
int mplayer = 0;
int background = 0;
char bg[BG_NAME_SIZE] = "blue_angle_swirl.jpg";
int custom_driver_name = 2;
int ms_deal = 1;
int alrand_deal = 0;
int animation = 1;
int animation_speed = 20;
int custom_driver = 0;
int custom_w = 648;
int custom_h = 520;
char start_dir[PATH_SIZE] = "";

void read_config()
{
    set_config_file("config.txt");
    fullscreen = get_config_int("tresselin", "fullscreen", 0);
    status_bar = get_config_int("tresselin", "status_bar", 0);
    color = get_config_int("tresselin", "color", 8);
    mplayer = get_config_int("tresselin", "mplayer", 0);
    background = get_config_int("tresselin", "background", 0);
    ms_deal = get_config_int("settings", "ms_deal", 1);
    alrand_deal = get_config_int("settings", "alrand_deal", 0);
    animation = get_config_int("settings", "animation", 1);
    animation_speed = get_config_int("settings", "animation_speed", 20);
    // A name that does not fit is refused rather than cut: a cut name would open the wrong
    // picture or none, and the default is known to exist.
    const char *name = get_config_string("tresselin", "bg", "blue_angle_swirl.jpg");
    char tmp[BG_NAME_SIZE];
    const int n = snprintf(tmp, sizeof tmp, "%s", name ? name : "");
    snprintf(bg, sizeof bg, "%s", (n > 0 && n < BG_NAME_SIZE) ? tmp : "blue_angle_swirl.jpg");
    // "tresselni" is spelt as existing config.txt files spell it; keep it letter for letter.
    custom_driver = get_config_int("tresselni", "custom_driver", 0);
    custom_w = get_config_int("tresselni", "custom_w", 648);
    custom_h = get_config_int("tresselni", "custom_h", 520);
    custom_driver_name = get_config_int("tresselin", "custom_driver_name", 2);
}

bool bars_on()
{
    return fullscreen == 1 || status_bar == 1;
}
