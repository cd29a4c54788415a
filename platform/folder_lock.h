// SPDX-License-Identifier: MIT
// platform/folder_lock.h -- one game a start folder. Two games in one folder each rewrite the
// statistics and the settings from what they read at their start, so the counts and changes
// of one are lost to the other. The game holds a lock on a file in its start folder for the
// whole run; the lock goes with the process, however it ends.
#pragma once

constexpr const char *FOLDER_LOCK_FILE = "tresselin.lock";

enum class FolderLock {
    held,          // this run holds the folder
    taken,         // another run holds it
    unavailable,   // no lock can be had here (a folder we cannot write to); nothing to guard
};

// Locks FOLDER_LOCK_FILE in folder (made empty when missing) until the process ends.
FolderLock lock_start_folder(const char *folder);
