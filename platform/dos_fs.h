// SPDX-License-Identifier: MIT
// platform/dos_fs.h -- the DOS services the game was designed around, answered on Linux.
// Callers keep their drive-button and mask logic; this file decides what a "drive" is.
#pragma once
#include <cstddef>

constexpr int PATH_SIZE = 256;   // every path buffer in the program

// The "drives" are the filesystem root and the player's home folder.
int drive_count();
// Writes the root folder of drive d (0-based) into buf; false rather than truncate.
bool drive_root(int drive, char *buf, int size);
// A one-letter label for drive d ('R' for the root, 'H' for home) used on drive buttons.
char drive_letter(int drive);
bool change_dir(const char *path);
// The current folder into buf; false (buf holds "") when it cannot be read or would not fit.
bool current_dir(char *buf, int size);
// A name for the current folder that keeps working from any other folder and fits buf,
// however deep the folder is: its path when that fits, otherwise a short name through a
// handle held open for the rest of the run. False (buf holds "") when there is none.
bool hold_current_dir(char *buf, int size);
// True when both names reach the same file or folder, whatever way each spells it.
bool same_place(const char *a, const char *b);
// What tells one version of a regular file from another: its size and modification time.
struct FileStamp {
    long long size;
    long long mtime_ns;   // nanoseconds since the epoch
    bool operator==(const FileStamp &o) const { return size == o.size && mtime_ns == o.mtime_ns; }
};
// False when path is not a regular file that can be examined.
bool file_stamp(const char *path, FileStamp &out);
// Case-insensitive glob with '*' and '?', as DOS file masks behaved.
bool mask_matches(const char *mask, const char *name);
// Joins folder and name with '/' into buf; false (buf untouched) when it would not fit.
bool join_path(char *buf, int size, const char *folder, const char *name);
// folder/sub/name in one go; false (buf untouched) when it would not fit.
bool join_path3(char *buf, int size, const char *folder, const char *sub, const char *name);
// The folder holding the running executable joined with name; false if it does not fit.
bool path_beside_executable(char *buf, int size, const char *name);

// Changes back to a remembered folder on every exit path of the scope that made it.
class DirGuard {
public:
    explicit DirGuard(const char *back_to);
    ~DirGuard();
    DirGuard(const DirGuard &) = delete;
    DirGuard &operator=(const DirGuard &) = delete;

private:
    char dir_[PATH_SIZE];
};
