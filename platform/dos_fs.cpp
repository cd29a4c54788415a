// SPDX-License-Identifier: MIT
// platform/dos_fs.cpp -- Linux answers to the DOS file-system questions.
#include "platform/dos_fs.h"

#include <allegro.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Two drives only when HOME is set and not empty; otherwise the root is the only drive offered.
int drive_count()
{
    const char *home = getenv("HOME");
    return (home && home[0]) ? 2 : 1;
}

bool drive_root(int drive, char *buf, int size)
{
    const char *root = nullptr;
    if (drive == 0)
        root = "/";
    else if (drive == 1)
        root = getenv("HOME");
    if (!root || !root[0])
        return false;
    // snprintf returns the length it wanted, so a result of size or more means the root did not
    // fit and the call reports false.
    const int n = snprintf(buf, size, "%s", root);
    return n > 0 && n < size;
}

// Every drive other than 0 is labelled 'H'.
char drive_letter(int drive) { return drive == 0 ? 'R' : 'H'; }

bool change_dir(const char *path) { return path && path[0] && chdir(path) == 0; }

bool hold_current_dir(char *buf, int size)
{
    if (current_dir(buf, size))
        return true;
    // Deeper than a path buffer holds: the system names an open folder by its handle, and
    // that name opens files inside it and can be entered like the folder itself.
    static int held = -1;   // one start folder a run
    // Only the latest handle stays open: each call that gets here closes the one it held before.
    if (held >= 0)
        close(held);
    held = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char name[64];
    snprintf(name, sizeof name, "/proc/self/fd/%d", held);
    // The handle's /proc name is handed out only after it is shown to reach the current folder; a
    // failed open leaves held at -1 and skips both checks.
    const int n = held >= 0 && same_place(name, ".") ? snprintf(buf, size, "%s", name) : -1;
    if (n > 0 && n < size)
        return true;
    if (size > 0)
        buf[0] = '\0';
    return false;
}

bool same_place(const char *a, const char *b)
{
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// "*.txt" against "a.txt": the star records resume at 'a'; '.' fails against 'a', so the star
// takes 'a', resume moves to '.', and the rest matches.
bool mask_matches(const char *mask, const char *name)
{
    // Iterative glob with single-star backtracking: linear enough for file names.
    const char *star = nullptr, *resume = nullptr;
    while (*name) {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || tolower((unsigned char)*mask) == tolower((unsigned char)*name)) {
            mask++;
            name++;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest; any other mask left over means no match.
    while (*mask == '*')
        mask++;
    return *mask == '\0';
}

bool join_path(char *buf, int size, const char *folder, const char *name)
{
    const size_t len = strlen(folder);
    const bool slash = len > 0 && folder[len - 1] == '/';
    char tmp[PATH_SIZE * 2];
    // Built in tmp first so buf stays untouched when the joined path would not fit.
    const int n = snprintf(tmp, sizeof tmp, "%s%s%s", folder, slash ? "" : "/", name);
    if (n < 0 || n >= size || n >= (int)sizeof tmp)
        return false;
    memcpy(buf, tmp, n + 1);
    return true;
}

bool join_path3(char *buf, int size, const char *folder, const char *sub, const char *name)
{
    // The middle path is capped at PATH_SIZE bytes, whatever size buf has.
    char middle[PATH_SIZE];
    return join_path(middle, sizeof middle, folder, sub) && join_path(buf, size, middle, name);
}

bool current_dir(char *buf, int size)
{
    if (size <= 0)
        return false;
    // getcwd fails when the path does not fit size bytes; buf is then emptied.
    if (!getcwd(buf, size)) {
        buf[0] = '\0';
        return false;
    }
    return true;
}

bool file_stamp(const char *path, FileStamp &out)
{
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.size = st.st_size;
    out.mtime_ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

bool path_beside_executable(char *buf, int size, const char *name)
{
    char exe[PATH_SIZE * 4];
    // With no slash in the name, the result is name alone, relative to the current folder.
    get_executable_name(exe, sizeof exe);
    char *slash = strrchr(exe, '/');
    if (!slash)
        return snprintf(buf, size, "%s", name) < size;
    *slash = '\0';
    return join_path(buf, size, exe, name);
}

DirGuard::DirGuard(const char *back_to)
{
    // A null or empty back_to stores "", so the destructor changes nothing.
    snprintf(dir_, sizeof dir_, "%s", back_to ? back_to : "");
}

DirGuard::~DirGuard()
{
    if (dir_[0] && chdir(dir_) != 0) {
        // Nothing sensible to do: the next relative open simply fails cleanly.
    }
}
