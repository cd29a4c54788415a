// SPDX-License-Identifier: MIT
// The folder search and the careful copy: what the search leaves out and how it tells folders
// from files, and a copy that never shows half a file nor replaces one.
#include "platform/folders.h"
#include "platform/safe_write.h"

#include "support/headless.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void write_file(const std::string &path, const std::string &bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte in binary mode; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Folders : public ::testing::Test {
protected:
    std::string dir;
    // Each test works in a temporary folder of its own.
    void SetUp() override { dir = make_temp_dir("folders"); }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing if removal fails.
        fs::remove_all(dir, ec);
    }
    std::string at(const char *name) const { return dir + "/" + name; }
};

TEST_F(Folders, SearchLeavesOutHiddenEntriesAndTellsFoldersFromFiles)
{
    write_file(at("song.mp3"), "12345");
    write_file(at(".hidden.mp3"), "x");
    fs::create_directory(at("sub"));
    fs::create_directory(at(".secret"));
    // The links, the FIFO and the hidden names all end in .mp3 or stand beside real entries, so
    // the search must judge by what an entry is, not by its name.
    fs::create_symlink(at("sub"), at("link-to-sub"));
    fs::create_symlink(at("song.mp3"), at("link-to-song.mp3"));
    fs::create_symlink(at("gone"), at("dangling.mp3"));
    ASSERT_EQ(mkfifo(at("pipe.mp3").c_str(), 0644), 0);

    struct Seen {
        bool folder;
        long long size;
    };
    std::map<std::string, Seen> seen;
    // The callback returns true to keep the search going over every entry.
    ASSERT_TRUE(scan_entries(dir.c_str(), [&](const FolderItem &item) {
        seen[item.name] = {item.folder, item.size};
        return true;
    }));
    struct Case {
        const char *name;
        bool listed, folder;
        long long size;
        const char *why;
    };
    const Case cases[] = {
        {"song.mp3", true, false, 5, "a plain file with its size"},
        {"sub", true, true, 0, "a folder"},
        {"link-to-sub", true, true, 0, "a link to a folder is a folder"},
        {"link-to-song.mp3", true, false, 5, "a link to a file has the file's size"},
        {".hidden.mp3", false, false, 0, "hidden file"},
        {".secret", false, false, 0, "hidden folder"},
        {".", false, false, 0, "the folder itself"},
        {"..", false, false, 0, "its parent"},
        {"dangling.mp3", false, false, 0, "a link to nothing cannot be played"},
        {"pipe.mp3", false, false, 0, "a pipe is no song"},
    };
    for (const Case &c : cases) {
        const auto it = seen.find(c.name);
        // ASSERT, so a missing entry is never read through seen.end().
        ASSERT_EQ(it != seen.end(), c.listed) << c.why;
        if (!c.listed)
            continue;
        EXPECT_EQ(it->second.folder, c.folder) << c.why;
        EXPECT_EQ(it->second.size, c.size) << c.why;
    }
    // Exactly four are listed: song.mp3, sub and the two working links.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(Folders, SearchStopsWhenAskedAndRefusesAMissingFolder)
{
    for (int i = 0; i < 10; i++)
        write_file(at(("f" + std::to_string(i)).c_str()), "");
    int visits = 0;
    // On the third visit ++visits becomes 3 and 3 < 3 is false, so the search stops after three of
    // the ten files and still reports success.
    EXPECT_TRUE(scan_entries(dir.c_str(), [&](const FolderItem &) { return ++visits < 3; }));
    EXPECT_EQ(visits, 3);
    visits = 0;
    // A missing folder fails without a single call to the callback.
    EXPECT_FALSE(scan_entries(at("missing").c_str(), [&](const FolderItem &) {
        visits++;
        return true;
    }));
    EXPECT_EQ(visits, 0);
}

TEST_F(Folders, SameContentMeansSameFileOrSameBytes)
{
    write_file(at("a.jpg"), "picture bytes");
    write_file(at("b.jpg"), "picture bytes");
    write_file(at("c.jpg"), "picture BYTES");
    write_file(at("d.jpg"), "picture");
    fs::create_symlink(at("a.jpg"), at("link.jpg"));
    struct Case {
        const char *a, *b;
        bool same;
        const char *why;
    };
    // Content counts as the same for the same path, a link to it, or another file with identical
    // bytes; equal size alone is not enough.
    const Case cases[] = {
        {"a.jpg", "a.jpg", true, "the same path"},
        {"a.jpg", "link.jpg", true, "a link to it"},
        {"a.jpg", "b.jpg", true, "another file with the same bytes"},
        {"a.jpg", "c.jpg", false, "same size, other bytes"},
        {"a.jpg", "d.jpg", false, "other size"},
        {"a.jpg", "missing.jpg", false, "nothing to compare with"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(same_file_content(at(c.a).c_str(), at(c.b).c_str()), c.same) << c.why;
}

// Nothing but the names given is in the folder: no temporary file stayed behind.
void expect_only(const std::string &dir, std::set<std::string> names)
{
    // The listing includes hidden names, so a leftover dot-file work copy would make the sets
    // differ.
    std::set<std::string> found;
    for (const auto &e : fs::directory_iterator(dir))
        found.insert(e.path().filename().string());
    EXPECT_EQ(found, names);
}

TEST_F(Folders, CopyPutsTheWholeFileUnderItsNameAndNothingElse)
{
    // 300 KiB plus 7 bytes.
    const std::string big(300 * 1024 + 7, 'q');   // several blocks and a short last one
    write_file(at("src.jpg"), big);
    fs::create_directory(at("bg"));
    ASSERT_TRUE(copy_file_into(at("src.jpg").c_str(), at("bg").c_str(), "copy.jpg"));
    EXPECT_EQ(read_file(at("bg/copy.jpg")), big);
    struct stat st;
    ASSERT_EQ(stat(at("bg/copy.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "readable like a shipped picture";
    expect_only(at("bg"), {"copy.jpg"});
}

TEST_F(Folders, CopyNeverReplacesAndLeavesNothingWhenItFails)
{
    write_file(at("src.jpg"), "new picture");
    fs::create_directory(at("bg"));
    write_file(at("bg/taken.jpg"), "old picture");
    fs::create_symlink("/nonexistent/shipped.jpg", at("bg/dangling.jpg"));
    ASSERT_EQ(mkfifo(at("fifo.jpg").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", at("zero.jpg"));
    struct Case {
        const char *from, *name;
        long long max_bytes;
        const char *why;
    };
    // -1 is passed where no size limit is under test; the last case copies the 11-byte source with
    // a limit of 10.
    const Case cases[] = {
        {"src.jpg", "taken.jpg", -1, "a different picture has the name"},
        {"src.jpg", "dangling.jpg", -1, "even a broken link keeps its name"},
        {"missing.jpg", "new.jpg", -1, "nothing to read"},
        {"bg", "folder.jpg", -1, "a folder is no picture"},
        {"fifo.jpg", "fifo.jpg", -1, "a FIFO is refused, not waited on"},
        {"zero.jpg", "zero.jpg", -1, "a device through a link is refused, not read for ever"},
        {"src.jpg", "big.jpg", 10, "one byte more than allowed"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(copy_file_into(at(c.from).c_str(), at("bg").c_str(), c.name, c.max_bytes))
            << c.why;
    EXPECT_EQ(read_file(at("bg/taken.jpg")), "old picture");
    // After every refusal the folder holds only the two entries planted before, and the old
    // picture keeps its bytes.
    expect_only(at("bg"), {"taken.jpg", "dangling.jpg"});
    EXPECT_FALSE(copy_file_into(at("src.jpg").c_str(), at("no-such-folder").c_str(), "x.jpg"));
}

TEST_F(Folders, CopyAtItsLimitIsWhole)
{
    write_file(at("src.jpg"), "new picture");   // 11 bytes
    fs::create_directory(at("bg"));
    // A limit equal to the file's size, 11 bytes, is accepted.
    ASSERT_TRUE(copy_file_into(at("src.jpg").c_str(), at("bg").c_str(), "copy.jpg", 11));
    EXPECT_EQ(read_file(at("bg/copy.jpg")), "new picture");
}

// A copy killed half-way leaves its work copy; the next start removes it and nothing else.
TEST_F(Folders, LeftoverWorkCopiesAreRemoved)
{
    fs::create_directory(at("bg"));
    // Only entries named ".copy-", a name, "-" and a six-character tail that are regular files
    // count as work copies; the tail-less name, the folder and the link below all stay.
    write_file(at("bg/.copy-sun.jpg-a1B2c3"), std::string(1000, 'x'));
    write_file(at("bg/.copy-with-dash.jpg-Zz9Yy8"), "half");
    write_file(at("bg/sun.jpg"), "a picture");
    write_file(at("bg/.copy-notes"), "not a work copy: no six-character tail");
    write_file(at("bg/.hidden.jpg"), "somebody's own hidden file");
    fs::create_directory(at("bg/.copy-folder-abcdef"));
    write_file(at("outside"), "kept");
    fs::create_symlink(at("outside"), at("bg/.copy-link.jpg-abcdef"));
    // The return value is the number removed: the two regular work copies.
    EXPECT_EQ(remove_work_copies(at("bg").c_str()), 2);
    expect_only(at("bg"), {"sun.jpg", ".copy-notes", ".hidden.jpg", ".copy-folder-abcdef",
                           ".copy-link.jpg-abcdef"});
    // Removing nothing through the link leaves its target unchanged.
    EXPECT_EQ(read_file(at("outside")), "kept");
    EXPECT_EQ(remove_work_copies(at("no-such-folder").c_str()), 0);
}

TEST_F(Folders, WholeFileReadsHaveALimit)
{
    write_file(at("ten"), "0123456789");
    std::vector<char> bytes;
    // The limit is inclusive: ten bytes pass with a limit of 10, and the next call with 9 fails
    // and leaves the vector empty.
    ASSERT_TRUE(read_whole_file(at("ten").c_str(), bytes, 10));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    EXPECT_FALSE(read_whole_file(at("ten").c_str(), bytes, 9));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(read_whole_file(dir.c_str(), bytes, 1000)) << "a folder";
    EXPECT_FALSE(read_whole_file(at("missing").c_str(), bytes, 1000));
}

TEST_F(Folders, MakeFolderAcceptsAFolderAndRefusesAFile)
{
    // make_folder succeeds when the folder already exists, but fails where a file holds the name
    // and leaves that file in place.
    EXPECT_TRUE(make_folder(at("new").c_str()));
    EXPECT_TRUE(fs::is_directory(at("new")));
    EXPECT_TRUE(make_folder(at("new").c_str())) << "already there";
    write_file(at("plain"), "");
    EXPECT_FALSE(make_folder(at("plain").c_str()));
    EXPECT_TRUE(path_exists(at("plain").c_str()));
    EXPECT_FALSE(path_exists(at("nothing").c_str()));
}

}   // namespace
