// SPDX-License-Identifier: MIT
// video/config.cpp -- config.txt keys and their defaults.
#include "video/config.h"

#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "video/display.h"

#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

int fullscreen = 0;
int status_bar = 0;
int color = 8;
int mplayer = 0;
int background = 0;
char bg[BG_NAME_SIZE] = "blue_angle_swirl.jpg";
int custom_driver_name = 2;
int ms_deal = 1;
int alrand_deal = 0;
int animation = 1;
int animation_speed = 20;
int custom_driver = 0;
int custom_w = 648;
int custom_h = 520;
double scale = 1;
int window_w = 0, window_h = 0;
int window_maximised = 0;
char start_dir[PATH_SIZE] = "";

namespace {

// The library rewrites its file in place, so a run killed while it writes would leave a cut
// config.txt, and it says nothing when the disk is full. It is therefore pointed at a file in
// memory; save_config puts what the library wrote there into config.txt whole, or keeps the
// old file (platform/safe_write.h).
char config_path[PATH_SIZE] = "config.txt";
char work_path[PATH_SIZE] = "config.txt.tmp";   // only ever removed: left by an older run
bool config_selected = false;
MemoryFile library_copy;    // the library's config file
std::string saved_text;     // what config.txt holds as far as the library is concerned
SaveNotice save_notice;     // a failed save is said once until one works again

// A settings file is a few hundred bytes; anything past this is not one to read or to replace.
constexpr size_t CONFIG_MAX_BYTES = 1 << 20;

// Only a regular file is read: a FIFO in config.txt's place would hold the start for ever,
// before any window could be closed. error: 0, or why the file gave nothing.
bool read_whole(const char *path, std::string &out, int &error)
{
    errno = 0;
    FILE *f = fopen_regular(path);
    error = f ? 0 : (errno ? errno : EINVAL);
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && out.size() <= CONFIG_MAX_BYTES)
        out.append(buf, n);
    if (out.size() > CONFIG_MAX_BYTES) {
        fclose(f);
        out.clear();
        error = EFBIG;
        return false;
    }
    const bool ok = !ferror(f);
    error = ok ? 0 : EIO;
    fclose(f);
    return ok;
}

// The library reads the file as UTF-8, and a sequence of five or more bytes (a lead byte of
// 0xf8 or above) sends its parser round in circles for ever: a damaged config.txt would hang
// the start. Every byte that does not belong to a well-formed character, and every NUL,
// becomes '?' before the library sees it. Answers how many lines were changed, the first in
// first_line (counted from 1).
int make_text(std::string &s, int &first_line)
{
    const size_t n = s.size();
    int line = 1;
    std::set<int> changed;
    auto mark = [&](size_t at, char c) {
        s[at] = c;
        changed.insert(line);
    };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = (unsigned char)s[i];
        if (c == '\n')
            line++;
        int more = -1;
        if (c >= 0x01 && c < 0x80)
            more = 0;
        else if (c >= 0xc2 && c <= 0xdf)
            more = 1;
        else if (c >= 0xe0 && c <= 0xef)
            more = 2;
        else if (c >= 0xf0 && c <= 0xf4)
            more = 3;
        bool whole = more >= 0 && i + more < n;
        for (int k = 1; whole && k <= more; k++)
            whole = ((unsigned char)s[i + k] & 0xc0) == 0x80;
        if (!whole) {
            mark(i++, '?');
            continue;
        }
        i += more + 1;
    }
    // Its line reader also writes a byte past its buffer when a character of more than one
    // byte ends at the buffer's end (256 bytes, then doubling): long lines keep to ASCII. No
    // line the game writes comes near that length.
    size_t start = 0;
    line = 1;
    while (start < n) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos)
            end = n;
        if (end - start >= 250)
            for (size_t k = start; k < end; k++)
                if ((unsigned char)s[k] >= 0x80)
                    mark(k, '?');
        start = end + 1;
        line++;
    }
    first_line = changed.empty() ? 0 : *changed.begin();
    return (int)changed.size();
}

