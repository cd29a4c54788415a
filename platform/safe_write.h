// SPDX-License-Identifier: MIT
// platform/safe_write.h -- the files the game keeps, replaced whole or not at all.
//
// The library's packfiles and its configuration writer do not report a failed write: on a
// full disk they close an empty or short file and answer success, and a rename would then put
// that over the good file. So the library writes into a memory file (MemoryFile), where it
// cannot meet a full disk, and the bytes reach the disk here, through calls whose every result
// is checked: a work copy beside the file, synced, its size compared with what was meant, then
// renamed over the old file. On any failure the old file stays and the work copy goes.
#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

// Puts size bytes at path through the work copy path + ".tmp". False when any step failed;
// the old file is then untouched and no work copy is left.
bool write_file_whole(const char *path, const void *data, size_t size);

// The write(2) the work copy goes through. Tests put one here that fills the disk.
using FileWriteCall = ssize_t (*)(int fd, const void *buf, size_t n);
extern FileWriteCall file_write_call;

// A file that lives in memory, with a name the library's writers can open and truncate like a
// file on disk. One is made once and used for every save of its kind.
class MemoryFile {
public:
    MemoryFile() = default;
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    bool open();   // false when the system gives none
    bool is_open() const { return fd_ >= 0; }
    const char *name() const { return name_; }
    bool contents(std::string &out) const;    // every byte it holds now
    bool replace(const std::string &bytes);   // its bytes become these
    void close();

private:
    int fd_ = -1;
    char name_[40] = "";
};

// A failed save said on the console once per run of failures: the first failure after a save
// that worked says it, the next ones keep quiet until a save works again.
struct SaveNotice {
    bool said = false;
};
// ok: the save worked (the next failure is said again); otherwise message is printed once.
void note_save(SaveNotice &notice, bool ok, const char *message);
