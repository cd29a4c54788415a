// SPDX-License-Identifier: MIT
// Whole games: MS deals solved by Freecell Solver (fc-solve, single-card moves only) and played
// back through the program's own press and hover passes as mouse positions and button edges.
// The automatic play sends safe cards home on its own, so the solver's moves of cards that are
// already home are skipped. A single card the solver puts onto an empty cascade goes there
// through a free cell when the engine would otherwise carry part of the run above it along.
// When no free cell is there for that, the engine still carries the run: the one known way it
// parts from the solver, after which the solver is asked again from the engine's position. Any
// other parting is counted and fails the test. Each game must end won, with the win in
// statistics.fyl.
#include "table_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace table;

namespace {

// The solver's view of a position, which it names by cascade number and free-cell letter.
struct Model {
    std::vector<int> cascades[8];
    int free_cells[4];
};

// Suit letters in the solver's foundation line, and our suit numbers for them.
const char FOUNDATION_SUITS[] = "HCDS";
const int FOUNDATION_SUIT_CODES[] = {2, 0, 1, 3};

bool home_in_engine(int code)
{
    for (int k = 0; k < 4; k++)
        if (home_suit[k] == suit_of(code) && is_card(home_top[k]) &&
            rank_of(home_top[k]) >= rank_of(code))
            return true;
    return false;
}

std::string engine_position_text(Model &model)
{
    static const char ranks[] = "0A23456789TJQK";
    std::string text = "Foundations:";
    for (int i = 0; i < 4; i++) {
        int top = 0;
        for (int k = 0; k < 4; k++)
            if (home_suit[k] == FOUNDATION_SUIT_CODES[i] && is_card(home_top[k]))
                top = rank_of(home_top[k]) + 1;
        text += std::string(" ") + FOUNDATION_SUITS[i] + "-" + ranks[top];
    }
    text += "\nFreecells:";
    for (int k = 0; k < 4; k++) {
        model.free_cells[k] = cells[k].code;
        text += " " + (cells[k].code == CARD_NONE ? std::string("-") : name_of(cells[k].code));
    }
    text += "\n";
    for (int c = 1; c <= 8; c++) {
        model.cascades[c - 1] = column_codes(c);
        text += ":";
        for (int code : model.cascades[c - 1])
            text += " " + name_of(code);
        text += "\n";
    }
    return text;
}

// Two-character moves ("5a", "b2", "58", "3h"); empty when the solver gave up.
std::vector<std::string> solve(const std::string &position)
{
    const std::string file = std::string(start_dir) + "/position.txt";
    std::ofstream(file) << position;
    const std::string cmd = "FREECELL_SOLVER_QUIET=1 fc-solve -m -snx -to 01ABCDE -mi 400000 '" +
                            file + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE *)> p(popen(cmd.c_str(), "r"), pclose);
    std::vector<std::string> moves;
    bool solved = false;
    char line[512];
    while (p && fgets(line, sizeof line, p.get())) {
        if (strstr(line, "This game is solveable"))
            solved = true;
        if (strstr(line, "-=-=") || strstr(line, "This") || strstr(line, "Total"))
            continue;
        std::istringstream in(line);
        std::string m;
        while (in >> m)
            if (m.size() >= 2)
                moves.push_back(m.substr(0, 2));
    }
    return solved ? moves : std::vector<std::string>();
}

bool fc_solve_available() { return system("command -v fc-solve >/dev/null 2>&1") == 0; }

// The engine's table, without the cards it already sent home, against the solver's model.
bool engine_matches(const Model &m)
{
    for (int c = 1; c <= 8; c++) {
        std::vector<int> expected;
        for (int code : m.cascades[c - 1])
            if (!home_in_engine(code))
                expected.push_back(code);
        if (expected != column_codes(c))
            return false;
    }
    std::multiset<int> want, have;
    for (int k = 0; k < 4; k++) {
        if (m.free_cells[k] != CARD_NONE && !home_in_engine(m.free_cells[k]))
            want.insert(m.free_cells[k]);
        if (cells[k].code != CARD_NONE)
            have.insert(cells[k].code);
    }
    return want == have;
}

enum class Step { done, skipped, diverged, refused };

// A press on the card, the pointer to the target, a press there: false when the engine did
// not select the card or showed no target pointer.
template <class Point> bool press_move(int code, Point point, std::string &why)
{
    click_card(code);
    if (selection_active != 1 || selected_region != card_region(code)) {
        why = name_of(code) + " could not be selected";
        return false;
    }
    point();
    if (pending_move == 0) {
        why = "no target pointer for " + name_of(code);
        return false;
    }
    click(mouse_pos_x, mouse_pos_y);
    return true;
}

