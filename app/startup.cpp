// app/startup.cpp -- start-up in its fixed order, then the loop, then shutdown.
#include "app/startup.h"

#include "app/config.h"
#include "app/main_loop.h"
#include "app/pointer.h"
#include "app/system.h"
#include "dialogs/browser.h"
#include "game/stats.h"

#include <allegro.h>
#include <cstdio>
#include <unistd.h>

namespace {

void remember_start_dir()
{
    if (!getcwd(start_dir, sizeof start_dir))
        start_dir[0] = '\0';
    snprintf(music_dir, sizeof music_dir, "%s", start_dir);
    snprintf(picture_dir, sizeof picture_dir, "%s", start_dir);
}

void cut_all_card_corners()
{
    for (int i = 0; i <= 69; i++)
        cut_card_corners(data_bitmap(i), 0);
}

} // namespace

int run_program()
{
    if (allegro_init() != 0) {
        // Without an X display the library cannot start at all; say so in one line.
        printf("tresselin: no X display (DISPLAY is not set or unreachable); run it under "
               "Xvfb, e.g.: xvfb-run -s '-screen 0 1024x768x24' ./tresselin\n");
        return 0;
    }
    remember_start_dir();
    read_config();
    load_stats();

    if (!init_system()) {
        allegro_exit();
        return 0;
    }
    if (!create_work_bitmaps()) {
        allegro_exit();
        return 0;
    }
    if (!load_resources()) {
        printf("COULD NOT LOAD DATA FILE \n");
        fflush(stdout);
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("Error loading Datafile");
        destroy_work_bitmaps();
        allegro_exit();
        return 0;
    }
    init_ui_colors();
    clear_to_color(back_buffer, col_felt);
    clear_to_color(table_image, col_felt);
    blit(back_buffer, pointer_under, pointer_x, pointer_y, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    blit(back_buffer, screen, 0, 0, 0, 0, screen_w(), screen_h());
    cut_all_card_corners();
    count_unfinished_game();

    run_main_loop();

    unload_resources();
    destroy_work_bitmaps();
    allegro_exit();
    return 0;
}
