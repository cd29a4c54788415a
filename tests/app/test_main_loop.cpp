// SPDX-License-Identifier: MIT
// Mouse edge flags over scripted passes, and the loop's ending rules.
#include "support/headless.h"

#include "app/main_loop.h"
#include "video/event_wait.h"

#include <allegro.h>
#include <string>

namespace {

// One character per pass for each button: '#' down, '.' up. The expected strings give, per pass,
// P pressed, H held (no edge), R released, '.' nothing, as seen between sample and age.
std::string run_passes(const std::string &left, const std::string &right, bool want_left)
{
    // One letter is appended per pass, so the result is exactly as long as the left script; every
    // case gives both scripts the same length.
    std::string seen;
    for (size_t i = 0; i < left.size(); i++) {
        // Bit 0 is the left button and bit 1 the right one. The new state is written before
        // sample_buttons so that this pass is the one that sees it.
        mouse_b = (left[i] == '#' ? 1 : 0) | (right[i] == '#' ? 2 : 0);
        sample_buttons();
        const int p = want_left ? left_pressed : right_pressed;
        const int h = want_left ? left_held : right_held;
        const int r = want_left ? left_released : right_released;
        // A press takes priority over held: the pass that first sees a button down shows P, not H.
        // The release pass shows R, and the next line checks that R never coincides with P.
        seen += p ? 'P' : r ? 'R' : h ? 'H' : '.';
        EXPECT_FALSE(p && r) << "a press and its release never share a pass";
        // Aging after the flags are read ends this pass's edges, so each P or R appears in one
        // pass only.
        age_buttons();
    }
    return seen;
}

class EdgeFlags : public Headless32 {};

TEST_F(EdgeFlags, ScriptedPasses)
{
    struct Case {
        const char *left, *right, *left_seen, *right_seen, *why;
    };
    // Trace of "#.#.....": pass 0 finds the button down (P), pass 1 still reports held (H), pass 2
    // shows the release (R) while the new press waits, pass 3 shows that press (P), and pass 4
    // shows its release (R).
    const Case cases[] = {
        {"..#.....", "........", "..PHR...", "........",
         "one-pass press: the release shows in the pass after the one that found it up"},
        {".#####..", "........", ".PHHHHHR", "........", "held: one press, held, one release"},
        {".#####..", "...##...", ".PHHHHHR", "...PHHR.", "right press while left is held"},
        {"##..##..", "........", "PHHRPHHR", "........", "re-armed after each release"},
        {"#.#.....", "........", "PHRPR...", "........",
         "down, up, down: the release shows first and the new press waits a pass, so a release "
         "never ends a press that came after it"},
        {"#.##....", "........", "PHRPHR..", "........", "the same with the new press held"},
        {"........", "#.#.....", "........", "PHRPR...", "the same for the right button"},
    };
    for (const Case &c : cases) {
        // Each script runs twice, once per button, with a fresh setup so flags left over from the
        // left run cannot change the right one.
        headless_setup(32);
        EXPECT_EQ(run_passes(c.left, c.right, true), c.left_seen) << c.why;
        headless_setup(32);
        EXPECT_EQ(run_passes(c.left, c.right, false), c.right_seen) << c.why;
    }
}

TEST_F(EdgeFlags, AltOrAltGrWithXEndsTheLoop)
{
    struct Case {
        int alt, altgr, x;
        bool goes_on;
    };
    // Only X together with Alt or AltGr ends the loop: X alone and Alt alone both let it go on.
    const Case cases[] = {{1, 0, 1, false}, {0, 1, 1, false}, {1, 0, 0, true}, {0, 0, 1, true}};
    for (const Case &c : cases) {
        headless_setup(32);
        key[KEY_ALT] = c.alt;
        key[KEY_ALTGR] = c.altgr;
        key[KEY_X] = c.x;
        EXPECT_EQ(main_loop_pass(), c.goes_on) << c.alt << c.altgr << c.x;
    }
    // A final reset leaves no Alt or X held for the tests that follow.
    headless_setup(32);
}

// A tap the loop never sees held: X went down and up again between two passes.
TEST_F(EdgeFlags, AQuickAltXTapEndsTheLoopToo)
{
    struct Case {
        int alt, altgr, scancode;
        bool goes_on;
        const char *why;
    };
    const Case cases[] = {
        {1, 0, KEY_X, false, "Alt held, X tapped"},
        {0, 1, KEY_X, false, "AltGr held, X tapped"},
        {0, 0, KEY_X, true, "X alone"},
        {1, 0, KEY_X | 0x80, true, "only X's release came"},
        {1, 0, KEY_Z, true, "another key"},
    };
    for (const Case &c : cases) {
        headless_setup(32);
        key[KEY_ALT] = c.alt;
        key[KEY_ALTGR] = c.altgr;
        // The keyboard code is noted while X itself reads up, so only the noted code can end the
        // loop. Adding 0x80 gives the release form, which must not count.
        note_key_code(c.scancode);
        key[KEY_X] = 0;
        EXPECT_EQ(main_loop_pass(), c.goes_on) << c.why;
        key[KEY_ALT] = key[KEY_ALTGR] = 0;
        // With the modifiers released, a second pass must go on, which shows the noted tap was
        // used up by the first pass.
        EXPECT_TRUE(main_loop_pass()) << c.why << ": the tap counts once";
    }
    headless_setup(32);
}

TEST_F(EdgeFlags, QuitRequestStopsThePassBeforeKeys)
{
    quit_requested = 1;
    // A key is queued while a quit is pending. The pass must stop and leave the key unread.
    simulate_keypress(KEY_F2 << 8);
    EXPECT_FALSE(main_loop_pass());
    EXPECT_TRUE(keypressed()) << "no key is read in a quitting pass";
    // The unread key is flushed so it cannot reach a later test.
    clear_keybuf();
}

}   // namespace