// Plays one solver move on the model and, unless the card is home already, on the engine.
// onto_empty tells whether the solver put the card onto an empty cascade.
Step play(Model &m, const std::string &move, std::string &why, bool &onto_empty)
{
    onto_empty = false;
    const char from = move[0], to = move[1];
    int code;
    if (from >= '1' && from <= '8') {
        std::vector<int> &col = m.cascades[from - '1'];
        if (col.empty())
            return Step::diverged;
        code = col.back();
        col.pop_back();
    } else if (from >= 'a' && from <= 'd' && m.free_cells[from - 'a'] != CARD_NONE) {
        code = m.free_cells[from - 'a'];
        m.free_cells[from - 'a'] = CARD_NONE;
    } else {
        return Step::diverged;
    }
    int onto = CARD_NONE, column = 0;
    if (to >= '1' && to <= '8') {
        column = to - '0';
        std::vector<int> &col = m.cascades[column - 1];
        onto = col.empty() ? CARD_EMPTY_CASCADE : col.back();
        onto_empty = col.empty();
        col.push_back(code);
    } else if (to >= 'a' && to <= 'd') {
        if (m.free_cells[to - 'a'] != CARD_NONE)
            return Step::diverged;
        m.free_cells[to - 'a'] = code;
    }
    if (home_in_engine(code))
        return Step::skipped;

    const int card = card_region(code);
    if (card < 0 || hover_position(card) == 0)
        return Step::diverged;
    if (column != 0 && onto == CARD_EMPTY_CASCADE && placeholder_region(column) < 0)
        return Step::diverged;
    if (column != 0 && onto != CARD_EMPTY_CASCADE && home_in_engine(onto))
        return Step::diverged;

    // The solver moves one card onto an empty cascade; the engine would take as much of the
    // run above it as the free cells allow. Through a free cell the card goes alone.
    const CardPlace p = locate_card(code);
    if (onto == CARD_EMPTY_CASCADE && p.column != 0 && p.row > 0 &&
        can_stack(board[p.column][p.row - 1], code)) {
        int k = 0;
        while (k < 4 && cells[k].code != CARD_NONE)
            k++;
        if (k < 4) {
            if (!press_move(
                    code, [k] { point_at_cell(k); }, why))
                return Step::refused;
            if (home_in_engine(code))
                return Step::done;
        }
    }

    bool ok;
    if (to == 'h') {
        int k = -1;
        for (int i = 0; i < 4 && k < 0; i++)
            if (rank_of(code) == 0 ? home_top[i] == CARD_NONE : home_top[i] == code - 4)
                k = i;
        if (k < 0)
            return Step::diverged;
        ok = press_move(
            code, [k] { point_at_cell(4 + k); }, why);
    } else if (column == 0) {
        int k = to - 'a';
        if (cells[k].code != CARD_NONE)
            for (k = 0; k < 4 && cells[k].code != CARD_NONE; k++) {
            }
        if (k == 4)
            return Step::diverged;
        ok = press_move(
            code, [k] { point_at_cell(k); }, why);
    } else {
        const int target_column = onto == CARD_EMPTY_CASCADE ? column : locate_card(onto).column;
        ok = press_move(
            code, [target_column] { point_at_column(target_column); }, why);
    }
    return ok ? Step::done : Step::refused;
}

}   // namespace

TEST_F(GameTable, SolvedMsDealsPlayedThroughThePressAndHoverPasses)
{
    if (!fc_solve_available())
        GTEST_SKIP() << "fc-solve (Debian package freecell-solver-bin) is not installed";
    std::vector<std::string> unexpected;   // partings other than the known one
    for (int deal : {1, 3, 7, 13, 24}) {
        load_stats();
        game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
        write_stats();
        start_game(START_NUMBERED, deal);
        int rounds = 0, played = 0, partings = 0;
        std::string why;
        while (cards_left > 0 && rounds < 40 && why.empty()) {
            rounds++;
            Model model;
            const std::vector<std::string> moves = solve(engine_position_text(model));
            if (moves.empty()) {
                why = "the solver found no solution from the engine's position";
                break;
            }
            for (const std::string &move : moves) {
                bool onto_empty = false;
                const Step s = play(model, move, why, onto_empty);
                if (s == Step::refused)
                    break;
                if (s == Step::done) {
                    played++;
                    const std::string problem = consistency_problem();
                    if (!problem.empty()) {
                        why = "after " + move + ": " + problem;
                        break;
                    }
                }
                if (s == Step::diverged || !engine_matches(model)) {
                    partings++;
                    if (s == Step::diverged || !onto_empty)
                        unexpected.push_back("MS " + std::to_string(deal) + " at " + move +
                                             (s == Step::diverged
                                                  ? ": the engine's table cannot play it"
                                                  : ": the engine moved otherwise"));
                    break;   // ask the solver again from where the engine is
                }
                if (cards_left == 0)
                    break;
            }
        }
        EXPECT_EQ(why, "") << "MS " << deal;
        EXPECT_EQ(cards_left, 0) << "MS " << deal << " not won after " << rounds << " rounds";
        GameStats saved = game_stats;
        load_stats();
        EXPECT_EQ(game_stats.wins, 1) << "MS " << deal << ": the win is in statistics.fyl";
        EXPECT_EQ(game_stats.finished, 1) << "MS " << deal;
        EXPECT_EQ(game_stats.last_result, 1) << "MS " << deal;
        EXPECT_EQ(saved.wins, 1);
        if (cards_left == 0) {
            EXPECT_EQ(partings, rounds - 1) << "MS " << deal << ": the solver is asked again "
                                            << "only after a parting";
            printf("MS %d won: %d moves played by mouse, solver asked %d time(s), %d parting(s) "
                   "onto an empty cascade\n",
                   deal, played, rounds, partings);
        }
    }
    std::string list;
    for (const std::string &u : unexpected)
        list += "\n  " + u;
    EXPECT_TRUE(unexpected.empty()) << "the engine parted from the solver other than by carrying "
                                    << "a run onto an empty cascade:" << list;
}