// The library adds a missing key at the end of its section, which it finds by walking to the
// next blank line: a section followed straight by the next header would get the key in the
// wrong section, and the setting would be lost. Every header gets a blank line before it.
void space_sections(std::string &s)
{
    std::string out;
    out.reserve(s.size() + 64);
    bool blank_before = true;   // the first line needs none
    size_t i = 0;
    while (i < s.size()) {
        size_t end = s.find('\n', i);
        end = end == std::string::npos ? s.size() : end + 1;
        const size_t first = s.find_first_not_of(" \t\r", i);
        const bool blank = first == std::string::npos || first >= end || s[first] == '\n';
        if (!blank && s[first] == '[' && !blank_before)
            out += '\n';
        out.append(s, i, end - i);
        blank_before = blank;
        i = end;
    }
    s.swap(out);
}

void save_config_at_exit() { save_config(); }

// The start folder's name serves when it is the current folder: it works however deep the
// folder is.
bool name_of_here(char *buf, int size)
{
    if (start_dir[0] && same_place(start_dir, "."))
        return snprintf(buf, size, "%s", start_dir) < size;
    return current_dir(buf, size);
}

// Paths fixed now, so a later change of folder cannot send the file elsewhere.
void select_config()
{
    char here[PATH_SIZE];
    if (!name_of_here(here, sizeof here) ||
        !join_path(config_path, sizeof config_path, here, "config.txt") ||
        !join_path(work_path, sizeof work_path, here, "config.txt.tmp")) {
        snprintf(config_path, sizeof config_path, "%s", "config.txt");
        snprintf(work_path, sizeof work_path, "%s", "config.txt.tmp");
    }
    // A work copy left by a run that was killed is stale, whole or not: config.txt is the truth.
    remove(work_path);
    std::string text;
    int error = 0;
    bool missing = access(config_path, F_OK) != 0;
    const bool read = !missing && read_whole(config_path, text, error);
    // A FIFO, a device or a socket holds no settings: read as missing, and the first save puts
    // a regular file in its place. A folder is left alone (no save could replace it).
    if (!read && not_a_regular_file(error) && error != EISDIR) {
        say_not_regular("config.txt");
        missing = true;
    }
    int first_bad = 0;
    if (const int bad = make_text(text, first_bad))
        printf("config.txt: %d line%s (the first is line %d) held bytes that are not text; they "
               "are read with '?' in their place\n",
               bad, bad == 1 ? "" : "s", first_bad);
    space_sections(text);
    // Whatever file the library had is written out and let go first: its last write must
    // not land on the text about to be read.
    set_config_data("", 0);
    if ((!missing && !read) || !library_copy.open() || !library_copy.replace(text)) {
        // A file we cannot read must not be replaced by defaults, and without a file in memory
        // nothing can be saved safely: the settings read are used, unsaved.
        set_config_data(text.data(), (int)text.size());
        config_selected = false;
        return;
    }
    set_config_file(library_copy.name());
    saved_text = text;   // the library writes its copy again only when a setting changed
    config_selected = true;
    static bool hooked = false;
    if (!hooked) {
        // The library also writes at its shutdown, from allegro_exit or its own exit handler;
        // this runs after the first and, as it was registered later, before the second.
        hooked = atexit(save_config_at_exit) == 0;
    }
}

// The library's own reader makes "abc" a 0 and wraps what does not fit 32 bits; only one
// whole number that fits is a value. Bases as the library reads them.
bool parse_int(const char *text, int &out)
{
    errno = 0;
    char *end = nullptr;
    const long long v = strtoll(text, &end, 0);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r')
        end++;
    if (*end != '\0')
        return false;
    out = (int)v;
    return true;
}

// A key the player got wrong takes a working value, and the console says which and why, so a
// typo is found without reading the code.
int read_key(const char *section, const char *key, int def, int lo = INT_MIN, int hi = INT_MAX,
             int outside = INT_MIN)
{
    const char *text = get_config_string(section, key, nullptr);
    if (!text)
        return def;
    int v = 0;
    if (!parse_int(text, v)) {
        printf("config.txt: [%s] %s = \"%.40s\" is not a number; %d is used\n", section, key, text,
               def);
        return def;
    }
    if (v < lo || v > hi) {
        const int used = outside == INT_MIN ? def : outside;
        printf("config.txt: [%s] %s = %d is outside %d..%d; %d is used\n", section, key, v, lo, hi,
               used);
        return used;
    }
    return v;
}

