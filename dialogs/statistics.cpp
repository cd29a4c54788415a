// SPDX-License-Identifier: MIT
// dialogs/statistics.cpp -- the Statistics dialog.
#include "dialogs/statistics.h"

#include "dialogs/dialog.h"
#include "game/board.h"
#include "game/stats.h"
#include "gui/buttons.h"
#include "gui/frame.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "video/system.h"

namespace {

constexpr int WIN_W = 280, WIN_H = 310;
constexpr int VALUE_X = 170;     // every number
constexpr int PERCENT_X = 220;   // a percentage ...
constexpr int SIGN_X = 240;      // ... and its sign, which stays put however wide the number is
constexpr int OK_OFFSET = 2;     // after the window and its close box
constexpr int OK_ID = 5;

// What the window shows, top to bottom: a heading with its percentage, or a label with its
// number. Headings carry the won and lost counts their percentage is made of.
struct Line {
    const char *text;
    int x, y;
    const int *value;        // the number at (VALUE_X, y); null for a heading
    const int *won, *lost;   // a heading's percentage; null for none
};

int percentage(int won, int lost)
{
    // Wide enough for any record a file can hold; truncated as the player would work it out.
    const long long games = (long long)won + lost;
    return games == 0 ? 0 : (int)((long long)won * 100 / games);
}

void print_number(int x, int y, int n)
{
    textprintf_ex(dialog_image, dialog_font(), x, y, ZERO, -1, "%d", n);
}

bool statistics_open()
{
    return dialog_kind == DIALOG_STATISTICS && dialog_window > 0 && dialog_window < region_count;
}

}   // namespace

void open_statistics()
{
    // press, release, closing, moved
    static constexpr DialogHandlers handlers = {nullptr, statistics_release, nullptr, nullptr};
    if (!open_dialog_window(dialog_x(WIN_W), dialog_y(WIN_H), WIN_W, WIN_H, handlers))
        return;
    draw_dialog_title("Statistics");
    const GameStats &s = game_stats;
    //                    text          x    y    value                  won            lost
    const Line lines[] = {{"This session", 20, 36, nullptr, &session_won, &session_lost},
                          {"won:", 77, 53, &session_won, nullptr, nullptr},
                          {"lost:", 77, 71, &session_lost, nullptr, nullptr},
                          {"Total", 20, 110, nullptr, &s.wins, &s.losses},
                          {"won:", 77, 128, &s.wins, nullptr, nullptr},
                          {"lost:", 77, 146, &s.losses, nullptr, nullptr},
                          {"Streaks", 20, 185, nullptr, nullptr, nullptr},
                          {"wins:", 77, 203, &s.best_win_streak, nullptr, nullptr},
                          {"losses:", 77, 221, &s.best_loss_streak, nullptr, nullptr},
                          {"current:", 77, 239, &s.streak, nullptr, nullptr}};
    for (const Line &l : lines) {
        textout_ex(dialog_image, dialog_font(), l.text, l.x, l.y, ZERO, -1);
        if (l.value)
            print_number(VALUE_X, l.y, *l.value);
        if (l.won) {
            print_number(PERCENT_X, l.y, percentage(*l.won, *l.lost));
            textout_ex(dialog_image, dialog_font(), "%", SIGN_X, l.y, ZERO, -1);
        }
    }
    make_button(dialog_image, "Ok", 130, 275, 100, 270, 80, 25, OK_ID);
    dialog_kind = DIALOG_STATISTICS;
    show_dialog_window();
}

void statistics_release()
{
    if (!statistics_open())
        return;
    if (release_control(dialog_window + OK_OFFSET, FRAME_BUTTON_UP)) {
        close_dialog_window();
        if (cards_left != 0)
            select_game_state = 0;
    }
}
