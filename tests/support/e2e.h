// tests/support/e2e.h -- the real program under Xvfb, driven with xdotool like a player would:
// press, pause, release; screenshots read back pixel by pixel; the files it writes.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/headless.h"

// The shipped config.txt of the game folder, and a bars-off 8-bit one.
extern const char *SHIPPED_CONFIG;

class GameRun {
public:
    // A fresh start folder holding config_text (none when null), bg/ and mplayer/ from the game.
    explicit GameRun(const char *config_text);
    ~GameRun();
    GameRun(const GameRun &) = delete;
    GameRun &operator=(const GameRun &) = delete;

    // Starts the game in the start folder; false when its window never appeared.
    bool start(const std::vector<std::string> &extra_env = {});
    // Starts it without waiting for a window.
    void launch(const std::vector<std::string> &extra_env = {});
    // Runs this executable instead of the game folder's (e.g. a copy without data.dat beside it).
    void use_executable(const std::string &path) { exe_ = path; }
    // Seconds to wait; -1 if it did not end in time (it is then killed).
    int wait_exit(double seconds);
    bool running();

    // Screen coordinates of the game's 800x600 (or custom) drawing area.
    void move(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);   // move, press, hold, release
    void key(const char *name);                 // keydown, hold, keyup
    void keys_down(const char *name);
    void keys_up(const char *name);
    void pause(int ms);

    // Screenshot of the drawing area; pixel reads from the last one.
    bool shoot();
    Rgb at(int x, int y) const;
    int width() const { return w_; }
    int height() const { return h_; }

    std::string folder() const { return dir_; }
    std::string output() const;   // what the program printed
    bool file_exists(const char *name) const;

private:
    std::string dir_;
    std::string exe_ = GAME_DIR "/tresselin";
    pid_t pid_ = -1;
    int ox_ = 0, oy_ = 0, w_ = 0, h_ = 0;
    std::vector<unsigned char> shot_;
    bool find_drawing_area();
};

// The X display the tests share (started once per test program).
const char *test_display();
// Runs a shell command with DISPLAY set; returns its exit status.
int run_cmd(const std::string &cmd);
std::string run_capture(const std::string &cmd);
