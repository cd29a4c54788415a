// SPDX-License-Identifier: MIT
// The game's window among other desktop windows: its name, class, process and icon as xprop and
// Xlib read them, the desktop's close button (the WM_DELETE_WINDOW message a desktop sends),
// play at twice and three times the size on a large screen, F11's full screen, and, under a
// window manager on a 1920x1080 screen, the window's sizes: the first, maximised, resized, full
// screen, and remembered at the next start.
#include "support/card_pictures.h"
#include "support/e2e.h"
#include "support/stats_file.h"

#include "game/board.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <allegro.h>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <string>
#include <utility>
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

// Deal 1 by Select Game, then its first cascade's last card clicked into a free cell: the
// card above it is the cascade's last then, drawn where the window shows it.
void play_deal_one_card_to_a_free_cell(GameRun &run)
{
    run.key("F3");
    ASSERT_TRUE(run.wait_shown([&] { return run.looks(285 + 10, 215 + 3, TITLE_TOP); }))
        << "Select Game";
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
    EXPECT_FALSE(run.looks(CASCADE_LEFT + 35, card_y + CARD_H - 4, WHITE)) << "the card has left";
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
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    EXPECT_NE(run.x11_capture("xprop -id " + id + " WM_CLIENT_MACHINE")
                  .find(std::string("\"") + host + "\""),
              std::string::npos)
        << "the machine beside the process";
    EXPECT_EQ(icon_sizes(run.display()), (std::vector<int>{16, 32, 48, 64}));
    const std::string desktop = read_text(TEST_DATA_DIR "/../../dist/tresselin.desktop");
    EXPECT_NE(desktop.find("\nStartupWMClass=Tresselin\n"), std::string::npos);
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

// A newcomer's first questions are answered on the console, with no window and no display.
TEST_F(DesktopWindowE2E, HelpAndVersionAnswerWithoutAWindow)
{
    struct Case {
        const char *option, *starts;
    };
    for (const Case &c : {Case{"--help", "Usage: tresselin [--help | --version]\n"},
                          Case{"--version", "Tresselin 0.62a\n"}}) {
        TempDir here("help");
        const std::string out = here.path() + "/out.txt";
        const int status = system(("cd '" + here.path() + "' && env -u DISPLAY " GAME_DIR
                                   "/tresselin " + c.option + " > out.txt 2>&1")
                                      .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.option;
        EXPECT_EQ(read_text(out).rfind(c.starts, 0), 0u) << c.option << ": " << read_text(out);
        int files = 0;
        for (const auto &e : std::filesystem::directory_iterator(here.path()))
            files += e.path().filename() != "out.txt";
        EXPECT_EQ(files, 0) << c.option << ": no lock, no settings, nothing beside it";
    }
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
void play_enlarged(const char *scale, int view_w, int view_h)
{
    const char *large = large_display();
    ASSERT_TRUE(*large) << "no large X display";
    GameRun run(with_scale(scale));
    run.use_display(large, 1);
    run.expect_view(view_w, view_h);
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_EQ(run.width(), 800);
    EXPECT_EQ(run.height(), 600);

    play_deal_one_card_to_a_free_cell(run);
    if (::testing::Test::HasFatalFailure())
        return;

    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(ASIDE_X + 200, 140);
    EXPECT_TRUE(run.wait_shown([&] { return run.looks(3, 18, WHITE); }))
        << "the Game panel's raised edge";
    EXPECT_TRUE(run.shows_arrow(ASIDE_X + 200, 140)) << "the pointer, enlarged with the canvas";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(DesktopWindowE2E, PlaysAtTwiceTheSize) { play_enlarged("2", 1600, 1200); }

TEST_F(DesktopWindowE2E, PlaysAtADecimalScale) { play_enlarged("1.5", 1200, 900); }

// 90% of 2160 lines is 1944: 3.24 times, between whole factors.
TEST_F(DesktopWindowE2E, AutomaticScaleFillsNinetyPercentOfA3840x2160Screen)
{
    play_enlarged("0", 2592, 1944);
}

TEST_F(DesktopWindowE2E, F11WithoutAWindowManagerFillsTheScreenAndComesBack)
{
    GameRun run(shipped_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_EQ(run.left(), 0);
    run.key("F11");
    // The test screen, 880x660, is 4:3: the canvas fills it at 1.1 times.
    run.expect_view(880, 660);
    ASSERT_TRUE(wait_until([&] { return run.locate() && run.left() == 0 && run.top() == 0; }))
        << run.x11_capture("xwininfo -root -tree");
    ASSERT_TRUE(run.point(300, 300)) << "the pointer follows at the new size";
    EXPECT_TRUE(run.wait_shown([&] { return run.at(400, 590) != BLACK; }));

    run.key("F11");
    run.expect_view(800, 600);
    ASSERT_TRUE(wait_until([&] { return run.locate() && run.left() == 0 && run.top() == 0; }));
    ASSERT_TRUE(run.point(310, 300));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

// ---- On the most common desktop, 1920x1080, with a window manager ----

struct WindowBox {
    int x = 0, y = 0, w = 0, h = 0;
};

std::string game_window_id(const GameRun &run)
{
    std::string id = run.x11_capture("xdotool search --classname '^tresselin$' 2>/dev/null | head -1");
    id.erase(id.find_last_not_of("\n") + 1);
    return id;
}

// The game's top-level window (inside the manager's frame), in screen pixels.
WindowBox window_box(const GameRun &run, const std::string &id)
{
    WindowBox b;
    const std::string info = run.x11_capture("xwininfo -id " + id);
    auto field = [&](const char *name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? -1 : atoi(info.c_str() + at + strlen(name));
    };
    b.x = field("Absolute upper-left X:");
    b.y = field("Absolute upper-left Y:");
    b.w = field("Width:");
    b.h = field("Height:");
    return b;
}

// The largest 4:3 size within w x h, in the steps that keep one factor for both sides.
std::pair<int, int> fit(int w, int h)
{
    const int n = std::min(w / 4, h / 3);
    return {4 * n, 3 * n};
}

class ManagedWindowE2E : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        for (const char *tool : {"openbox", "wmctrl"})
            if (system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
                GTEST_SKIP() << "needs " << tool << " (tools/deps.sh --test)";
        if (!*managed_display())
            FAIL() << "no 1920x1080 display with openbox";
    }
};

// The canvas shows at w x h, centred in the game's window; the pointer and clicks reach it.
void expect_canvas(GameRun &run, const std::string &id, int w, int h)
{
    run.expect_view(w, h);
    ASSERT_TRUE(wait_until([&] { return run.locate(); })) << w << "x" << h << "\n"
                                                          << run.x11_capture("xwininfo -root -tree");
    const WindowBox box = window_box(run, id);
    EXPECT_EQ(run.left() - box.x, (box.w - w) / 2) << "centred across";
    EXPECT_EQ(run.top() - box.y, (box.h - h) / 2) << "centred down";
    EXPECT_TRUE(run.point(300, 300)) << w << "x" << h;
}

TEST_F(ManagedWindowE2E, OpensAtNinetyPercentAndFollowsMaximiseResizeAndFullScreen)
{
    GameRun run(shipped_config());
    run.use_display(managed_display(), 1);
    run.expect_view(1296, 972);   // 90% of 1080 lines, 1.62 times the canvas
    ASSERT_TRUE(run.start()) << run.output();
    const std::string id = game_window_id(run);
    ASSERT_FALSE(id.empty());
    WindowBox box = window_box(run, id);
    EXPECT_EQ(box.w, 1296);
    EXPECT_EQ(box.h, 972);
    const std::string hints = run.x11_capture("xprop -id " + id + " WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: 800 by 600"), std::string::npos) << hints;
    EXPECT_EQ(hints.find("maximum size"), std::string::npos) << hints;

    run.x11("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w == 1920; }));
    const auto [mw, mh] = fit(box.w, box.h);
    expect_canvas(run, id, mw, mh);
    EXPECT_GT(run.left(), 200) << "black on both sides";

    run.x11("wmctrl -i -r " + id + " -b remove,maximized_vert,maximized_horz");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w == 1296; }));
    expect_canvas(run, id, 1296, 972);

    run.x11("xdotool windowsize " + id + " 1000 750");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w == 1000; }));
    expect_canvas(run, id, 1000, 750);
    run.x11("xdotool windowsize " + id + " 500 400");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w != 1000; }));
    EXPECT_EQ(box.w, 800) << "never below the canvas";
    EXPECT_EQ(box.h, 600);
    run.x11("xdotool windowsize " + id + " 1000 750");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w == 1000; }));

    run.key("F11");
    run.expect_view(1440, 1080);
    ASSERT_TRUE(wait_until([&] { return run.locate() && run.left() == 240 && run.top() == 0; }))
        << "1440x1080 in the middle of the screen\n"
        << run.x11_capture("sh -c \"xprop -id " + id + " _NET_WM_STATE; xwininfo -id " + id + " -tree\"");
    EXPECT_TRUE(run.point(300, 300));
    run.key("F11");
    ASSERT_TRUE(wait_until([&] { return (box = window_box(run, id)).w == 1000; }))
        << "back to the size before";
    expect_canvas(run, id, 1000, 750);
    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);

    const std::string config = read_text(run.folder() + "/config.txt");
    EXPECT_NE(config.find("window_w = 1000"), std::string::npos) << config;
    EXPECT_NE(config.find("window_h = 750"), std::string::npos) << config;
    EXPECT_NE(config.find("maximised = 0"), std::string::npos) << config;

    // The next start opens at the size the player gave.
    GameRun again(nullptr);
    again.use_start_folder(run.folder());
    again.use_display(managed_display(), 1);
    again.expect_view(1000, 750);
    ASSERT_TRUE(again.start()) << again.output();
    EXPECT_EQ(window_box(again, game_window_id(again)).w, 1000);
    again.alt_x();
    EXPECT_EQ(again.wait_exit(20), 0);
}

