// SPDX-License-Identifier: MIT
// player/covers.cpp -- see the header.
#include "player/covers.h"

#include "platform/folders.h"
#include "platform/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int COVER_NAME_SIZE = 48;   // 16 hex digits, '-', the byte count, '.', the kind

// FNV-1a, 64 bits: a name for the bytes, not a guard against anyone. Two covers that met on
// one name would be told apart by their bytes, compared before a cover is used again.
uint64_t bytes_hash(const std::vector<unsigned char> &bytes)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// True for the names this module gives covers: only those are ever removed from the folder.
bool cover_name(const char *name)
{
    size_t i = 0;
    for (; i < 16; i++)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    if (name[i++] != '-' || name[i] < '0' || name[i] > '9')
        return false;
    while (name[i] >= '0' && name[i] <= '9')
        i++;
    return strcmp(name + i, ".jpg") == 0 || strcmp(name + i, ".png") == 0 ||
           strcmp(name + i, ".gif") == 0;
}

// A folder of the cache that is this program's own: made now, or already a real folder (not a
// link someone put there) of this user's.
bool own_folder(const std::string &path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// The covers used longest ago go until the folder is within its bounds; keep stays.
void prune(const std::string &folder, const char *keep)
{
    DIR *d = opendir(folder.c_str());
    if (!d)
        return;
    struct Cover {
        std::string name;
        struct timespec used;
        long long bytes;
    };
    std::vector<Cover> covers;
    long long total = 0;
    while (const dirent *e = readdir(d)) {
        struct stat st;
        if (!cover_name(e->d_name) || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        covers.push_back({e->d_name, st.st_mtim, static_cast<long long>(st.st_size)});
        total += st.st_size;
    }
    std::sort(covers.begin(), covers.end(), [](const Cover &a, const Cover &b) {
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec
                                              : a.used.tv_nsec < b.used.tv_nsec;
    });
    size_t count = covers.size();
    for (const Cover &c : covers) {
        if (count <= static_cast<size_t>(COVER_CACHE_FILES) && total <= COVER_CACHE_BYTES)
            break;
        if (c.name == keep)
            continue;
        if (unlinkat(dirfd(d), c.name.c_str(), 0) == 0) {
            count--;
            total -= c.bytes;
        }
    }
    closedir(d);
}

// True when path is a regular file (not a link) holding exactly bytes.
bool holds(const std::string &path, const std::vector<unsigned char> &bytes)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(bytes.size()))
        return false;
    std::vector<char> there;
    return read_whole_file(path.c_str(), there, static_cast<long long>(bytes.size())) &&
           there.size() == bytes.size() && memcmp(there.data(), bytes.data(), bytes.size()) == 0;
}

}   // namespace

bool cover_folder(std::string &folder)
{
    folder.clear();
    const char *xdg = getenv("XDG_CACHE_HOME");
    const char *home = getenv("HOME");
    std::string base;
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return false;
    // The cache itself may be anything the user made it (a link to another disk), and is made
    // with the folders above it when it is missing, as the desktop's rules ask; from tresselin/
    // down the folders are the program's.
    for (size_t at = base.find('/', 1); at != std::string::npos; at = base.find('/', at + 1))
        mkdir(base.substr(0, at).c_str(), 0700);   // the ones there already say EEXIST
    if (!make_folder(base.c_str()))
        return false;
    const std::string ours = base + "/tresselin", covers = ours + "/covers";
    if (!own_folder(ours) || !own_folder(covers))
        return false;
    folder = covers;
    return true;
}

bool cover_file_uri(const std::vector<unsigned char> &bytes, const char *ext, std::string &uri)
{
    uri.clear();
    std::string folder;
    if (bytes.empty() || !ext || !*ext || !cover_folder(folder))
        return false;
    char name[COVER_NAME_SIZE];
    const int n = snprintf(name, sizeof name, "%016" PRIx64 "-%zu.%.3s", bytes_hash(bytes),
                           bytes.size(), ext);
    if (n <= 0 || n >= static_cast<int>(sizeof name))
        return false;
    const std::string path = folder + "/" + name;

    static bool swept = false;
    if (!swept) {
        // Work copies of a run that was killed half-way through a write.
        remove_work_copies(folder.c_str());
        swept = true;
    }
    if (holds(path, bytes)) {
        // Used now: the bound removes the covers used longest ago, not those written first.
        utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
        uri = file_uri(path.c_str());
        return true;
    }
    // Whatever else has the name (a link, another picture, a cut file) goes; the new file then
    // takes the name only if nothing took it meanwhile.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        unlink(path.c_str());
    MemoryFile memory;
    if (!memory.open() ||
        !memory.replace(std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size())) ||
        !copy_file_into(memory.name(), folder.c_str(), name, static_cast<long long>(bytes.size())))
        return false;
    prune(folder, name);
    uri = file_uri(path.c_str());
    return true;
}

std::string file_uri(const char *path)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char *s = path; *s; s++) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            strchr("-._~/", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri;
}
