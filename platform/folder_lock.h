// SPDX-License-Identifier: MIT
// platform/folder_lock.h -- one game a start folder. Two games in one folder each rewrite the
// statistics and the settings from what they read at their start, so the counts and changes
// of one are lost to the other. The game holds a lock on the start folder itself for the
// whole run; the lock goes with the process, however it ends.
//
// The folder, not a file in it: a file at a fixed name can be replaced by anyone who may write
// in the folder (a folder of the same name, a link elsewhere, a FIFO), and a lock that cannot
// be opened would be no lock at all. The folder is opened for reading only, so nothing is made
// and nothing is followed. The per-user launcher takes the same lock (flock(1) on the folder).
#pragma once

enum class FolderLock {
    held,          // this run holds the folder
    taken,         // another run holds it
    unavailable,   // the folder cannot be opened or the system gives no lock on it (errno says
                   //   why): nothing here can be guarded
};

// Locks folder until the process ends (or the next call, which moves the lock).
FolderLock lock_start_folder(const char *folder);
