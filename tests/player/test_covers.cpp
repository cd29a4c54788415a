// SPDX-License-Identifier: MIT
// The covers the desktop is shown: one file per picture in the user's cache, written whole and
// once, never through a link planted under its name, the folder kept within its bounds; and the
// file:// addresses the desktop reads covers and songs by.
#include "player/covers.h"

#include "support/headless.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> picture(int seed, size_t size = 3000)
{
    std::vector<unsigned char> b(size);
    b[0] = 0xff, b[1] = 0xd8, b[2] = 0xff;
    for (size_t i = 3; i < size; i++)
        b[i] = static_cast<unsigned char>(i * 31);
    memcpy(&b[3], &seed, sizeof seed);   // each seed its own picture
    return b;
}

// The path a file:// URI of ours names (the cache folders' names need no escapes).
std::string path_of(const std::string &uri) { return uri.substr(strlen("file://")); }

class Covers : public ::testing::Test {
protected:
    std::string dir, cache;
    void SetUp() override
    {
        dir = make_temp_dir("covers");
        cache = dir + "/cache";
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CACHE_HOME");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    size_t covers_held() const
    {
        size_t n = 0;
        for (const auto &e : fs::directory_iterator(cache + "/tresselin/covers"))
            n += e.path().filename().string()[0] != '.';
        return n;
    }
};

TEST_F(Covers, APictureIsWrittenOnceWholeAndNamedByItsBytes)
{
    const auto a = picture(1);
    std::string uri;
    ASSERT_TRUE(cover_file_uri(a, "jpg", uri));
    const std::string path = path_of(uri);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(cache + "/tresselin/covers"));
    EXPECT_EQ(fs::path(path).extension(), ".jpg");
    EXPECT_EQ(read_file(path), std::string(a.begin(), a.end()));
    struct stat first;
    ASSERT_EQ(stat(path.c_str(), &first), 0);

    std::string again;
    ASSERT_TRUE(cover_file_uri(a, "jpg", again));
    EXPECT_EQ(again, uri) << "the same picture, the same file";
    struct stat second;
    ASSERT_EQ(stat(path.c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "not written again";

    std::string other;
    ASSERT_TRUE(cover_file_uri(picture(2), "jpg", other));
    EXPECT_NE(other, uri) << "another picture, another name";
    EXPECT_EQ(covers_held(), 2u);
}

TEST_F(Covers, ALinkPlantedUnderTheNameIsReplacedNotFollowed)
{
    const auto a = picture(3);
    std::string uri;
    ASSERT_TRUE(cover_file_uri(a, "jpg", uri));
    const std::string path = path_of(uri);
    const std::string victim = dir + "/victim.txt";
    std::ofstream(victim) << "keep me";
    struct Case {
        std::function<void()> plant;
        const char *why;
    };
    const Case cases[] = {
        {[&] { fs::remove(path), fs::create_symlink(victim, path); }, "a link to another file"},
        {[&] { fs::remove(path), std::ofstream(path) << "cut"; }, "a file cut short"},
        {[&] { fs::remove(path), std::ofstream(path, std::ios::binary) << std::string(3000, 'x'); },
         "same size, other bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        c.plant();
        std::string again;
        ASSERT_TRUE(cover_file_uri(a, "jpg", again));
        EXPECT_EQ(again, uri);
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(read_file(path), std::string(a.begin(), a.end()));
        EXPECT_EQ(read_file(victim), "keep me");
    }
    EXPECT_EQ(covers_held(), 1u) << "no work copy left behind";
}

TEST_F(Covers, TheFolderKeepsTheCoversUsedLatestWithinItsBound)
{
    std::vector<std::string> uris;
    for (int i = 0; i < COVER_CACHE_FILES; i++) {
        std::string uri;
        ASSERT_TRUE(cover_file_uri(picture(i), "jpg", uri));
        uris.push_back(uri);
    }
    // Cover 0 is shown again, so cover 1 is now the one used longest ago. File times may
    // be coarse: the touch must come later than the writes.
    usleep(20000);
    std::string uri;
    ASSERT_TRUE(cover_file_uri(picture(0), "jpg", uri));
    // A file of another kind in the folder is not the cache's to remove.
    std::ofstream(cache + "/tresselin/covers/notes.txt") << "mine";
    ASSERT_TRUE(cover_file_uri(picture(1000), "jpg", uri));
    EXPECT_EQ(covers_held(), static_cast<size_t>(COVER_CACHE_FILES) + 1) << "notes.txt counted";
    EXPECT_TRUE(fs::exists(path_of(uris[0]))) << "used again lately";
    EXPECT_FALSE(fs::exists(path_of(uris[1]))) << "used longest ago";
    EXPECT_TRUE(fs::exists(path_of(uri)));
    EXPECT_TRUE(fs::exists(cache + "/tresselin/covers/notes.txt"));

    // Bytes bound the folder too: a few large pictures push out the rest.
    const size_t big = COVER_CACHE_BYTES / 4 + 1;
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE(cover_file_uri(picture(2000 + i, big), "png", uri));
    EXPECT_EQ(covers_held(), 4u)
        << "all small ones and the first large one go: three stay, and notes.txt";
}

TEST_F(Covers, TheCacheFolderComesFromTheEnvironment)
{
    struct Case {
        const char *xdg;   // null: unset
        std::string expect;
        const char *why;
    };
    const Case cases[] = {
        {nullptr, dir + "/home/.cache/tresselin/covers", "unset: ~/.cache"},
        {"relative/cache", dir + "/home/.cache/tresselin/covers", "not absolute: ignored"},
        {"", dir + "/home/.cache/tresselin/covers", "empty: ignored"},
    };
    const char *home = getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", (dir + "/home").c_str(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.xdg)
            setenv("XDG_CACHE_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CACHE_HOME");
        std::string folder;
        ASSERT_TRUE(cover_folder(folder));
        EXPECT_EQ(folder, c.expect);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // The program's own folders may not be links someone put there.
    fs::remove_all(dir + "/home/.cache/tresselin");
    fs::create_directories(dir + "/elsewhere");
    fs::create_symlink(dir + "/elsewhere", dir + "/home/.cache/tresselin");
    unsetenv("XDG_CACHE_HOME");
    std::string folder;
    EXPECT_FALSE(cover_folder(folder));
    std::string uri;
    EXPECT_FALSE(cover_file_uri(picture(5), "jpg", uri));
    EXPECT_TRUE(uri.empty());
    EXPECT_TRUE(fs::is_empty(dir + "/elsewhere"));
    setenv("HOME", saved_home.c_str(), 1);
}

TEST(FileUri, EveryByteButTheSafeOnesIsEscaped)
{
    struct Case {
        const char *path, *uri;
    };
    const Case cases[] = {
        {"/music/a.mp3", "file:///music/a.mp3"},
        {"/my music/#1 100%.mp3", "file:///my%20music/%231%20100%25.mp3"},
        {"/d\xc3\xa9j\xc3\xa0/x?.mp3", "file:///d%C3%A9j%C3%A0/x%3F.mp3"},
        {"/caf\xe9.mp3", "file:///caf%E9.mp3"},   // Latin-1 name: passed on byte for byte
        {"/a~b_c-d.e", "file:///a~b_c-d.e"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(file_uri(c.path), c.uri) << c.path;
}

}   // namespace
