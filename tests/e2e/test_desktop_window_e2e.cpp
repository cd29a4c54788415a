// SPDX-License-Identifier: MIT
// The game's window among other desktop windows: its name, class, process and icon as xprop and
// Xlib read them, the desktop's close button (the WM_DELETE_WINDOW message a desktop sends),
// play at twice and three times the size on a large screen, and F11's full screen.
#include "support/card_pictures.h"
#include "support/e2e.h"
#include "support/stats_file.h"

#include "game/board.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <allegro.h>
#include <string>
#include <vector>

namespace {

// The shipped layout has no title bar: the menu bar starts at row 0.
constexpr int GAME_TITLE_X = 32, TITLE_Y = 9;
constexpr int CASCADE_LEFT = 12, CASCADE_STEP = 79, CASCADE_TOP = 133;
constexpr int FREE_CELL_X = 40, FREE_CELL_Y = 70;   // inside the first free cell
constexpr int ASIDE_X = 20, ASIDE_Y = 400;
const Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, TITLE_TOP{210, 210, 210};

class DesktopWindowE2E : public E2eTest {};

// The top-level window of the class the game gives itself, 0 when there is none.
Window game_window(Display *d)
{
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        XClassHint hint;
        if (XGetClassHint(d, kids[i], &hint)) {
            if (std::string(hint.res_name) == "tresselin")
                found = kids[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (kids)
        XFree(kids);
    return found;
}

// Sends what a desktop sends when its close button is used.
bool send_delete_window(const std::string &display)
{
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    const Window w = game_window(d);
    if (w) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return w != 0;
}

// The sizes of the pictures in the window's _NET_WM_ICON, in their order, with a check that
// each is whole and not all transparent.
std::vector<int> icon_sizes(const std::string &display)
{
    std::vector<int> sizes;
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return sizes;
    const Window w = game_window(d);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    if (w && XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                                XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data && format == 32) {
        const unsigned long *v = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i + 2 <= n;) {
            const unsigned long s = v[i], t = v[i + 1];
            if (s != t || i + 2 + s * t > n)
                break;
            unsigned long opaque = 0;
            for (unsigned long k = 0; k < s * t; k++)
                opaque += ((v[i + 2 + k] >> 24) & 0xff) == 0xff;   // Xlib widens to long
            if (opaque > 0)
                sizes.push_back((int)s);
            i += 2 + s * t;
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(d);
    return sizes;
}

bool dialog_at(const GameRun &run, int x, int y)
{
    return run.at(x, y) == BLACK && run.at(x + 10, y + 3) == TITLE_TOP;
}

bool table_has_cards(const GameRun &run)
{
    return run.at(CASCADE_LEFT + 35, CASCADE_TOP + 3) == WHITE ||
           run.at(CASCADE_LEFT + 60, CASCADE_TOP + 5) == WHITE;
}

std::string with_scale(const char *value)
{
    std::string text = shipped_config();
    const size_t at = text.find("scale = 0");
    if (at != std::string::npos)
        text.replace(at, 9, std::string("scale = ") + value);
    return text;
}

TEST_F(DesktopWindowE2E, WindowTellsItsNameClassProcessAndIcon)
{
    GameRun run(shipped_config());
    ASSERT_TRUE(run.start()) << run.output();
    std::string id;
    ASSERT_TRUE(wait_until([&] {
        id = run.x11_capture("xdotool search --classname '^tresselin$' 2>/dev/null | head -1");
        return !id.empty();
    }));
    id.erase(id.find_last_not_of("\n") + 1);
    const std::string props = run.x11_capture("xprop -id " + id + " WM_CLASS _NET_WM_PID WM_NAME");
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"tresselin\", \"Tresselin\""), std::string::npos)
        << props;
    EXPECT_NE(props.find("_NET_WM_PID(CARDINAL) = "), std::string::npos) << props;
    const size_t at = props.find("_NET_WM_PID(CARDINAL) = ");
    if (at != std::string::npos) {
        const int pid = atoi(props.c_str() + at + 24);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(kill(pid, 0), 0) << "a living process";
        EXPECT_NE(read_text("/proc/" + std::to_string(pid) + "/cmdline").find("tresselin"),
                  std::string::npos);
    }
    EXPECT_NE(props.find("WM_NAME(STRING) = \"Tresselin\""), std::string::npos) << props;
    EXPECT_EQ(icon_sizes(run.display()), (std::vector<int>{16, 32, 48, 64}));
    const std::string desktop = read_text(TEST_DATA_DIR "/../../dist/tresselin.desktop");
    EXPECT_NE(desktop.find("\nStartupWMClass=Tresselin\n"), std::string::npos);
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(DesktopWindowE2E, CloseButtonWithNoGameEnds)
{
    GameRun run(shipped_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(send_delete_window(run.display()));
    EXPECT_EQ(run.wait_exit(20), 0);
    EXPECT_EQ(read_stats(run).losses, 0);
}

TEST_F(DesktopWindowE2E, CloseButtonDuringAGameAsksAndYesCountsTheLoss)
{
    GameRun run(shipped_config());
    ASSERT_TRUE(run.start()) << run.output();
    const Stats before = read_stats(run);
    run.key("F2");
    ASSERT_TRUE(run.wait_shown([&] { return table_has_cards(run); })) << "a deal";
    ASSERT_TRUE(send_delete_window(run.display()));
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 240, 245); }))
        << "the confirmation";
    EXPECT_TRUE(run.running()) << "it asks first";
    run.click(240 + 165 + 37, 245 + 70 + 12);   // NO
    ASSERT_TRUE(run.wait_shown([&] { return !dialog_at(run, 240, 245); }));
    EXPECT_TRUE(run.running()) << "NO keeps the game";

