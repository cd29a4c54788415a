// SPDX-License-Identifier: MIT
// Bad input, continued: the player's list file, songs, pictures and folders, each row a
// damaged file or an awkward folder and the clean result expected of it -- a song or picture
// refused, the felt kept, a folder left alone -- never a crash, never a hang, never a list lost.
#include "../dialogs/browser_fixture.h"
#include "../player/player_fixture.h"

#include "dialogs/browser.h"
#include "player/state.h"
#include "table/screen.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace bt;

namespace {

// The damaged songs and pictures of tests/robust/make_inputs.sh, made once per build.
std::string inputs(const char *kind)
{
    const std::string dir = std::string(BUILD_DIR) + "/robust_inputs/" + kind;
    static std::set<std::string> made;
    if (!made.count(kind)) {
        const std::string cmd = "sh '" + std::string(TEST_DATA_DIR) +
                                "/../robust/make_inputs.sh' " + kind + " '" + dir +
                                "' >/dev/null 2>&1";
        if (system(cmd.c_str()) == 0)
            made.insert(kind);
    }
    return dir;
}

void put_le32(std::string &b, size_t at, int v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (char)((unsigned)v >> (8 * i));
}

// One 316-byte playlist record as written by hand.
std::string record(const std::string &path, const std::string &name, int size, int min, int sec,
                   int mark)
{
    std::string r(316, '\0');
    memcpy(&r[0], path.data(), std::min<size_t>(path.size(), 256));
    memcpy(&r[256], name.data(), std::min<size_t>(name.size(), 44));
    put_le32(r, 300, size);
    put_le32(r, 304, min);
    put_le32(r, 308, sec);
    put_le32(r, 312, mark);
    return r;
}

std::string records(int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += record("/m/s" + std::to_string(i) + ".mp3", "s" + std::to_string(i) + ".mp3",
                      1000 + i, 1, i % 60, 0);
    return out;
}

// Lets go of a reader that waits on the FIFO at path: after after_ms, the write end is opened
// (which only succeeds while someone waits to read) and closed again, so the reader sees an
// empty file. A program that waits on a FIFO then fails its test instead of hanging it.
class FifoRescue {
public:
    FifoRescue(const std::string &path, int after_ms)
        : thread_([this, path, after_ms] {
              std::unique_lock<std::mutex> lock(m_);
              if (cv_.wait_for(lock, std::chrono::milliseconds(after_ms), [this] { return done_; }))
                  return;
              while (!done_) {
                  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      rescued_ = true;
                      close(fd);
                      return;
                  }
                  cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
              }
          })
    {
    }
    ~FifoRescue() { stop(); }
    // True when a reader had to be let go.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;   // last: it starts once the rest is made
};

} // namespace

// ---- playlist.als -------------------------------------------------------------------------

class BadInputPlayer : public PlayerTest {};

