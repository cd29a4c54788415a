// SPDX-License-Identifier: MIT
// platform/folders.h -- the directory search the file browser was designed around, and putting
// a file into a folder so that nobody ever sees it half written or sees another file replaced.
//
// The DOS search returned entries in the order the disk held them and left out hidden and
// system entries; here the order is the one readdir gives and "hidden" is a name starting with
// a dot ("." and ".." among them). Callers keep their own masks and tables.
#pragma once
#include <functional>
#include <vector>

// One entry of a folder as the search reports it.
struct FolderItem {
    const char *name;   // as the system gives it: any bytes but '/', at most 255 of them
    bool folder;        // a folder, or a link to one
    long long size;     // bytes; 0 for a folder
};

// True for the names the DOS search would have kept out: hidden ones, "." and "..".
bool hidden_entry(const char *name);
// Calls visit for each entry of folder that is a folder or a regular file (links followed)
// and is not hidden, in the order the system returns them; stops when visit returns false.
// Entries that vanish or cannot be examined during the search are skipped. False when the
// folder itself cannot be read (visit is never called then).
bool scan_entries(const char *folder, const std::function<bool(const FolderItem &)> &visit);

// Reads a whole regular file of at most max_bytes into out; false (out empty) when it cannot
// be read or is larger. The bytes come straight from the system, so any name the folder
// search reported can be opened, whatever characters it holds.
bool read_whole_file(const char *path, std::vector<char> &out, long long max_bytes);
// True when something (even a dangling link) has this path.
bool path_exists(const char *path);
// True when path is a folder, or was made one now.
bool make_folder(const char *path);
// True when a and b are the same file (a link counts as its target) or two regular files
// holding the same bytes; false when either cannot be read.
bool same_file_content(const char *a, const char *b);
// Copies the file at from into folder/name: the bytes go to a hidden work copy in folder
// (work_copy_open, platform/safe_write.h) first, which then takes its name in one step that
// never replaces an existing file. False, with nothing left behind and the system's reason in
// *error (when given), when from is not a regular file (it is never waited on), holds more than
// max_bytes (-1: no limit), or reading, writing or the naming fails or name is taken.
bool copy_file_into(const char *from, const char *folder, const char *name,
                    long long max_bytes = -1, int *error = nullptr);
