// SPDX-License-Identifier: MIT
// tests/game/table_fixture.h -- a headless table for the game engine's tests: card names,
// positions built from text, the real press and hover passes driven by mouse positions, and
// a check that board, cells, regions and hover list still agree.
#pragma once

#include "app/main_loop.h"
#include "dialogs/dialog.h"
#include "game/board.h"
#include "game/stats.h"
#include "gui/menu_model.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "support/headless.h"
#include "table/animation.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/moves.h"
#include "table/render.h"
#include "table/reveal.h"
#include "table/screen.h"
#include "table/start.h"
#include "table/win.h"
#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace table {

inline int code_of(const std::string &name)
{
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "CDHS";
    if (name.size() != 2)
        return -1;
    const char *r = strchr(ranks, name[0]);
    const char *s = strchr(suits, name[1]);
    if (!r || !s || !*r || !*s)
        return -1;
    return static_cast<int>(r - ranks) * 4 + static_cast<int>(s - suits);
}

inline std::string name_of(int code)
{
    if (code == CARD_EMPTY_CASCADE)
        return "empty";
    if (!is_card(code))
        return "none";
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "CDHS";
    return std::string(1, ranks[rank_of(code)]) + suits[suit_of(code)];
}

inline std::vector<int> codes_of(const std::string &text)
{
    std::istringstream in(text);
    std::vector<int> out;
    std::string word;
    while (in >> word)
        out.push_back(code_of(word));
    return out;
}

// A position: cascades top card first, free cells by index, home cells by their top card.
struct Position {
    std::array<std::string, 8> cascades;
    std::array<std::string, 4> free_cells;
    std::array<std::string, 4> homes;
};

// A fresh 32-bit program in a temporary start folder (statistics land there), no bars,
// animation off so every single move is one frame.
inline void prepare(int depth = 32)
{
    headless_setup(depth);
    fullscreen = status_bar = background = mplayer = 0;
    ms_deal = 1;
    alrand_deal = 0;
    animation = 0;
    animation_speed = 20;
    special_deal = 0;
    window_open = 0;
    menu_open = 0;
    table_hover_enabled = 1;   // as at start-up: a won game in the test before turns both off
    select_game_state = 1;
    single_move_observer = nullptr;
    card_drawn_observer = nullptr;
    const std::string dir = make_temp_dir("game");
    snprintf(start_dir, sizeof start_dir, "%s", dir.c_str());
    enter_dir(dir);
    game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
    session_won = session_lost = 0;
    setup_menu_model();
}

inline void finish()
{
    restore_cwd();
    std::error_code ec;
    if (start_dir[0] && strstr(start_dir, "tresselin-game-"))
        std::filesystem::remove_all(start_dir, ec);
    start_dir[0] = '\0';
    single_move_observer = nullptr;
    card_drawn_observer = nullptr;
}

// Sets up a game position the way a deal would have left it after some play: the table
// composed, reset_game, then board, cells, regions and hover list built from the text.
inline void build(const Position &p)
{
    compose_screen(0);
    reset_game();
    for (auto &column : board)
        for (int &slot : column)
            slot = CARD_NONE;
    int on_table = 0;
    for (int c = 1; c <= 8; c++) {
        const std::vector<int> cards = codes_of(p.cascades[c - 1]);
        if (cards.empty()) {
            board[c][0] = CARD_EMPTY_CASCADE;
            Region r = {};
            r.kind = EMPTY_CASCADE_KIND;
            r.code = CARD_EMPTY_CASCADE;
            r.w = CARD_W;
            r.h = CARD_H;
            r.x = cascade_x(c);
            r.y = r.hit_top = cascade_top;
            r.enabled = 2;
            add_hover_entry(add_region(r));
            continue;
        }
        for (size_t i = 0; i < cards.size(); i++) {
            board[c][i] = cards[i];
            Region r = {};
            r.kind = CARD_KIND;
            r.code = cards[i];
            r.exposed = i + 1 == cards.size() ? 1 : 0;
            r.w = CARD_W;
            r.h = CARD_H;
            r.x = cascade_x(c);
            r.y = cascade_row_y(static_cast<int>(i));
            r.hit_top = cascade_top;
            r.enabled = 2;
            const int index = add_region(r);
            if (r.exposed)
                add_hover_entry(index);
            on_table++;
        }
    }
    for (int k = 0; k < 4; k++) {
        const int code = code_of(p.free_cells[k]);
        if (code < 0)
            continue;
        cells[k].code = code;
        Region r = {};
        r.kind = CARD_KIND;
        r.code = code;
        r.w = CARD_W;
        r.h = CARD_H;
        r.x = cells[k].x + 1;
        r.y = r.hit_top = cells[k].y + 1;
        r.enabled = 2;
        add_hover_entry(add_region(r));
        on_table++;
    }
    for (int k = 0; k < 4; k++) {
        const int code = code_of(p.homes[k]);
        if (code < 0)
            continue;
        cells[4 + k].code = home_top[k] = code;
        home_suit[k] = suit_of(code);
    }
    cards_left = on_table;
    redraw_board();
}

// ---- the real passes of the main loop, driven like a player's mouse ----

inline void pass(int x, int y, int buttons)
{
    set_mouse(x, y, buttons);
    main_loop_pass();
}

inline void click(int x, int y)
{
    pass(x, y, 1);
    pass(x, y, 0);
}