TEST_F(BadInputPlayer, PlaylistFile)
{
    struct Want {
        int count;
        const char *path0, *name0;   // entry 0; null: not checked
        int size0, secs0, mark0;     // -1: not checked
        const char *last_name;       // entry count-1; null: not checked
    };
    struct Row {
        const char *what;
        std::string media_n;
        bool file;
        std::string bytes;
        Want want;
        const char *instead = nullptr;   // the list's file is a FIFO ("fifo") or a link to a device
    };
    const std::string full = record("/m/a.mp3", "a.mp3", 1000, 1, 5, 1);
    // Songs that were MP3 files when they were added and have since become something else.
    ASSERT_EQ(mkfifo((dir + "/fifo.mp3").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir + "/zero.mp3");
    fs::create_symlink("/dev/urandom", dir + "/urandom.mp3");
    const std::string special = record(dir + "/fifo.mp3", "fifo.mp3", 48000, 0, 3, 0) +
                                record(dir + "/zero.mp3", "zero.mp3", 48000, 0, 3, 0) +
                                record(dir + "/urandom.mp3", "urandom.mp3", 48000, 0, 3, 0);
    const Row rows[] = {
        {"no file", "3", false, "", {0, nullptr, nullptr, -1, -1, -1, nullptr}},
        {"an empty file: media_n blank entries", "3", true, "", {3, "", "", 0, 0, 0, ""}},
        {"315 bytes: the short record gives what it holds", "1", true, full.substr(0, 315),
         {1, "/m/a.mp3", "a.mp3", 1000, 65, 1, "a.mp3"}},
        {"1,000 entries: the list takes 400", "1000", true, records(1000),
         {400, "/m/s0.mp3", "s0.mp3", 1000, 60, 0, "s399.mp3"}},
        {"a path without NUL is cut inside its field", "1", true,
         record(std::string(256, 'p'), "x.mp3", 5, 0, 3, 0),
         {1, nullptr, "x.mp3", 5, 3, 0, nullptr}},
        {"a name without NUL is cut inside its field", "1", true,
         record("/m/x.mp3", std::string(44, 'n'), 5, 0, 3, 0),
         {1, "/m/x.mp3", nullptr, 5, 3, 0, nullptr}},
        {"negative sizes and lengths are none", "1", true,
         record("/m/n.mp3", "n.mp3", -9, -3, -4, -1),
         {1, "/m/n.mp3", "n.mp3", 0, 0, 0, "n.mp3"}},
        {"lengths beyond any song", "1", true,
         record("/m/l.mp3", "l.mp3", INT_MAX, INT_MAX, INT_MAX, 1),
         {1, "/m/l.mp3", "l.mp3", INT_MAX, -1, 1, "l.mp3"}},
        {"media_n negative", "-5", true, records(3), {0, nullptr, nullptr, -1, -1, -1, nullptr}},
        {"media_n huge: 400, blank after the file's end", "2147483647", true, records(2),
         {400, "/m/s0.mp3", "s0.mp3", 1000, 60, 0, ""}},
        {"media_n beyond 32 bits", "99999999999", true, records(2),
         {0, nullptr, nullptr, -1, -1, -1, nullptr}},
        {"media_n not a number", "many", true, records(2),
         {0, nullptr, nullptr, -1, -1, -1, nullptr}},
        {"songs now a FIFO and links to devices: passed over at play, kept in the list", "3",
         true, special, {3, nullptr, "fifo.mp3", 48000, 3, 0, "urandom.mp3"}},
        {"the list itself a FIFO: an empty list at once", "3", false, "",
         {0, nullptr, nullptr, -1, -1, -1, nullptr}, "fifo"},
        {"the list itself a link to /dev/zero: an empty list", "3", false, "",
         {0, nullptr, nullptr, -1, -1, -1, nullptr}, "/dev/zero"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        player_release_window();
        reset_player_state();
        fs::remove(dir + "/mplayer/playlist.als");
        if (r.file)
            std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary) << r.bytes;
        if (r.instead && std::string(r.instead) == "fifo") {
            ASSERT_EQ(mkfifo((dir + "/mplayer/playlist.als").c_str(), 0644), 0);
        } else if (r.instead) {
            fs::create_symlink(r.instead, dir + "/mplayer/playlist.als");
        }
        write_config("[player]\nmedia_n = " + r.media_n + "\n");
        open_player();   // reads, then draws the list
        ASSERT_EQ(player_window_open, 1);
        const PlayerState &p = player_state;
        ASSERT_EQ(p.count, r.want.count);
        for (int i = 0; i < p.count; i++) {
            const PlaylistEntry &e = p.entries[i];
            ASSERT_NE(memchr(e.path, 0, sizeof e.path), nullptr) << i;
            ASSERT_NE(memchr(e.name, 0, sizeof e.name), nullptr) << i;
            EXPECT_TRUE(e.seconds >= 0 && e.seconds <= 59 && e.minutes >= 0) << i;
        }
        if (p.count > 0) {
            const PlaylistEntry &e = p.entries[0];
            if (r.want.path0) {
                EXPECT_STREQ(e.path, r.want.path0);
            } else if (r.file && r.bytes.size() >= 256 && r.bytes[0] == 'p') {
                EXPECT_EQ(std::string(e.path), std::string(255, 'p'));
            }
            if (r.want.name0) {
                EXPECT_STREQ(e.name, r.want.name0);
            } else {
                EXPECT_EQ(std::string(e.name), std::string(43, 'n'));
            }
            if (r.want.size0 >= 0) {
                EXPECT_EQ(e.size, r.want.size0);
            }
            if (r.want.secs0 >= 0) {
                EXPECT_EQ(e.minutes * 60 + e.seconds, r.want.secs0);
            }
            if (r.want.mark0 >= 0) {
                EXPECT_EQ(e.mark, r.want.mark0);
            }
            if (r.want.last_name) {
                EXPECT_STREQ(p.entries[p.count - 1].name, r.want.last_name);
            }
        }
        // Play: songs that are not there, or not files, are passed over, nothing breaks.
        FifoRescue rescue(dir + "/fifo.mp3", 3000);
        click_box(BOX_PLAY);
        passes(5);
        EXPECT_FALSE(rescue.stop()) << "play waited on a FIFO";
        // Closed with its close button and read by the next run: the list as it was shown.
        std::vector<PlaylistEntry> shown(p.entries, p.entries + p.count);
        click_box(BOX_CLOSE);
        ASSERT_EQ(player_window_open, 0);
        player_release_window();
        reset_player_state();
        set_config_file((dir + "/config.txt").c_str());
        open_player();
        ASSERT_EQ(p.count, (int)shown.size());
        for (int i = 0; i < p.count; i++)
            EXPECT_EQ(memcmp(&p.entries[i], &shown[i], sizeof shown[i]), 0) << "entry " << i;
        click_box(BOX_CLOSE);
    }
}

// ---- MP3 files ----------------------------------------------------------------------------

TEST_F(BadInputPlayer, Songs)
{
    const std::string mp3 = inputs("mp3");
    ASSERT_TRUE(fs::exists(mp3 + "/tone.mp3")) << "make_inputs.sh mp3 failed (sox, lame)";
    struct Row {
        const char *file;
        bool taken;
        int secs;   // its length when taken, as made: 3 s, or the first half of it
    };
    const Row rows[] = {
        {"tone.mp3", true, 3},          {"empty.mp3", false, 0},
        {"id3_only.mp3", false, 0},     {"junk.mp3", false, 0},
        {"cut_mid_frame.mp3", true, 1}, {"big_id3.mp3", true, 3},
        {"fifo.mp3", false, 0},         {"zero.mp3", false, 0},
        {"urandom.mp3", false, 0},
    };
    open_player();
    int taken = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file);
        long long size = file_size(mp3 + "/" + r.file);
        if (size <= 0 && !fs::is_regular_file(mp3 + "/" + r.file))
            size = file_size(mp3 + "/tone.mp3");   // what it measured when it was still a song
        FifoRescue rescue(mp3 + "/" + r.file, 3000);
        EXPECT_EQ(playlist_add_file(mp3.c_str(), r.file, (int)size), r.taken);
        EXPECT_FALSE(rescue.stop()) << "measuring the length waited on a FIFO";
        ASSERT_EQ(player_state.count, taken + (r.taken ? 1 : 0));
        if (!r.taken)
            continue;
        const PlaylistEntry &e = player_state.entries[taken++];
        EXPECT_STREQ(e.name, r.file);
        EXPECT_EQ(e.minutes * 60 + e.seconds, r.secs);
    }
    // Each song taken plays to its end and hands over to the next: the cut frame and the
    // long tag included.
    fake_sound.record = true;
    click_box(BOX_PLAY);
    bool saw_last = false;
    ASSERT_TRUE(run_until(
        [&] {
            saw_last = saw_last || player_state.current == 2;
            return saw_last && player_state.current == 0;
        },
        4000))
        << "the three songs played and the list began again";
    EXPECT_GT(fake_sound.left.size(), (size_t)fake_sound.freq * 6)
        << "about 7 s of music from the three songs";
}