// The scale factor may lie between whole numbers (1.5); the key reads as read_key reads.
double read_scale(double def)
{
    const char *text = get_config_string("tresselin", "scale", nullptr);
    if (!text)
        return def;
    char *end = nullptr;
    const double v = strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r'))
        end++;
    if (end == text || !end || *end != '\0' || !std::isfinite(v)) {
        printf("config.txt: [tresselin] scale = \"%.40s\" is not a number; %g is used\n", text,
               def);
        return def;
    }
    if (v != SCALE_AUTO && (v < 1 || v > SCALE_MAX)) {
        printf("config.txt: [tresselin] scale = %g is outside 1..%g (or 0); %g is used\n", v,
               SCALE_MAX, def);
        return def;
    }
    return v;
}

}   // namespace

int read_config_int(const char *section, const char *key, int def)
{
    const char *text = get_config_string(section, key, nullptr);
    int v = 0;
    return text && parse_int(text, v) ? v : def;
}

bool save_config_quietly(int &error)
{
    error = 0;
    flush_config_file();
    std::string text;
    if (!config_selected || !library_copy.contents(text) || text == saved_text)
        return true;   // nothing changed since the last save, or a file chosen by someone else
    // The library ends every line it writes; a copy that does not end so was cut on its way
    // into memory and is no settings file to keep.
    if (text.empty() || text.back() != '\n') {
        error = EIO;
        return false;
    }
    if (!write_file_whole(config_path, text.data(), text.size(), &error))
        return false;
    saved_text = text;
    return true;
}

void save_config()
{
    int error = 0;
    const bool ok = save_config_quietly(error);
    note_config_save(ok, error);
}

void note_config_save(bool ok, int error)
{
    note_save(save_notice, ok,
              "config.txt could not be written: it keeps the settings it had; the changes are "
              "tried again at the next save",
              error);
}

void read_config()
{
    select_config();
    fullscreen = read_key("tresselin", "fullscreen", 0);
    status_bar = read_key("tresselin", "status_bar", 0);
    // A depth above 32 names no mode, and none at all cannot be set; odd depths up to 32 are
    // tried as they stand and answered by the mode search.
    color = read_key("tresselin", "color", 8, 1, 32);
    mplayer = read_key("tresselin", "mplayer", 0);
    background = read_key("tresselin", "background", 0);
    ms_deal = read_key("settings", "ms_deal", 1);
    alrand_deal = read_key("settings", "alrand_deal", 0);
    animation = read_key("settings", "animation", 1);
    // As the Options dialog keeps it: a speed of 0 or less would take many seconds a move.
    animation_speed = read_key("settings", "animation_speed", 20, ANIMATION_SPEED_MIN,
                               ANIMATION_SPEED_MAX, ANIMATION_SPEED_FALLBACK);
    // A name that does not fit is refused rather than cut: a cut name would open the wrong
    // picture or none, and the default is known to exist.
    const char *name = get_config_string("tresselin", "bg", "blue_angle_swirl.jpg");
    char tmp[BG_NAME_SIZE];
    const int n = snprintf(tmp, sizeof tmp, "%s", name ? name : "");
    snprintf(bg, sizeof bg, "%s", (n > 0 && n < BG_NAME_SIZE) ? tmp : "blue_angle_swirl.jpg");
    // "tresselni" is spelt as existing config.txt files spell it; keep it letter for letter.
    custom_driver = read_key("tresselni", "custom_driver", 0);
    // The window driver takes sizes on trust: a negative one corrupts its heap and a huge one
    // wraps at 65,536. Sizes the mode search could never use take the defaults.
    custom_w = read_key("tresselni", "custom_w", 648, 640, 8192);
    custom_h = read_key("tresselni", "custom_h", 520, 480, 8192);
    custom_driver_name = read_key("tresselin", "custom_driver_name", 2);
    // Without the key the window keeps the canvas's own size, as it always had.
    scale = read_scale(1);
    // Kept by the window when the player sizes it; a size below the canvas's is no size.
    window_w = read_key("tresselin", "window_w", 0, 0, 65535);
    window_h = read_key("tresselin", "window_h", 0, 0, 65535);
    window_maximised = read_key("tresselin", "maximised", 0, 0, 1);
}

bool bars_on() { return fullscreen == 1 || status_bar == 1; }
