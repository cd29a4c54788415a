// SPDX-License-Identifier: MIT
// The DOS services in Linux terms: masks, path joining, drives.
#include "platform/dos_fs.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(DosFs, MasksMatchCaseInsensitively)
{
    struct Case {
        const char *mask, *name;
        bool match;
        const char *why;
    };
    // A star may match no characters, so "*.mp3" accepts ".mp3"; it cannot absorb trailing text,
    // so "song.mp3.txt" is refused, and "*a*b*" needs a retry of earlier stars to match.
    const Case cases[] = {
        {"*.mp3", "song.mp3", true, "plain"},
        {"*.mp3", "SONG.MP3", true, "DOS names were upper case"},
        {"*.jpg", "photo.JpG", true, "mixed case"},
        {"*.mp3", "song.mp3.txt", false, "suffix must end the name"},
        {"*.mp3", "mp3", false, "no dot"},
        {"a?c", "abc", true, "question mark is one character"},
        {"*a*b*", "xxaxxbxx", true, "backtracking over stars"},
        {"*.mp3", ".mp3", true, "empty stem"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask_matches(c.mask, c.name), c.match) << c.why;
}

TEST(DosFs, JoinPathRefusesRatherThanTruncates)
{
    // The buffer starts filled so that a refused join can be seen to leave it as it was.
    char buf[16] = "untouched";
    EXPECT_TRUE(join_path(buf, sizeof buf, "/music", "a.mp3"));
    EXPECT_STREQ(buf, "/music/a.mp3");
    EXPECT_TRUE(join_path(buf, sizeof buf, "/", "a.mp3"));
    EXPECT_STREQ(buf, "/a.mp3") << "no doubled slash at the root";
    snprintf(buf, sizeof buf, "untouched");
    // "/a/long/folder/name.mp3" needs 24 bytes with its terminator, more than the 16 available, so
    // the join fails instead of writing a prefix.
    EXPECT_FALSE(join_path(buf, sizeof buf, "/a/long/folder", "name.mp3"));
    EXPECT_STREQ(buf, "untouched");
    char big[PATH_SIZE];
    // Even a PATH_SIZE buffer is expected to refuse a 300-character folder.
    EXPECT_FALSE(join_path(big, sizeof big, std::string(300, 'x').c_str(), "y"));
}

// HOME is set for the test, so the home drive is always checked, and unset for the case of a
// session without one.
class HomeVariable {
public:
    // Records whether HOME was set and its value, so the destructor can restore the exact earlier
    // state.
    HomeVariable()
    {
        const char *h = getenv("HOME");
        had_ = h != nullptr;
        if (h)
            saved_ = h;
    }
    ~HomeVariable()
    {
        if (had_)
            setenv("HOME", saved_.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    // Separates an unset HOME from one set to an empty string; the destructor needs it to choose
    // between setenv and unsetenv.
    bool had_ = false;
    std::string saved_;
};

TEST(DosFs, DrivesAreTheRootAndHome)
{
    // Declared before any change to HOME, so the variable is restored even when an ASSERT leaves
    // the test early.
    HomeVariable keep;
    char buf[PATH_SIZE];
    setenv("HOME", "/home/player", 1);
    ASSERT_EQ(drive_count(), 2);
    ASSERT_TRUE(drive_root(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "/");
    ASSERT_TRUE(drive_root(1, buf, sizeof buf));
    EXPECT_STREQ(buf, "/home/player");
    // Index 0 is the root drive R, index 1 the home drive H.
    EXPECT_EQ(drive_letter(0), 'R');
    EXPECT_EQ(drive_letter(1), 'H');
    EXPECT_FALSE(drive_root(7, buf, sizeof buf));
    char tiny[2] = "u";
    // "/home/player" needs 13 bytes, so a two-byte buffer is refused.
    EXPECT_FALSE(drive_root(1, tiny, sizeof tiny)) << "home does not fit in two bytes";

    // Both an unset and an empty HOME leave only the root drive.
    for (bool empty : {false, true}) {
        if (empty)
            setenv("HOME", "", 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(drive_count(), 1) << (empty ? "empty HOME" : "no HOME");
        EXPECT_FALSE(drive_root(1, buf, sizeof buf)) << (empty ? "empty HOME" : "no HOME");
        EXPECT_TRUE(drive_root(0, buf, sizeof buf)) << "the root is always there";
    }
}

}   // namespace
