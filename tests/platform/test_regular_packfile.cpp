// SPDX-License-Identifier: MIT
// A song's packfile opened only when the song is a regular file: everything the stream layer
// does with it must go as with the library's own pack_fopen, and a FIFO or a device must be
// refused without waiting.
#include "platform/regular_packfile.h"

#include "support/headless.h"

#include <allegro.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One read session, as a log of what each call gave: the same steps on both kinds of
// packfile must give the same log.
std::vector<long> session(PACKFILE *f)
{
    std::vector<long> log;
    unsigned char buf[5000];
    log.push_back(pack_fread(buf, 100, f));
    log.push_back(buf[0] + 256 * buf[99]);
    log.push_back(pack_fseek(f, 1000));          // forward from where reading stands
    log.push_back(pack_getc(f));                 // byte 1100
    log.push_back(pack_ungetc(log.back(), f));   // and back
    log.push_back(pack_getc(f));
    log.push_back(pack_feof(f));
    log.push_back(pack_fread(buf, 5000, f));   // runs into the end: 3000 - 1101 bytes
    log.push_back(buf[0] + 256 * buf[1898]);
    log.push_back(pack_feof(f) != 0);
    log.push_back(pack_fread(buf, 10, f));
    log.push_back(pack_getc(f));
    return log;
}

}   // namespace

TEST(RegularPackfile, ReadsAsTheLibrarysOwnFileDoes)
{
    headless_library();
    const std::string dir = make_temp_dir("regular_pack");
    const std::string path = dir + "/song.mp3";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 3000; i++)
            out.put(static_cast<char>(i * 7 % 251));
    }
    PACKFILE *ours = pack_fopen_regular(path.c_str());
    PACKFILE *theirs = pack_fopen(path.c_str(), "r");
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(session(ours), session(theirs));
    EXPECT_EQ(pack_ferror(ours), 0);
    EXPECT_EQ(pack_fwrite("x", 1, ours), 0) << "a song is never written through it";
    EXPECT_EQ(pack_fclose(ours), 0);
    pack_fclose(theirs);

    // A seek past the end finds the end, as the library's file does.
    ours = pack_fopen_regular(path.c_str());
    theirs = pack_fopen(path.c_str(), "r");
    ASSERT_NE(ours, nullptr);
    unsigned char buf[8];
    EXPECT_EQ(pack_fseek(ours, 5000), pack_fseek(theirs, 5000));
    EXPECT_EQ(pack_fread(buf, 8, ours), pack_fread(buf, 8, theirs));
    EXPECT_NE(pack_feof(ours), 0);
    pack_fclose(ours);
    pack_fclose(theirs);
    fs::remove_all(dir);
}

TEST(RegularPackfile, WhatIsNotARegularFileIsRefusedAtOnce)
{
    headless_library();
    const std::string dir = make_temp_dir("regular_pack");
    ASSERT_EQ(mkfifo((dir + "/fifo.mp3").c_str(), 0644), 0);   // pack_fopen would wait on it
    fs::create_symlink("/dev/zero", dir + "/zero.mp3");
    fs::create_symlink("/dev/urandom", dir + "/urandom.mp3");
    fs::create_directory(dir + "/folder.mp3");
    for (const char *name : {"fifo.mp3", "zero.mp3", "urandom.mp3", "folder.mp3", "none.mp3"})
        EXPECT_EQ(pack_fopen_regular((dir + "/" + name).c_str()), nullptr) << name;
    EXPECT_EQ(pack_fopen_regular(nullptr), nullptr);
    fs::remove_all(dir);
}