TEST_F(ManagedWindowE2E, MaximisedIsRememberedAndComesBack)
{
    GameRun run(shipped_config());
    run.use_display(managed_display(), 1);
    run.expect_view(1296, 972);
    ASSERT_TRUE(run.start()) << run.output();
    std::string id = game_window_id(run);
    run.x11("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(wait_until([&] { return window_box(run, id).w == 1920; }));
    run.pause(300);   // a pass serves the new size
    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);
    const std::string config = read_text(run.folder() + "/config.txt");
    EXPECT_NE(config.find("maximised = 1"), std::string::npos) << config;
    EXPECT_EQ(config.find("window_w"), std::string::npos) << "maximised is no size of the player's";

    GameRun again(nullptr);
    again.use_start_folder(run.folder());
    again.use_display(managed_display(), 1);
    again.launch();
    ASSERT_TRUE(wait_until([&] {
        id = game_window_id(again);
        return !id.empty() && window_box(again, id).w == 1920;
    })) << "maximised again";
    again.alt_x();
    EXPECT_EQ(again.wait_exit(20), 0);
}

// A panel along the bottom of the screen, as a desktop's task bar: it reserves its rows
// (_NET_WM_STRUT), and the window manager takes them out of the work area.
class Panel {
public:
    Panel(const std::string &display, int rows) : d_(XOpenDisplay(display.c_str()))
    {
        if (!d_)
            return;
        const int sw = DisplayWidth(d_, 0), sh = DisplayHeight(d_, 0);
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, sh - rows, (unsigned)sw,
                                 (unsigned)rows, 0, 0, 0);
        const long strut[4] = {0, 0, 0, rows};   // left, right, top, bottom
        XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 4);
        const Atom dock = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&dock), 1);
        XMapWindow(d_, w_);
        XSync(d_, False);
    }
    ~Panel()
    {
        if (!d_)
            return;
        XDestroyWindow(d_, w_);
        XSync(d_, False);
        // The tests after this one open on the whole screen again.
        wait_until([&] { return work_area_height() == DisplayHeight(d_, 0); });
        XCloseDisplay(d_);
    }
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

