// SPDX-License-Identifier: MIT
// Opening only regular files: the things a music or picture folder can hold in a song's place
// must be refused at once, never waited on.
#include "platform/regular_file.h"

#include "support/headless.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Each case goes through all three calls, open_regular, fopen_regular and is_regular_file, and
// they must agree on whether the name opens.
TEST(RegularFile, OnlyRegularFilesOpen)
{
    const std::string dir = make_temp_dir("regular");
    std::ofstream(dir + "/song.mp3", std::ios::binary) << "ID3";
    ASSERT_EQ(mkfifo((dir + "/fifo.mp3").c_str(), 0644), 0);   // no writer: a plain open would hang
    fs::create_directory(dir + "/folder.mp3");
    fs::create_symlink(dir + "/song.mp3", dir + "/link.mp3");
    fs::create_symlink("/dev/zero", dir + "/zero.mp3");
    // gone.mp3 is never made, so this link points at nothing.
    fs::create_symlink(dir + "/gone.mp3", dir + "/dangling.mp3");

    struct Case { const char *name; bool opens; const char *why; };
    const Case cases[] = {
        {"song.mp3", true, "a regular file"},
        {"link.mp3", true, "a link to a regular file"},
        {"fifo.mp3", false, "a FIFO, which must not block"},
        {"folder.mp3", false, "a folder"},
        {"zero.mp3", false, "a device reached through a link"},
        {"dangling.mp3", false, "a link to nothing"},
        {"missing.mp3", false, "nothing at all"},
    };
    for (const Case &c : cases) {
        const std::string path = dir + "/" + c.name;
        // This must return at once for the FIFO, since no process ever opens it for writing.
        const int fd = open_regular(path.c_str());
        EXPECT_EQ(fd >= 0, c.opens) << c.why;
        if (fd >= 0) {
            // The buffer is one byte longer than the read and zeroed, so the three bytes read form
            // a terminated string for EXPECT_STREQ.
            char buf[4] = {};
            EXPECT_EQ(read(fd, buf, 3), 3) << c.why;
            EXPECT_STREQ(buf, "ID3") << c.why;
            close(fd);
        }
        FILE *f = fopen_regular(path.c_str());
        EXPECT_EQ(f != nullptr, c.opens) << c.why;
        if (f)
            fclose(f);
        EXPECT_EQ(is_regular_file(path.c_str()), c.opens) << c.why;
    }
    // remove_all deletes the links themselves and never what they point at, so /dev/zero is
    // untouched.
    fs::remove_all(dir);
}
