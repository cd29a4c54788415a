// tests/support/e2e.cpp
#include "support/e2e.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

const char *SHIPPED_CONFIG = nullptr;

namespace {

std::string display_name;
pid_t xvfb_pid = -1;

void stop_xvfb()
{
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, nullptr, 0);
    }
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}   // namespace

const char *test_display()
{
    if (!display_name.empty())
        return display_name.c_str();
    for (int n = 91; n < 140; n++) {
        char lock[64];
        snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        if (access(lock, F_OK) == 0)
            continue;
        char disp[16];
        snprintf(disp, sizeof disp, ":%d", n);
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", disp, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   (char *)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 50; i++) {
            sleep_ms(100);
            if (access(lock, F_OK) == 0)
                break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            continue;   // lost the race for this number
        xvfb_pid = pid;
        display_name = disp;
        atexit(stop_xvfb);
        // The lock file comes before the server takes connections; on a busy machine the gap
        // outlasts any fixed pause, and a game started in it finds no display.
        const std::string probe = "DISPLAY=" + display_name + " xdpyinfo >/dev/null 2>&1";
        for (int i = 0; i < 100 && system(probe.c_str()) != 0; i++)
            sleep_ms(100);
        break;
    }
    return display_name.c_str();
}

int run_cmd(const std::string &cmd)
{
    std::string full = "DISPLAY=" + std::string(test_display()) + " " + cmd;
    return system(full.c_str());
}

std::string run_capture(const std::string &cmd)
{
    std::string full = "DISPLAY=" + std::string(test_display()) + " " + cmd;
    std::string out;
    FILE *p = popen(full.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

GameRun::GameRun(const char *config_text)
{
    dir_ = make_temp_dir("e2e");
    if (config_text) {
        std::ofstream(dir_ + "/config.txt") << config_text;
    }
    run_cmd("cp -r " GAME_DIR "/bg " GAME_DIR "/mplayer '" + dir_ + "/' 2>/dev/null");
}

GameRun::~GameRun()
{
    if (pid_ > 0 && running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    run_cmd("rm -rf '" + dir_ + "'");
}

bool GameRun::start(const std::vector<std::string> &extra_env)
{
    launch(extra_env);
    for (int i = 0; i < 100; i++) {
        sleep_ms(100);
        if (!running())
            return false;
        if (find_drawing_area()) {
            sleep_ms(400);   // let the first screen be drawn
            return true;
        }
    }
    return false;
}

void GameRun::launch(const std::vector<std::string> &extra_env)
{
    const char *disp = test_display();
    // Park the X pointer off the game so the first move is a real move.
    run_cmd("xdotool mousemove 1020 760");
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(dir_.c_str()) != 0)
            _exit(126);
        int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("DISPLAY", disp, 1);
        // The sound probe's ALSA plugins are unloaded before exit, so their allocations show as
        // leaks with no symbols; our own code's leaks are caught by the unit tests.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        for (const std::string &e : extra_env)
            putenv(strdup(e.c_str()));
        execl(exe_.c_str(), "tresselin", (char *)nullptr);
        _exit(127);
    }
}

bool GameRun::find_drawing_area()
{
    // The window the game draws into is the one with the mode's size: at +0+0 as a window,
    // centred on the Xvfb screen in a full-screen mode. Lines read "WxH+rx+ry  +ax+ay".
    std::string tree = run_capture("xwininfo -root -tree 2>/dev/null");
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        for (size_t p = 0; p < line.size(); p++) {
            if (p > 0 && isdigit((unsigned char)line[p - 1]))
                continue;
            int w, h, rx, ry, ax, ay;
            if (sscanf(line.c_str() + p, "%dx%d+%d+%d +%d+%d", &w, &h, &rx, &ry, &ax, &ay) == 6 &&
                ((w == 800 && h == 600) || (w == 648 && h == 520))) {
                w_ = w;
                h_ = h;
                ox_ = ax;
                oy_ = ay;
                return true;
            }
        }
    }
    return false;
}

int GameRun::wait_exit(double seconds)
{
    if (pid_ <= 0)
        return -1;   // nothing running; kill(-1) below would reach every process of the user
    const int steps = (int)(seconds * 20);
    for (int i = 0; i < steps; i++) {
        int status;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        sleep_ms(50);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

bool GameRun::running()
{
    if (pid_ <= 0)
        return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

void GameRun::move(int x, int y)
{
    run_cmd("xdotool mousemove " + std::to_string(ox_ + x) + " " + std::to_string(oy_ + y));
    sleep_ms(60);
}

void GameRun::press(int button) { run_cmd("xdotool mousedown " + std::to_string(button)); }

void GameRun::release(int button) { run_cmd("xdotool mouseup " + std::to_string(button)); }

void GameRun::click(int x, int y, int button)
{
    move(x, y);
    press(button);
    sleep_ms(80);
    release(button);
    sleep_ms(150);
}

void GameRun::keys_down(const char *name) { run_cmd(std::string("xdotool keydown ") + name); }

void GameRun::keys_up(const char *name) { run_cmd(std::string("xdotool keyup ") + name); }

void GameRun::key(const char *name)
{
    keys_down(name);
    sleep_ms(80);
    keys_up(name);
    sleep_ms(120);
}

void GameRun::pause(int ms) { sleep_ms(ms); }

bool GameRun::shoot()
{
    const std::string raw = dir_ + "/shot.rgb";
    char crop[64];
    snprintf(crop, sizeof crop, "%dx%d+%d+%d", w_, h_, ox_, oy_);
    if (run_cmd("import -window root -crop " + std::string(crop) + " -depth 8 rgb:'" + raw + "'") !=
        0)
        return false;
    std::string data = read_file(raw);
    shot_.assign(data.begin(), data.end());
    return (int)shot_.size() >= w_ * h_ * 3;
}

Rgb GameRun::at(int x, int y) const
{
    const size_t i = ((size_t)y * w_ + x) * 3;
    if (i + 2 >= shot_.size())
        return {-1, -1, -1};
    return {shot_[i], shot_[i + 1], shot_[i + 2]};
}

std::string GameRun::output() const { return read_file(dir_ + "/output.txt"); }

bool GameRun::file_exists(const char *name) const
{
    return access((dir_ + "/" + name).c_str(), F_OK) == 0;
}