    ASSERT_TRUE(send_delete_window(run.display()));
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 240, 245); }));
    run.click(240 + 80 + 37, 245 + 70 + 12);   // YES
    EXPECT_EQ(run.wait_exit(20), 0);
    const Stats after = read_stats(run);
    EXPECT_EQ(after.losses, before.losses + 1);
    EXPECT_EQ(after.finished, 1);
}

// Deal 1 by Select Game, move a card to a free cell and open the Game menu, all by clicks at
// the enlarged positions; the screen is read back block by block.
void play_enlarged(const char *scale, int factor)
{
    const char *large = large_display();
    ASSERT_TRUE(*large) << "no large X display";
    GameRun run(with_scale(scale));
    run.use_display(large, factor);
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_EQ(run.width(), 800);
    EXPECT_EQ(run.height(), 600);

    run.key("F3");
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 285, 215); })) << "Select Game";
    run.key("1");
    run.click(285 + 40 + 35, 215 + 125 + 12);   // Ok
    deal_ms(1);
    int last = 0;
    while (last + 1 < BOARD_ROWS && is_card(board[1][last + 1]))
        last++;
    const int moved = board[1][last], exposed = board[1][last - 1];
    const int card_y = CASCADE_TOP + ROW_STRIP * last;
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] { return shows_card(run, moved, CASCADE_LEFT, card_y); }))
        << "deal 1's first cascade ends in its card";

    run.click(CASCADE_LEFT + 35, card_y + 60);   // select it
    run.move(FREE_CELL_X, FREE_CELL_Y);
    run.click(FREE_CELL_X, FREE_CELL_Y);         // and put it in a free cell
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown([&] {
        return shows_card(run, exposed, CASCADE_LEFT, card_y - ROW_STRIP);
    })) << "the card above is the cascade's last now";
    EXPECT_NE(run.at(CASCADE_LEFT + 35, card_y + CARD_H - 4), WHITE) << "the card has left";

    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(ASIDE_X + 200, 140);
    EXPECT_TRUE(run.wait_shown([&] { return run.at(3, 18) == WHITE; }))
        << "the Game panel's raised edge";
    EXPECT_TRUE(run.shows_arrow(ASIDE_X + 200, 140)) << "the pointer, enlarged with the canvas";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(DesktopWindowE2E, PlaysAtTwiceTheSize) { play_enlarged("2", 2); }

TEST_F(DesktopWindowE2E, AutomaticScaleIsThreeTimesOnA3840x2160Screen) { play_enlarged("0", 3); }

TEST_F(DesktopWindowE2E, F11FillsTheScreenOnBlackAndComesBack)
{
    GameRun run(shipped_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_EQ(run.left(), 0);
    run.key("F11");
    // 1024x768 holds the canvas once: centred, the rest black.
    ASSERT_TRUE(wait_until([&] { return run.locate() && run.left() == 112 && run.top() == 84; }))
        << run.x11_capture("xwininfo -root -tree");
    const std::string root = run.x11_capture("xwininfo -root -tree");
    EXPECT_NE(root.find("1024x768+0+0"), std::string::npos) << "the window covers the screen";
    ASSERT_TRUE(run.point(300, 300)) << "the pointer follows at the new place";
    EXPECT_TRUE(run.wait_shown([&] { return run.at(400, 590) != BLACK; }));

    run.key("F11");
    ASSERT_TRUE(wait_until([&] { return run.locate() && run.left() == 0 && run.top() == 0; }));
    EXPECT_EQ(run.x11_capture("xwininfo -root -tree").find("1024x768+0+0"), std::string::npos)
        << "back to a window of the canvas's size";
    ASSERT_TRUE(run.point(310, 300));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

}   // namespace
