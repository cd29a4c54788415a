// SPDX-License-Identifier: MIT
// tests/support/e2e.cpp
#include "support/e2e.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

constexpr int POLL_MS = 40;
// Xvfb tells its display once it takes connections; on a loaded machine that can take a while.
constexpr int XVFB_START_MS = 30000;

std::string display_name;
std::string display_failure;
pid_t xvfb_pid = -1;
std::string large_name;
pid_t large_pid = -1;
std::string managed_name;
pid_t managed_pid = -1;
pid_t openbox_pid = -1;

void stop_xvfb()
{
    if (openbox_pid > 0) {
        kill(openbox_pid, SIGTERM);
        waitpid(openbox_pid, nullptr, 0);
        openbox_pid = -1;
    }
    for (pid_t *pid : {&xvfb_pid, &large_pid, &managed_pid})
        if (*pid > 0) {
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = -1;
        }
}

// One connection of our own for screenshots: reading the server's pixels directly costs a few
// milliseconds where a screenshot program costs hundreds, which is what every wait spends.
Display *shot_display = nullptr;
Display *large_shot_display = nullptr;
Display *managed_shot_display = nullptr;
std::mutex shot_mutex;

int ignore_x_error(Display *, XErrorEvent *) { return 0; }   // a failed read returns no image

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// In a child just forked: die with the test process, whether it ends, is killed or is aborted
// by a sanitizer. The parent may already be gone before the request is made: then go now.
void die_with_parent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
}

bool on_path(const char *tool)
{
    const char *path = getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Starts Xvfb on a display it picks itself (-displayfd), so no two test programs can take the
// same number. Empty on failure, with display_failure saying why.
std::string start_xvfb(const char *geometry, pid_t &started)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        display_failure = "no pipe for Xvfb";
        return "";
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        display_failure = "cannot fork for Xvfb";
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (pid == 0) {
        die_with_parent(parent);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        fcntl(fds[1], F_SETFD, 0);   // the one descriptor Xvfb inherits
        char fd[16];
        snprintf(fd, sizeof fd, "%d", fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", geometry, "-nolisten",
               "tcp", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(XVFB_START_MS);
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, (int)left) <= 0)
            break;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;   // Xvfb ended without a display
        number.append(buf, (size_t)n);
    }
    close(fds[0]);
    if (number.empty() || !isdigit((unsigned char)number[0])) {
        display_failure = "Xvfb gave no display";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return "";
    }
    started = pid;
    static bool stop_at_exit = atexit(stop_xvfb) == 0;
    (void)stop_at_exit;
    return ":" + number.substr(0, number.find('\n'));
}

}   // namespace

void E2eTest::SetUp()
{
    std::string missing;
    for (const char *tool : {"Xvfb", "xdotool", "xwininfo"})
        if (!on_path(tool))
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    if (!missing.empty())
        GTEST_SKIP() << "end-to-end tests need " << missing << " on PATH (tools/deps.sh --test)";
    // Started here, on the test's main thread: the server dies with the thread that forked it.
    if (!*test_display())
        FAIL() << "no X display: " << display_failure;
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string shipped_config() { return read_text(GAME_DIR "/config.txt"); }

std::string titled_config()
{
    std::string text = shipped_config();
    const std::string off = "fullscreen = 0", on = "fullscreen = 1";
    const size_t at = text.find(off);
    if (at != std::string::npos)
        text.replace(at, off.size(), on);
    return text;
}

bool wait_until(const std::function<bool()> &holds, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        sleep_ms(POLL_MS);
    }
}

TempDir::TempDir(const char *tag) : path_(make_temp_dir(tag))
{
    if (path_.empty())
        ADD_FAILURE() << "cannot make a temporary folder for " << tag;
}

