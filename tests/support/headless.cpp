// SPDX-License-Identifier: MIT
// tests/support/headless.cpp
#include "support/headless.h"

#include "app/main_loop.h"
#include "platform/safe_write.h"
#include "platform/write_behind.h"
#include "video/config.h"
#include "video/event_wait.h"
#include "video/pointer.h"
#include "video/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int loaded_depth = 0;
std::string original_cwd;
}   // namespace

// Installs the library only once, since a non-null system_driver means it is already up, with no
// graphics driver and keyboard hooks that answer no. It also records the working folder it was
// started in, which restore_cwd returns to; if getcwd fails, that folder stays empty and
// restore_cwd never changes folder.
void headless_library()
{
    if (system_driver)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    install_keyboard_hooks([]() { return (int)FALSE; }, []() { return 0; });
    char buf[PATH_SIZE];
    if (getcwd(buf, sizeof buf))
        original_cwd = buf;
}

// Order matters: the library must exist before anything is set, and the folder is restored (after
// pending writes finish) before the datafile is read.
void headless_setup(int depth)
{
    headless_library();
    restore_cwd();
    set_color_depth(depth);
    if (depth == 8)
        set_palette(default_palette);
    color_class = depth == 8 ? 1 : 2;
    // Rebuilding only on a change of depth keeps repeated setups cheap. The screen, work bitmaps
    // and resources are remade so they all share the new depth. If the datafile fails to load,
    // loaded_depth keeps its old value, so the next call at this depth tries the whole rebuild
    // again, and this call skips the resets below.
    if (loaded_depth != depth) {
        if (screen)
            destroy_bitmap(screen);
        screen = create_bitmap(800, 600);
        destroy_work_bitmaps();
        create_work_bitmaps();
        unload_resources();
        set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
        datafile = load_datafile(GAME_DIR "/data.dat");
        if (!datafile) {
            ADD_FAILURE() << "cannot load " GAME_DIR "/data.dat";
            return;
        }
        loaded_depth = depth;
    }
    // Every call clears the bitmaps, keys, mouse and pointer state, so no test sees what an
    // earlier one left behind.
    clear_to_color(screen, 0);
    for (BITMAP *b : {back_buffer, table_image, scratch_a, scratch_b, pointer_under})
        clear_to_color(b, 0);
    key_shifts = 0;
    memset((void *)key, 0, KEY_MAX);
    clear_keybuf();
    set_mouse(0, 0, 0);
    forget_buttons();   // no click latched or put off by an earlier test
    quit_requested = hover_refresh = 0;
    pointer_visible = 1;
    pointer_mode = POINTER_ARROW;
    pointer_w = 11;
    pointer_h = 20;
    init_ui_colors();
    init_pointer();   // centres the pointer at (0,0): there is no graphics driver
}

void set_mouse(int x, int y, int buttons)
{
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
}

// Converting with the bitmap's own depth lets an 8-bit palette index and a true-colour value be
// compared as the same RGB.
Rgb pixel_rgb(BITMAP *bmp, int x, int y)
{
    const int c = getpixel(bmp, x, y);
    const int d = bitmap_color_depth(bmp);
    return {getr_depth(d, c), getg_depth(d, c), getb_depth(d, c)};
}

