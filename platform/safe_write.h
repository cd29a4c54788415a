// SPDX-License-Identifier: MIT
// platform/safe_write.h -- the files the game keeps, replaced whole or not at all.
//
// The library's packfiles and its configuration writer do not report a failed write: on a
// full disk they close an empty or short file and answer success, and a rename would then put
// that over the good file. So the library writes into a memory file (MemoryFile), where it
// cannot meet a full disk, and the bytes reach the disk here, through calls whose every result
// is checked: a work copy beside the file, made under a name nobody can foresee, synced, its
// size compared with what was meant, then renamed over the old file. On any failure the old
// file stays and the work copy goes. Pictures copied into bg/ take the same kind of work copy.
#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

// Puts size bytes at path through a work copy (work_copy_open) in path's folder, then renames
// it over path: a link standing at path is replaced, never written through. False when any step
// failed; the old file is then untouched, no work copy is left, and *error (when given) holds
// the system's reason.
bool write_file_whole(const char *path, const void *data, size_t size, int *error = nullptr);

// The write(2) the work copy goes through. Tests put one here that fills the disk.
using FileWriteCall = ssize_t (*)(int fd, const void *buf, size_t n);
extern FileWriteCall file_write_call;

// Work copies are named ".copy-NAME-XXXXXX", hidden so a browser never lists one, with six
// characters nobody can guess: a name someone else could foresee in a folder they can write
// lets them plant a link there first, and the save would write through it.
constexpr int WORK_SUFFIX_LEN = 6;
// Puts WORK_SUFFIX_LEN letters and digits (and a NUL) in suffix. Tests put one here that
// names the copies in advance, to plant links where the writer will look.
using WorkSuffixCall = void (*)(char suffix[WORK_SUFFIX_LEN + 1]);
extern WorkSuffixCall work_suffix_call;
// Creates the work copy for folder/name exclusively (never through a link or over anything
// already there), open for writing, with mode (less the umask); its path goes in work. -1, with
// errno, when no name could be had or the folder refuses.
int work_copy_open(const char *folder, const char *name, char *work, int work_size, int mode);
// True for the names work_copy_open gives.
bool work_copy_name(const char *name);
// Removes the work copies a save or a copy killed half-way left in folder (regular files by
// those names only); returns how many went.
int remove_work_copies(const char *folder);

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
// ok: the save worked (the next failure is said again); otherwise message is printed once, with
// the system's reason for error (when not 0) put after its first part: "X could not be written
// (No space left on device): ...".
void note_save(SaveNotice &notice, bool ok, const char *message, int error = 0);