// Where to press or point for a region: the middle of its card.
inline void centre_of_region(int region, int &x, int &y)
{
    x = regions[region].x + CARD_W / 2;
    y = regions[region].y + CARD_H / 2;
}

inline void click_card(int code)
{
    int x, y;
    const int r = card_region(code);
    centre_of_region(r, x, y);
    click(x, y);
}

inline void point_at_column(int column)
{
    const int bottom = [&] {
        int n = 0;
        while (n < BOARD_ROWS && is_card(board[column][n]))
            n++;
        return n;
    }();
    const int x = cascade_x(column) + CARD_W / 2;
    const int y = cascade_row_y(bottom > 0 ? bottom - 1 : 0) + CARD_H / 2;
    pass(x, y, 0);
}

inline void point_at_cell(int k) { pass(cells[k].x + 36, cells[k].y + 48, 0); }

// Records every single move as "card>destination": a card name, "e" and the number of an empty
// cascade, "fc" or "home".
inline std::vector<std::string> &move_log()
{
    static std::vector<std::string> log;
    return log;
}

inline void record_move(int code, int kind, int target)
{
    std::string dest;
    if (kind == MOVE_INTO_CELL)
        dest = target < 4 ? "fc" : "home";
    else if (regions[target].kind == EMPTY_CASCADE_KIND)
        dest = "e" + std::to_string(column_at_x(regions[target].x));
    else
        dest = name_of(regions[target].code);
    move_log().push_back(name_of(code) + ">" + dest);
}

inline void start_recording()
{
    move_log().clear();
    single_move_observer = record_move;
}

inline std::string joined(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &m : v)
        s += (s.empty() ? "" : " ") + m;
    return s;
}

inline std::vector<int> column_codes(int c)
{
    std::vector<int> out;
    for (int r = 0; r < BOARD_ROWS && is_card(board[c][r]); r++)
        out.push_back(board[c][r]);
    return out;
}

inline std::string column_text(int c)
{
    std::string s;
    for (int code : column_codes(c))
        s += (s.empty() ? "" : " ") + name_of(code);
    return s;
}

// Board, cells, regions and hover list describe the same table. Returns the first
// disagreement, empty when there is none.
inline std::string consistency_problem()
{
    std::ostringstream why;
    std::set<int> listed;
    for (int pos = 1; pos < hover_count; pos++) {
        const int r = hover_list[pos];
        if (r < 0 || r >= region_count)
            return "hover entry out of range";
        if (!listed.insert(r).second)
            return "region listed twice";
    }
    std::set<int> seen;
    int counted = 0;
    for (int c = 1; c <= 8; c++) {
        if (board[c][0] == CARD_EMPTY_CASCADE) {
            const int ph = placeholder_region(c);
            if (ph < 0 || regions[ph].y != cascade_top || !listed.count(ph)) {
                why << "cascade " << c << " is empty without a listed placeholder";
                return why.str();
            }
            continue;
        }
        if (placeholder_region(c) >= 0) {
            why << "cascade " << c << " holds cards and a placeholder";
            return why.str();
        }
        const std::vector<int> cards = column_codes(c);
        for (size_t i = 0; i < cards.size(); i++) {
            const int r = card_region(cards[i]);
            const bool last = i + 1 == cards.size();
            if (r < 0 || !seen.insert(cards[i]).second) {
                why << name_of(cards[i]) << " has no region or is twice on the table";
                return why.str();
            }
            const Region &g = regions[r];
            if (g.x != cascade_x(c) || g.y != cascade_row_y(static_cast<int>(i)) ||
                g.hit_top != cascade_top || g.exposed != (last ? 1 : 0) ||
                listed.count(r) != (last ? 1u : 0u)) {
                why << name_of(cards[i]) << " region disagrees with cascade " << c << " row " << i;
                return why.str();
            }
            counted++;
        }
        for (size_t i = cards.size(); i < BOARD_ROWS; i++)
            if (board[c][i] != CARD_NONE) {
                why << "cascade " << c << " has a gap";
                return why.str();
            }
    }
    for (int k = 0; k < 4; k++) {
        const int code = cells[k].code;
        if (code == CARD_NONE)
            continue;
        const int r = card_region(code);
        if (r < 0 || !seen.insert(code).second || regions[r].x != cells[k].x + 1 ||
            regions[r].y != cells[k].y + 1 || regions[r].hit_top != cells[k].y + 1 ||
            regions[r].exposed != 0 || !listed.count(r)) {
            why << "free cell " << k << " disagrees with its card " << name_of(code);
            return why.str();
        }
        counted++;
    }
    for (int k = 0; k < 4; k++)
        if (cells[4 + k].code != home_top[k])
            return "home cell and home_top disagree";
    for (int pos = 1; pos < hover_count; pos++) {
        const Region &g = regions[hover_list[pos]];
        if (g.kind == HOME_CARD_KIND && g.code != INTERFACE_CODE)
            return "a home card is still listed";
    }
    if (counted != cards_left) {
        why << "cards_left " << cards_left << " but " << counted << " cards outside home";
        return why.str();
    }
    return "";
}

}   // namespace table

// Every test of the engine starts from a fresh program in its own folder.
class GameTable : public ::testing::Test {
protected:
    void SetUp() override { table::prepare(); }
    void TearDown() override { table::finish(); }
};