TEST_F(BadInputPlayer, ASongThatBecomesAFifoWhileItPlays)
{
    const std::string folder = dir + "/music";
    fs::create_directories(folder);
    for (const char *n : {"song1.mp3", "song2.mp3"})
        fs::copy_file(song_path(n), folder + "/" + n);
    open_player();
    for (const char *n : {"song1.mp3", "song2.mp3"})
        ASSERT_TRUE(add_song_from_browser(folder.c_str(), n));
    click_box(BOX_PLAY);
    ASSERT_EQ(player_state.current, 0);
    const std::string path = folder + "/song1.mp3";
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    FifoRescue rescue(path, 3000);
    player_seek(0, 100);   // back to the start: the next feed opens the file again
    EXPECT_TRUE(run_until([] { return player_state.current == 1; }, 2000))
        << "what was buffered plays out, and song 2 follows";
    EXPECT_FALSE(rescue.stop()) << "the seek waited on the FIFO";
}

TEST_F(BadInputPlayer, SongsOfTwoGigabytesAndMore)
{
    const std::string mp3 = inputs("mp3");
    ASSERT_TRUE(fs::exists(mp3 + "/tone.mp3")) << "make_inputs.sh mp3 failed (sox, lame)";
    // The tone, then a hole up to the size: a sparse file, nothing written but the size.
    struct Row {
        const char *file;
        long long size;
        bool taken;   // else refused with a line on the console
    };
    const Row rows[] = {
        {"largest.mp3", INT32_MAX, true},   // the largest size the list's field holds
        {"two_gb.mp3", 1LL << 31, false},
        {"beyond_32_bits.mp3", (1LL << 32) + 5, false},
    };
    const std::string folder = dir + "/big";
    fs::create_directories(folder);
    open_player();
    int taken = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file);
        const std::string path = folder + "/" + r.file;
        fs::copy_file(mp3 + "/tone.mp3", path);
        fs::resize_file(path, static_cast<uintmax_t>(r.size));
        testing::internal::CaptureStdout();
        const bool added = add_song_from_browser(folder.c_str(), r.file);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(added, r.taken);
        ASSERT_EQ(player_state.count, taken + (r.taken ? 1 : 0));
        if (r.taken) {
            const PlaylistEntry &e = player_state.entries[taken++];
            EXPECT_EQ(e.size, INT32_MAX);
            EXPECT_GE(e.minutes * 60 + e.seconds, 3);
            EXPECT_TRUE(e.seconds >= 0 && e.seconds <= 59);
        } else {
            EXPECT_NE(out.find("SONGBAY: \"" + path + "\" is 2 GB or larger, not added\n"),
                      std::string::npos)
                << out;
        }
        fs::remove(path);
    }
}

