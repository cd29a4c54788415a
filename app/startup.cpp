// SPDX-License-Identifier: MIT
// app/startup.cpp -- start-up in its fixed order, then the loop, then shutdown.
#include "app/startup.h"

#include "app/main_loop.h"
#include "app/quit_signals.h"
#include "dialogs/browser.h"
#include "game/stats.h"
#include "gui/menu_model.h"
#include "platform/dos_fs.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/safe_write.h"
#include "platform/write_behind.h"
#include "player/player.h"
#include "table/cells.h"
#include "table/screen.h"
#include "video/bg_manager.h"
#include "video/config.h"
#include "video/event_wait.h"
#include "video/pointer.h"
#include "video/quiet_timer.h"
#include "video/system.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr const char *ALREADY_RUNNING = "Tresselin is already running in this folder";

void remember_start_dir()
{
    // Statistics, settings and pictures hang on this folder whatever folder is current later.
    hold_current_dir(start_dir, sizeof start_dir);
    snprintf(music_dir, sizeof music_dir, "%s", start_dir);
    snprintf(picture_dir, sizeof picture_dir, "%s", start_dir);
}

// A save or a picture copy killed half-way leaves its hidden work copy beside the file, which
// nothing else would ever remove. Only after the lock: a copy running now in another game
// would otherwise lose its work.
void remove_stale_work_copies()
{
    char folder[PATH_SIZE];
    remove_work_copies(start_dir);
    for (const char *sub : {"bg", "mplayer"})
        if (join_path(folder, sizeof folder, start_dir, sub))
            remove_work_copies(folder);
}

// A second game here would write over the first one's counts and settings with what it read
// now. False when this run must end.
bool take_start_folder()
{
    const FolderLock lock = lock_start_folder(start_dir);
    if (lock == FolderLock::held)
        return true;
    if (lock == FolderLock::unavailable) {
        // Nothing to guard against then, as far as this run can tell; the player learns why.
        printf("The game folder cannot be locked (%s): another game started here could "
               "overwrite this one's counts\n",
               strerror(errno));
        fflush(stdout);
        return true;
    }
    printf("%s\n", ALREADY_RUNNING);
    fflush(stdout);
    show_message_box(ALREADY_RUNNING);
    return false;
}

void cut_all_card_corners()
{
    for (int i = 0; i <= 69; i++)
        cut_card_corners(data_bitmap(i), 0);
}

}   // namespace

int run_program()
{
    // Before allegro_init, which starts the library's background thread, and install_timer:
    // ours sleep while there is nothing to do instead of waking every few milliseconds.
    install_quit_signals();   // a run told to end before its window exists ends at once
    install_quiet_bg_manager();
    install_quiet_timer();
    if (allegro_init() != 0) {
        // Without an X display the library cannot start at all; say so in one line.
        printf("tresselin: no X display (DISPLAY is not set or unreachable); run it under "
               "Xvfb, e.g.: xvfb-run -a -s '-screen 0 1024x768x24' ./tresselin\n");
        return 0;
    }
    install_quit_signals();   // after allegro_init: ours replace the library's
    remember_start_dir();
    // Before anything in the folder is read or tidied.
    if (!take_start_folder()) {
        allegro_exit();
        return 0;
    }
    remove_stale_work_copies();
    read_config();
    load_stats();
    // Without its folder and skin the player cannot be shown: not offered, and no sound.
    if (mplayer == 1 && !player_files_present())
        mplayer = 0;
    reset_player_state();

    if (!init_system()) {
        allegro_exit();
        return 0;
    }
    install_input_wakers();   // the mouse and keyboard are in: their input wakes the loop
    if (!create_work_bitmaps()) {
        allegro_exit();
        return 0;
    }
    setup_menu_model();   // the menu bar needs it before the first screen is composed
    if (!load_resources()) {
        printf("COULD NOT LOAD DATA FILE \n");
        fflush(stdout);
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        show_message_box("Error loading Datafile");
        destroy_work_bitmaps();
        allegro_exit();
        return 0;
    }
    init_ui_colors();
    init_pointer();
    compose_screen(0);   // the menu-bar regions come first in the region table
    draw_cells();
    cut_all_card_corners();
    count_unfinished_game();
    remote_start();   // the desktop's media keys, once SONGBAY is known to be offered

    quit_signals_to_loop();   // from here a quit signal ends the run through the loop
    run_main_loop();
    // However the run ended (Alt+X, Exit, a quit signal), the last counts reach the disk now:
    // a deal made just before it counts at the next start.
    wait_for_pending_writes();

    remote_stop();
    reset_player_state();   // the song's audio stream goes before the sound system
    player_release_window();
    unload_resources();
    destroy_work_bitmaps();
    allegro_exit();
    save_config();   // the library's last write went to the work copy: now in place
    return 0;
}
