// SPDX-License-Identifier: MIT
// tests/support/e2e.h -- the real program under Xvfb, driven with xdotool like a player would:
// press, pause, release; screenshots read back pixel by pixel; the files it writes.
//
// Nothing here waits a fixed time for the program: every wait polls the screen, a file or the
// process until what it waits for holds, so a slow sanitizer build only takes longer and a fast
// machine wastes nothing. The private X server and every game started die with the test
// process, however it ends; every folder a run makes is removed by its owner.
#pragma once
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/headless.h"

// How long a wait may last before it counts as never: far beyond what the sanitizer build
// needs on a loaded machine, and only spent when a test is failing anyway.
constexpr int WAIT_MS = 15000;

// Every end-to-end test derives from this: skipped with the reason when a tool it drives the
// program with is not installed, and the private X server up before the test starts.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The shipped config.txt of the game folder: the text every run starts from.
std::string shipped_config();
// The shipped settings with the game's own title bar, status bar and clock (fullscreen = 1):
// the layout whose screen coordinates most tests are written in.
std::string titled_config();
// A whole file, "" when it cannot be read.
std::string read_text(const std::string &path);

// Polls `holds` every few milliseconds until it is true; false if it never was within
// timeout_ms. The predicate re-reads what it looks at each round (a shot, a file).
bool wait_until(const std::function<bool()> &holds, int timeout_ms = WAIT_MS);

// A fresh folder under the system temp folder, removed with everything in it when the owner
// goes (also when an assertion ends the test early).
class TempDir {
public:
    explicit TempDir(const char *tag);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

class GameRun {
public:
    // A fresh start folder holding config_text (none when null), bg/ and mplayer/ from the game.
    explicit GameRun(const char *config_text);
    explicit GameRun(const std::string &config_text) : GameRun(config_text.c_str()) {}
    ~GameRun();
    GameRun(const GameRun &) = delete;
    GameRun &operator=(const GameRun &) = delete;

    // Starts the game in the start folder; true once its window is up and its loop draws the
    // pointer where it was put (START_X, START_Y), so the next input meets a running loop.
    bool start(const std::vector<std::string> &extra_env = {});
    static constexpr int START_X = 20, START_Y = 300;   // bare table in every layout
    // Starts it without waiting for a window.
    void launch(const std::vector<std::string> &extra_env = {});
    // Runs this executable instead of the game folder's (e.g. a copy without data.dat beside it).
    void use_executable(const std::string &path) { exe_ = path; }
    // Starts the game in this folder instead (one the test filled, e.g. inside folder()); its
    // console output goes to output.txt there.
    void use_start_folder(const std::string &path) { start_folder_ = path; }
    // Exit status once it ended; -1 if it did not end within `seconds` (it is then killed).
    int wait_exit(double seconds);
    bool running();
    // Sends sig to the running game, as a logout or a closed terminal would.
    void send_signal(int sig);

    // Runs the game on another X display, whose window shows the canvas `factor` times
    // enlarged: every position below stays in canvas pixels.
    void use_display(const std::string &name, int factor);
    // The canvas is looked for at w x h screen pixels from now on (a window of another size, a
    // factor between whole numbers); locate() finds it there.
    void expect_view(int w, int h);
    std::string display() const;
    int factor() const { return f_; }
    // Finds the drawing area again (after it moved or changed size, e.g. for full screen).
    bool locate() { return find_drawing_area(); }
    int left() const { return ox_; }   // where the drawing area lies on the X screen
    int top() const { return oy_; }
    // Shell command with this run's display.
    int x11(const std::string &cmd) const;
    std::string x11_capture(const std::string &cmd) const;

    // Canvas coordinates of the game's 800x600 (or custom) drawing area.
    void move(int x, int y);
    // Moves there and waits until the game draws its arrow there.
    bool point(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);   // move, press, hold, release
    void key(const char *name);                 // keydown, hold, keyup
    void keys_down(const char *name);
    void keys_up(const char *name);
    void alt_x();                               // the quit keys, as a player types them
    // Part of a gesture (a hold) or a deliberate idle time, never a wait for the program.
    void pause(int ms);

    // Screenshot of the drawing area; pixel reads from the last one.
    bool shoot();
    Rgb at(int x, int y) const;
    // at(x, y) is colour c: exactly at a whole factor; between whole factors within what a
    // bilinear blend may take from the neighbours (the middle of the screen pixel read lies at
    // most half a screen pixel from the canvas pixel's middle: 0.31 canvas pixels at 1.62, and
    // the neighbours then weigh up to half).
    bool looks(int x, int y, const Rgb &c) const;
    int width() const { return cw_; }    // in canvas pixels
    int height() const { return cw_ == 800 ? 600 : 520; }
    int view_width() const { return w_; }         // in screen pixels
    int view_height() const { return h_; }
    // Shoots until `shown` holds on the shot; false if it never did in time.
    bool wait_shown(const std::function<bool()> &shown, int timeout_ms = WAIT_MS);
    // The last shot shows the arrow with its hot spot at (x, y).
    bool shows_arrow(int x, int y) const;

    std::string folder() const { return dir_.path(); }
    std::string output() const;   // what the program printed
    // Waits until the program has printed `text`.
    bool wait_output(const std::string &text, int timeout_ms = WAIT_MS) const;
    bool file_exists(const char *name) const;
    // The library's message window (xmessage), answered with Return like a player would;
    // false when none appeared.
    bool dismiss_message();

private:
    TempDir dir_;
    std::string exe_ = GAME_DIR "/tresselin";
    std::string start_folder_;
    pid_t pid_ = -1;
    std::string display_;   // "" for the shared test display
    int f_ = 1;             // screen pixels per canvas pixel, when whole
    int vw_ = 800, vh_ = 600;   // the canvas's size on the screen (800 x 600 canvas)
    int cw_ = 800;          // the canvas's width
    int ox_ = 0, oy_ = 0, w_ = 0, h_ = 0;   // the drawing area in screen pixels
    int root_x(int x) const;
    int root_y(int y) const;
    std::vector<unsigned char> shot_;
    bool find_drawing_area();
    bool point_within(int x, int y, int timeout_ms);
};

// The X display the tests share (started once per test program), "" when none could be had.
const char *test_display();
// A second display with a large (3840x2160) screen, started when first asked for.
const char *large_display();
// A display of the most common desktop size, 1920x1080, with a window manager (openbox) that
// decorates, maximises and sizes windows; "" when none could be had (openbox missing).
const char *managed_display();
// Runs a shell command with DISPLAY set; returns its exit status.
int run_cmd(const std::string &cmd);
std::string run_capture(const std::string &cmd);