// ---- pictures -----------------------------------------------------------------------------

class BadInputBrowser : public Browser {};

// What a row's file is made of: a copy of one of the made pictures, or something put in its
// place after the browser listed it (the browser lists regular files only).
enum class Made { COPY, FIFO, LINK_ZERO, LINK_URANDOM, OVERSIZED };

void put_picture(const std::string &jpeg, const char *file, Made made, const std::string &at)
{
    std::error_code ec;
    fs::remove(at, ec);
    switch (made) {
    case Made::COPY:
        fs::copy_file(jpeg + "/" + file, at);
        break;
    case Made::FIFO:
        ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
        break;
    case Made::LINK_ZERO:
        fs::create_symlink("/dev/zero", at);
        break;
    case Made::LINK_URANDOM:
        fs::create_symlink("/dev/urandom", at);
        break;
    case Made::OVERSIZED:
        // A sound picture with a hole after it, one byte more than the table reads.
        fs::copy_file(jpeg + "/small.jpg", at);
        fs::resize_file(at, (uintmax_t)TABLE_PICTURE_MAX_BYTES + 1);
        break;
    }
}

TEST_F(BadInputBrowser, Pictures)
{
    const std::string jpeg = inputs("jpeg");
    ASSERT_TRUE(fs::exists(jpeg + "/huge.jpg")) << "make_inputs.sh jpeg failed (ImageMagick)";
    struct Row {
        const char *file;
        Made made;
        bool shows;       // the preview and the table show the picture
        Rgb colour;       // its colour when it shows
    };
    const Row rows[] = {
        {"small.jpg", Made::COPY, true, {255, 0, 0}},
        {"empty.jpg", Made::COPY, false, {}},
        {"cut.jpg", Made::COPY, false, {}},
        {"png_named.jpg", Made::COPY, false, {}},
        {"claims_huge.jpg", Made::COPY, false, {}},
        {"huge.jpg", Made::COPY, true, {48, 80, 160}},
        {"progressive_huge.jpg", Made::COPY, true, {160, 80, 48}},
        {"fifo.jpg", Made::FIFO, false, {}},
        {"zero.jpg", Made::LINK_ZERO, false, {}},
        {"urandom.jpg", Made::LINK_URANDOM, false, {}},
        {"oversized.jpg", Made::OVERSIZED, false, {}},
    };
    const std::string dir = folder("pictures");
    // A FIFO or a device is not listed: a picture stands in its place until the browser is open.
    for (const Row &r : rows)
        put_picture(jpeg, r.made == Made::COPY ? r.file : "small.jpg",
                    r.made == Made::OVERSIZED ? Made::OVERSIZED : Made::COPY, dir + "/" + r.file);
    fs::create_directories(std::string(start_dir) + "/bg");
    auto near = [](const Rgb &a, const Rgb &b) {
        return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
    };
    open_pictures(dir);
    ASSERT_EQ(browser_open, 1);
    // Listed as pictures; what is clicked below is no longer one.
    for (const Row &r : rows)
        if (r.made != Made::COPY && r.made != Made::OVERSIZED)
            put_picture(jpeg, r.file, r.made, dir + "/" + r.file);
    constexpr int PX = 316, PY = 362;   // the preview well, window coordinates
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file);
        int e = -1;
        for (int i = 0; i < file_count; i++)
            if (strcmp(file_entry_name(i), r.file) == 0)
                e = i;
        ASSERT_GE(e, 0);
        if (file_selected == e)
            click_file_row(e);   // unchoose first, so the click below previews it afresh
        click_file_row(e);
        EXPECT_EQ(file_selected, e);
        const Rgb well = pixel_rgb(dialog_image, PX + 3, PY + 3);
        if (r.shows) {
            EXPECT_TRUE(near(well, r.colour)) << well;
        } else if (strcmp(r.file, "cut.jpg") != 0) {   // a cut file may show its first rows
            EXPECT_EQ(ui::count_colour(dialog_image, PX, PY, 124, 124, col_face), 124 * 124);
        }
    }
    ui::keys_once(K_ESC);
    EXPECT_EQ(browser_open, 0);

    // The same files as the table's picture: shown tiled, or the felt.
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string("table: ") + r.file);
        put_picture(jpeg, r.file, r.made, std::string(start_dir) + "/bg/" + r.file);
        background = 1;
        snprintf(bg, sizeof bg, "%s", r.file);
        compose_screen(0);
        const Rgb at = pixel_rgb(table_image, 400, 300);
        if (r.shows) {
            EXPECT_TRUE(near(at, r.colour)) << at;
        } else if (strcmp(r.file, "cut.jpg") != 0) {
            EXPECT_EQ(at, (Rgb{0, 120, 0})) << "the felt";
        }
    }
    background = 0;
}