private:
    Display *d_;
    Window w_ = 0;

    long work_area_height()
    {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        long h = -1;
        if (XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_WORKAREA", False),
                               0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                               &data) == Success &&
            data && n == 4)
            h = reinterpret_cast<const long *>(data)[3];
        if (data)
            XFree(data);
        return h;
    }
};

TEST_F(ManagedWindowE2E, NinetyPercentOfTheWorkAreaThePanelsLeave)
{
    Panel panel(managed_display(), 40);
    GameRun run(shipped_config());
    run.use_display(managed_display(), 1);
    ASSERT_TRUE(wait_until([&] {
        return run.x11_capture("xprop -root _NET_WORKAREA").find("0, 0, 1920, 1040") !=
               std::string::npos;
    })) << "the window manager leaves the panel its rows";
    run.expect_view(1248, 936);   // 90% of 1040 lines
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_EQ(window_box(run, game_window_id(run)).h, 936);
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(ManagedWindowE2E, AFactorTooLargeIsLoweredAndSaidOnce)
{
    GameRun run(with_scale("2"));   // 1600x1200 on a 1080-line screen
    run.use_display(managed_display(), 1);
    run.expect_view(1296, 972);
    ASSERT_TRUE(run.start()) << run.output();
    const std::string out = run.output();
    const std::string line = "config.txt: [tresselin] scale = 2 does not fit the screen's usable "
                             "1920x1080; the window opens at 1296x972\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(out.find("scale", out.find(line) + line.size()), std::string::npos) << "once";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

// Deal 1 by Select Game and move a card to a free cell, all by clicks on the canvas shown at
// 1.62 times, smooth: what the player sees is what the game hit-tests.
TEST_F(ManagedWindowE2E, ADealIsPlayedByClicksAtTheFactorChosen)
{
    GameRun run(shipped_config());
    run.use_display(managed_display(), 1);
    run.expect_view(1296, 972);
    ASSERT_TRUE(run.start()) << run.output();
    play_deal_one_card_to_a_free_cell(run);
    if (::testing::Test::HasFatalFailure())
        return;
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

}   // namespace
