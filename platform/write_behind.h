// SPDX-License-Identifier: MIT
// platform/write_behind.h -- whole-file writes done behind the loop. The sync that makes a
// write whole waits for the disk itself (about 8 ms on a plain disk, far longer on a busy
// one), and the statistics are written at every deal and every result: the player would feel
// it. So the loop hands the finished bytes over and returns, and one writer thread puts them
// in place through write_file_whole (platform/safe_write.h), with all its checks.
//
// One write runs at a time, in the order the files were handed over. A version still waiting
// is replaced by a newer one of the same file (each version is the whole file, so only the
// newest matters); a version already being written is finished first and the newer one
// follows, so an older version never lands over a newer one.
//
// Nothing handed over is lost when the run ends: start-up's shutdown waits for the writes,
// and an exit() from anywhere else (the library's own exit handler included) finishes them
// from an atexit handler before the thread is joined. A run killed outright keeps the last
// version that reached the disk, whole.
#pragma once
#include "platform/safe_write.h"

#include <string>

// Hands the new contents of path to the writer and returns at once. The outcome is said
// through notice with note_save, on the writer thread: from the first hand-over on the notice
// is the writer's, and the caller never touches it again. message lives for the whole run.
void write_file_behind(const char *path, std::string bytes, SaveNotice &notice,
                       const char *message);
// A version of path that could not even be made: said as a failed write, in its turn, and
// like any newer version it takes the place of one still waiting.
void fail_file_behind(const char *path, SaveNotice &notice, const char *message);
// Returns once every write handed over so far is done, on disk or failed and said. Called
// before a kept file is read back, at the end of the run, and by tests before they look.
void wait_for_pending_writes();