// Compares the area pixel by pixel against the reference picture in RGB. On any mismatch it saves
// the area to BUILD_DIR under the same name and reports a failure: for example, 3 pixels differ,
// the first at (4, 7).
bool matches_picture(BITMAP *bmp, int x, int y, int w, int h, const char *name)
{
    const std::string path = std::string(TEST_DATA_DIR) + "/pictures/" + name;
    PALETTE pal;
    // Read at the depth of what it is compared with, whatever the test set before.
    const int old_depth = get_color_depth(), old_conversion = get_color_conversion();
    set_color_depth(bitmap_color_depth(bmp));
    set_color_conversion(COLORCONV_TOTAL);
    Bitmap want(load_bitmap(path.c_str(), pal));
    set_color_depth(old_depth);
    set_color_conversion(old_conversion);
    // differ++ == 0 holds only for the first differing pixel, so fx and fy keep its position while
    // differ goes on counting.
    int differ = 0, fx = -1, fy = -1;
    if (want.b && want.b->w == w && want.b->h == h)
        for (int yy = 0; yy < h; yy++)
            for (int xx = 0; xx < w; xx++)
                if (pixel_rgb(bmp, x + xx, y + yy) != pixel_rgb(want.b, xx, yy) && differ++ == 0) {
                    fx = xx;
                    fy = yy;
                }
    if (want.b && want.b->w == w && want.b->h == h && differ == 0)
        return true;
    Bitmap got(bitmap_color_depth(bmp), w, h);
    const std::string out = std::string(BUILD_DIR) + "/" + name;
    if (got.b) {
        blit(bmp, got.b, x, y, 0, 0, w, h);
        // The saved picture uses the current palette, which overwrites the one read with the
        // reference.
        get_palette(pal);
        save_bitmap(out.c_str(), got.b, pal);
    }
    if (!want.b)
        ADD_FAILURE() << "cannot read " << path << "; what shows is in " << out;
    else if (want.b->w != w || want.b->h != h)
        ADD_FAILURE() << path << " is " << want.b->w << " x " << want.b->h << ", not " << w
                      << " x " << h;
    else
        ADD_FAILURE() << differ << " pixels differ from " << path << ", the first at (" << fx
                      << ", " << fy << "); what shows is in " << out;
    return false;
}

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Uses TMPDIR, or /tmp when it is unset or empty. mkdtemp rewrites the six X's inside buf, so the
// tag "e2e" gives /tmp/tresselin-e2e- followed by six characters. Returns "" when no folder could
// be made.
std::string make_temp_dir(const char *tag)
{
    const char *base = getenv("TMPDIR");
    std::string tmpl =
        std::string(base && base[0] ? base : "/tmp") + "/tresselin-" + tag + "-XXXXXX";
    std::string buf = tmpl;
    if (!mkdtemp(&buf[0]))
        return "";
    return buf;
}

void enter_dir(const std::string &dir)
{
    if (chdir(dir.c_str()) != 0)
        ADD_FAILURE() << "cannot enter " << dir;
}

void restore_cwd()
{
    // Every fixture comes here before its start folder goes: a record still on its way
    // would land in a removed folder, or be said failed in the middle of the next test.
    wait_for_pending_writes();
    if (!original_cwd.empty() && chdir(original_cwd.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << original_cwd;
}

// Compares raw pixel values, so both bitmaps need the same depth. It stops at the first
// difference, and a zero width or height gives true.
bool same_area(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y))
                return false;
    return true;
}

// Looks in the folder and its mplayer and bg subfolders, skipping any that cannot be opened. It is
// false when any of them holds a regular file named as a work copy or one of the three .tmp names.
// Symlinks are not followed, so a link with such a name does not count.
bool no_work_copies(const std::string &folder)
{
    for (const char *sub : {"", "/mplayer", "/bg"}) {
        DIR *d = opendir((folder + sub).c_str());
        if (!d)
            continue;
        bool found = false;
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            struct stat st;
            // Only files: a folder planted in the writers' way is nobody's work copy.
            if ((work_copy_name(e->d_name) || n == "statistics.fyl.tmp" ||
                 n == "config.txt.tmp" || n == "playlist.als.tmp") &&
                fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                found = true;
        }
        closedir(d);
        if (found)
            return false;
    }
    return true;
}

namespace {
bool counted_names = false;
int next_name = 0;
// When counting, gives Seq000, Seq001, and so on, wrapping after Seq999; otherwise it always gives
// Fixed0.
void foreseen_suffix(char suffix[WORK_SUFFIX_LEN + 1])
{
    if (counted_names)
        snprintf(suffix, WORK_SUFFIX_LEN + 1, "Seq%03u", (unsigned)next_name++ % 1000u);
    else
        snprintf(suffix, WORK_SUFFIX_LEN + 1, "Fixed0");
}
}   // namespace

// Saves the current suffix maker and restarts the count at 0. The destructor puts the saved maker
// back.
ForeseenWorkNames::ForeseenWorkNames(bool counted) : was_(work_suffix_call)
{
    counted_names = counted;
    next_name = 0;
    work_suffix_call = foreseen_suffix;
}

ForeseenWorkNames::~ForeseenWorkNames() { work_suffix_call = was_; }

// Predicts the name of the nth work copy; a negative n gives the fixed suffix. For example,
// "saves/stats.fyl" with n = 2 gives "saves/.copy-stats.fyl-Seq002", and a path with no slash is
// placed under ".".
std::string ForeseenWorkNames::work_path(const std::string &path, int n)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char suffix[WORK_SUFFIX_LEN + 1];
    if (n >= 0)
        snprintf(suffix, sizeof suffix, "Seq%03u", (unsigned)n % 1000u);
    else
        snprintf(suffix, sizeof suffix, "Fixed0");
    return folder + "/.copy-" + name + "-" + suffix;
}

// Returns an empty string when the file cannot be opened, because the stream then copies nothing.
std::string file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