// ---- folders ------------------------------------------------------------------------------

TEST_F(BadInputBrowser, AHundredThousandEntries)
{
    const std::string dir = folder("many");
    for (int i = 0; i < 100000; i++) {
        char name[32];
        snprintf(name, sizeof name, "/s%06d.mp3", i);
        const int fd = creat((dir + name).c_str(), 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    for (int i = 0; i < 300; i++)
        fs::create_directory(dir + "/d" + std::to_string(i));
    const auto t0 = std::chrono::steady_clock::now();
    open_music(dir);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(file_count, MAX_FILE_ENTRIES) << "what fits the table";
    EXPECT_EQ(folder_count, MAX_FOLDER_ENTRIES);
    EXPECT_LT(secs, 20.0) << "one pass over the folder, not one per entry";
    click_button(SELECT_CWD_ID);
    EXPECT_EQ(song_log.songs.size(), (size_t)MAX_FILE_ENTRIES);
}

TEST_F(BadInputBrowser, LoopsAndOddNames)
{
    const std::string dir = folder("odd");
    fs::create_directory(dir + "/real");
    touch(dir + "/real/in.mp3");
    fs::create_directory_symlink(".", dir + "/loop");          // back to itself
    fs::create_directory_symlink("a", dir + "/b");             // a and b point at each other
    fs::create_directory_symlink("b", dir + "/a");
    fs::create_directory_symlink("nowhere", dir + "/dangling");
    const std::vector<std::string> odd = {"new\nline.mp3",  "tab\there.mp3",
                                          "\xff\xfe.mp3",      "\xfd\x9d\x9d\x9d\x9d\x9d.mp3",
                                          "\xc3.mp3",          "\x1b[2J.mp3"};
    for (const std::string &n : odd)
        touch(dir + "/" + n);
    open_music(dir);
    ASSERT_EQ(browser_open, 1);
    const std::string here = browser_cwd;
    // The loop entered again and again stays where it is: the folder line never grows.
    for (int i = 0; i < 30; i++) {
        int e = -1;
        for (int k = 0; k < folder_count; k++)
            if (strcmp(folder_entry_name(k), "loop") == 0)
                e = k;
        if (e < 0)
            break;
        click_folder_row(e);
        click_folder_row(e);
        EXPECT_LT(strlen(browser_cwd), (size_t)PATH_SIZE);
    }
    for (int k = 0; k < folder_count; k++) {
        EXPECT_STRNE(folder_entry_name(k), "a") << "a loop of links leads nowhere";
        EXPECT_STRNE(folder_entry_name(k), "dangling");
    }
    // Every odd name is listed, drawn and handed over exactly as it is on the disk.
    click_button(SELECT_CWD_ID);
    std::set<std::string> given;
    for (const auto &s : song_log.songs)
        given.insert(s.second);
    for (const std::string &n : odd)
        EXPECT_TRUE(given.count(n)) << n;
    EXPECT_EQ(cwd(), start_dir);
    EXPECT_EQ(std::string(browser_cwd), here) << "the folder shown when it closed";
}

TEST_F(BadInputBrowser, UnreadableFolders)
{
    // Permissions bind everyone but root: a root test run looks as an ordinary user would.
    const std::string dir = folder("locked");
    fs::create_directory(dir + "/locked");
    touch(dir + "/locked/hidden.mp3");
    touch(dir + "/open.mp3");
    chmod(dir.c_str(), 0755);
    chmod((dir + "/locked").c_str(), 0);
    chmod(start_dir, 0755);
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || seteuid(65534) == 0);
    struct Back {
        bool root;
        ~Back()
        {
            if (root && seteuid(0) != 0)
                abort();
        }
    } back{root};

    open_music(dir);
    ASSERT_EQ(browser_open, 1);
    int e = -1;
    for (int k = 0; k < folder_count; k++)
        if (strcmp(folder_entry_name(k), "locked") == 0)
            e = k;
    ASSERT_GE(e, 0) << "it is listed";
    const std::string before = browser_cwd;
    click_folder_row(e);
    click_folder_row(e);
    EXPECT_EQ(std::string(browser_cwd), before) << "it cannot be entered: the browser stays";
    EXPECT_EQ(file_count, 1);
    // "Select folder" on it stays where it is and adds the files of the folder shown.
    click_folder_row(e);
    click_button(SELECT_FOLDER_ID);
    ASSERT_EQ(song_log.songs.size(), 1u);
    EXPECT_EQ(song_log.songs[0].second, "open.mp3");
    if (browser_open == 1)
        ui::keys_once(K_ESC);

    // A remembered folder that became unreadable: the next opening starts in the start folder.
    player_window_open = 0;
    snprintf(music_dir, sizeof music_dir, "%s", (dir + "/locked").c_str());
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    EXPECT_EQ(browser_open, 1);
    EXPECT_NE(std::string(browser_cwd), dir + "/locked");
    ui::keys_once(K_ESC);
    EXPECT_EQ(cwd(), start_dir);
}