TempDir::~TempDir()
{
    if (path_.empty())
        return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (ec) {
        // A test may have taken its own write permissions away; give them back and try again.
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        ec.clear();
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
}

const char *test_display()
{
    // A server that announced its display yet takes no connection is given up for another.
    for (int attempt = 0; attempt < 3 && display_name.empty() && display_failure.empty();
         attempt++) {
        // Small enough that the shipped settings (a window within 90% of the screen) open at
        // the canvas's own size, where every test reads its pixels exactly.
        display_name = start_xvfb("880x660x24", xvfb_pid);
        if (display_name.empty())
            break;
        XSetErrorHandler(ignore_x_error);
        shot_display = XOpenDisplay(display_name.c_str());
        if (!shot_display) {
            stop_xvfb();
            display_name.clear();
        }
    }
    if (display_name.empty() && display_failure.empty())
        display_failure = "Xvfb took no connection";
    return display_name.c_str();
}

const char *large_display()
{
    if (large_name.empty() && *test_display()) {
        large_name = start_xvfb("3840x2160x24", large_pid);
        if (!large_name.empty())
            large_shot_display = XOpenDisplay(large_name.c_str());
    }
    return large_name.c_str();
}

const char *managed_display()
{
    if (managed_name.empty() && *test_display() && on_path("openbox")) {
        const std::string name = start_xvfb("1920x1080x24", managed_pid);
        if (name.empty())
            return "";
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            die_with_parent(parent);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            setenv("DISPLAY", name.c_str(), 1);
            execlp("openbox", "openbox", (char *)nullptr);
            _exit(127);
        }
        openbox_pid = pid;
        // The manager is ready once it has said so on the root window.
        wait_until([&] {
            return system(("DISPLAY=" + name +
                           " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window")
                              .c_str()) == 0;
        });
        managed_shot_display = XOpenDisplay(name.c_str());
        managed_name = name;
    }
    return managed_name.c_str();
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

GameRun::GameRun(const char *config_text) : dir_("e2e")
{
    if (dir_.path().empty())
        return;
    if (config_text)
        std::ofstream(folder() + "/config.txt") << config_text;
    std::error_code ec;
    for (const char *sub : {"bg", "mplayer"})
        fs::copy(std::string(GAME_DIR "/") + sub, folder() + "/" + sub,
                 fs::copy_options::recursive, ec);
}

GameRun::~GameRun()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool GameRun::start(const std::vector<std::string> &extra_env)
{
    launch(extra_env);
    bool ended = false;
    if (!wait_until([&] { return (ended = !running()) || find_drawing_area(); }) || ended)
        return false;
    // A full-screen start maps its drawing window at (0,0) and only then centres it, so the
    // first place seen can be a passing one. The place counts once two looks a moment apart
    // agree, and if the arrow still does not come where it was put, the area is looked for
    // again: a pointer aimed at the passing place lands outside the game for good.
    const auto settled = [&] {
        const int x = ox_, y = oy_;
        sleep_ms(60);
        return find_drawing_area() && ox_ == x && oy_ == y;
    };
    for (int attempt = 0; attempt < 3; attempt++) {
        if (!wait_until([&] { return (ended = !running()) || settled(); }) || ended)
            return false;
        if (point_within(START_X, START_Y, WAIT_MS / 3))
            return true;
    }
    return false;
}

void GameRun::launch(const std::vector<std::string> &extra_env)
{
    const std::string disp = display();
    // Park the X pointer off the game so the first move is a real move.
    x11("xdotool mousemove 4000 3000");   // the screen's far corner, whatever its size
    const std::string dir = start_folder_.empty() ? folder() : start_folder_;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        die_with_parent(parent);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("DISPLAY", disp.c_str(), 1);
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
    std::string tree = x11_capture("xwininfo -root -tree 2>/dev/null");
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        for (size_t p = 0; p < line.size(); p++) {
            if (p > 0 && isdigit((unsigned char)line[p - 1]))
                continue;
            int w, h, rx, ry, ax, ay;
            if (sscanf(line.c_str() + p, "%dx%d+%d+%d +%d+%d", &w, &h, &rx, &ry, &ax, &ay) == 6 &&
                ((w == vw_ && h == vh_) || (w == 648 * f_ && h == 520 * f_))) {
                cw_ = w == vw_ ? 800 : 648;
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
    int status = 0;
    const bool ended = wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                                  (int)(seconds * 1000));
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (!ended)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void GameRun::send_signal(int sig)
{
    if (pid_ > 0)
        kill(pid_, sig);
}

bool GameRun::running()
{
    if (pid_ <= 0)
        return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int GameRun::x11(const std::string &cmd) const
{
    return system(("DISPLAY=" + display() + " " + cmd).c_str());
}

std::string GameRun::x11_capture(const std::string &cmd) const
{
    std::string out;
    FILE *p = popen(("DISPLAY=" + display() + " " + cmd).c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string GameRun::display() const { return display_.empty() ? test_display() : display_; }

void GameRun::use_display(const std::string &name, int factor)
{
    display_ = name;
    f_ = factor;
    vw_ = 800 * factor;
    vh_ = 600 * factor;
}

void GameRun::expect_view(int w, int h)
{
    vw_ = w;
    vh_ = h;
    f_ = w % 800 == 0 ? w / 800 : 1;
}

// The screen pixel in the middle of canvas pixel x: at a whole factor the middle of its block,
// between whole factors the one pixel that shows it unblended with its neighbours, if any.
int GameRun::root_x(int x) const { return ox_ + (int)((2LL * x + 1) * w_ / (2LL * cw_)); }

int GameRun::root_y(int y) const
{
    const int ch = cw_ == 800 ? 600 : 520;
    return oy_ + (int)((2LL * y + 1) * h_ / (2LL * ch));
}

void GameRun::move(int x, int y)
{
    x11("xdotool mousemove " + std::to_string(root_x(x)) + " " + std::to_string(root_y(y)));
    sleep_ms(60);
}

bool GameRun::point(int x, int y) { return point_within(x, y, WAIT_MS); }

bool GameRun::point_within(int x, int y, int timeout_ms)
{
    move(x, y);
    // A move made while the new window does not yet listen to the mouse is lost for good, so
    // now and then the pointer steps aside and back, giving the game a fresh move to see.
    int round = 0;
    return wait_shown([&] {
        if (shows_arrow(x, y))
            return true;
        if (++round % 5 == 0)
            x11("xdotool mousemove " + std::to_string(root_x(x) + f_) + " " +
                std::to_string(root_y(y)) + " mousemove " + std::to_string(root_x(x)) + " " +
                std::to_string(root_y(y)));
        return false;
    }, timeout_ms);
}

void GameRun::press(int button) { x11("xdotool mousedown " + std::to_string(button)); }

void GameRun::release(int button) { x11("xdotool mouseup " + std::to_string(button)); }

void GameRun::click(int x, int y, int button)
{
    move(x, y);
    press(button);
    sleep_ms(80);
    release(button);
    sleep_ms(150);
}

void GameRun::keys_down(const char *name) { x11(std::string("xdotool keydown ") + name); }

void GameRun::keys_up(const char *name) { x11(std::string("xdotool keyup ") + name); }

void GameRun::key(const char *name)
{
    keys_down(name);
    sleep_ms(80);
    keys_up(name);
    sleep_ms(120);
}

void GameRun::alt_x()
{
    keys_down("alt");
    key("x");
    keys_up("alt");
}

void GameRun::pause(int ms) { sleep_ms(ms); }

bool GameRun::shoot()
{
    const std::lock_guard<std::mutex> lock(shot_mutex);
    shot_.clear();
    if (!*test_display())
        return false;
    Display *d = display_.empty()             ? shot_display
                 : display_ == managed_name ? managed_shot_display
                                            : large_shot_display;
    if (!d)
        return false;
    XImage *img = XGetImage(d, DefaultRootWindow(d), ox_, oy_,
                            (unsigned)w_, (unsigned)h_, AllPlanes, ZPixmap);
    if (!img)
        return false;
    // Each mask's lowest set bit tells where its 8 bits start (24-bit true colour).
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return (unsigned char)((pixel >> shift) & mask);
    };
    shot_.resize((size_t)w_ * h_ * 3);
    size_t i = 0;
    // Four bytes a pixel in the server's order is what a 24-bit screen gives: read them straight,
    // as a pixel call per pixel takes seconds for an enlarged window.
    const bool plain = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            const unsigned long p =
                plain ? (unsigned long)*reinterpret_cast<const uint32_t *>(
                            img->data + (size_t)y * img->bytes_per_line + (size_t)x * 4)
                      : XGetPixel(img, x, y);
            shot_[i++] = channel(p, img->red_mask);
            shot_[i++] = channel(p, img->green_mask);
            shot_[i++] = channel(p, img->blue_mask);
        }
    XDestroyImage(img);
    return true;
}

Rgb GameRun::at(int x, int y) const
{
    // Canvas pixel (x, y) is read in the middle of where it shows.
    x = root_x(x) - ox_;
    y = root_y(y) - oy_;
    const size_t i = ((size_t)y * w_ + x) * 3;
    if (x < 0 || y < 0 || x >= w_ || i + 2 >= shot_.size())
        return {-1, -1, -1};
    return {shot_[i], shot_[i + 1], shot_[i + 2]};
}

bool GameRun::looks(int x, int y, const Rgb &c) const
{
    const Rgb got = at(x, y);
    // The middle of the screen pixel read is at most d = half a screen pixel (in canvas pixels)
    // off the canvas pixel's middle along each axis, so the neighbours weigh 1 - (1 - d)^2 in
    // all; pixman's weights are a little coarser than that.
    const double d = 0.5 * cw_ / w_;
    const int tolerance = w_ % cw_ == 0 ? 0 : (int)(255 * (1 - (1 - d) * (1 - d))) + 12;
    return std::abs(got.r - c.r) <= tolerance && std::abs(got.g - c.g) <= tolerance &&
           std::abs(got.b - c.b) <= tolerance && got.r >= 0;
}

bool GameRun::wait_shown(const std::function<bool()> &shown, int timeout_ms)
{
    return wait_until([&] { return shoot() && shown(); }, timeout_ms);
}

bool GameRun::shows_arrow(int x, int y) const
{
    // The arrow's black left edge and diagonal, and the white inside between them.
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    return looks(x, y + 2, black) && looks(x, y + 10, black) && looks(x + 5, y + 6, black) &&
           looks(x + 1, y + 5, white) && looks(x + 2, y + 8, white);
}

std::string GameRun::output() const
{
    return read_text((start_folder_.empty() ? folder() : start_folder_) + "/output.txt");
}

bool GameRun::wait_output(const std::string &text, int timeout_ms) const
{
    return wait_until([&] { return output().find(text) != std::string::npos; }, timeout_ms);
}

bool GameRun::file_exists(const char *name) const
{
    return access((folder() + "/" + name).c_str(), F_OK) == 0;
}

bool GameRun::dismiss_message()
{
    std::string wid;
    if (!wait_until([&] {
            wid = x11_capture("xdotool search --name xmessage 2>/dev/null | head -1");
            return !wid.empty();
        }))
        return false;
    wid.erase(wid.find_last_not_of("\n") + 1);
    // Focus follows the pointer on a bare X server: put the pointer on the message first.
    x11("xdotool mousemove --window " + wid + " 20 20 windowfocus " + wid + " key Return");
    return true;
}
