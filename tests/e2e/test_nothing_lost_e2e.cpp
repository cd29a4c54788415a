// SPDX-License-Identifier: MIT
// Nothing the player keeps is lost, whatever ends or crowds a run: a full disk leaves every
// file as it was and says so; SIGTERM, SIGHUP and SIGINT end the run as Alt+X does, with the
// files whole and the game on the table counted at the next start; a second game started in
// the same folder says it is not needed and ends without writing anything.
#include "support/e2e.h"

#include <allegro.h>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The shipped layout: 800 x 600 with the bars, dialogs centred.
constexpr int OPTIONS_X = 286, OPTIONS_Y = 223;   // the Options window
constexpr int ANIMATION_ROW_X = OPTIONS_X + 60, ANIMATION_ROW_Y = OPTIONS_Y + 94 + 9;
constexpr int PLAYER_X0 = 200, PLAYER_Y0 = 50;   // SONGBAY's window
constexpr int PLAYER_CLOSE_X = PLAYER_X0 + 390, PLAYER_CLOSE_Y = PLAYER_Y0 + 9;
constexpr int ASIDE_X = 20, ASIDE_Y = 300;
constexpr int CARD_X = 80 + 35, CARD_Y = 160 + 3;   // the first cascade's top card
const Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, TITLE_TOP{210, 210, 210};

class NothingLostE2E : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        headless_library();   // packfiles, to read the statistics
    }
};

using Record = std::vector<int>;

// The statistics record on disk; empty when the file is not one whole packed record.
Record stats_on_disk(const std::string &folder)
{
    PACKFILE *f = pack_fopen((folder + "/statistics.fyl").c_str(), "rp");
    if (!f)
        return {};
    unsigned char b[64];
    const long n = pack_fread(b, sizeof b, f);
    pack_fclose(f);
    if (n != 28)
        return {};
    Record v(7);
    for (int i = 0; i < 7; i++)
        v[i] = (int)((unsigned)b[4 * i] | (unsigned)b[4 * i + 1] << 8 |
                     (unsigned)b[4 * i + 2] << 16 | (unsigned)b[4 * i + 3] << 24);
    return v;
}

const Record FRESH_PENDING = {0, 0, 0, 0, 0, 0, -1};   // a first deal on the table
const Record ONE_LOSS = {1, 0, 1, 0, 1, -1, 0};        // that deal, counted as lost

// A deal with F2, and the record saying so on disk.
bool deal(GameRun &run, const std::string &folder)
{
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F2");
    return run.wait_shown([&] { return run.at(CARD_X, CARD_Y) == WHITE; }) &&
           wait_until([&] { return stats_on_disk(folder) == FRESH_PENDING; });
}

bool dialog_at(const GameRun &run, int x, int y)
{
    return run.at(x, y) == BLACK && run.at(x + 10, y + 3) == TITLE_TOP;
}

// A small file system of its own (root only, like the package test), unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const std::string &at) : at_(at)
    {
        mounted_ = mount("tresselin-test", at.c_str(), "tmpfs", 0, "size=3m") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Writes until the file system refuses; the file holding it all is "fill".
    bool fill()
    {
        return run_cmd("dd if=/dev/zero of='" + at_ + "/fill' bs=4k 2>/dev/null; true") == 0;
    }
    void make_room() { remove((at_ + "/fill").c_str()); }

private:
    std::string at_;
    bool mounted_ = false;
};

struct Snapshot {
    std::string stats, config, playlist;
    bool operator==(const Snapshot &o) const
    {
        return stats == o.stats && config == o.config && playlist == o.playlist;
    }
};

Snapshot snapshot(const std::string &folder)
{
    return {read_text(folder + "/statistics.fyl"), read_text(folder + "/config.txt"),
            read_text(folder + "/mplayer/playlist.als")};
}


}   // namespace

// The full disk of a real file system: a game left pending by Alt+X is counted at the next
// start, Options is changed and SONGBAY closed, all with no room. Every file stays as it was
// (no empty file over a good one), each failure is said, and with room again the record is
// read, not set aside as damaged.
TEST_F(NothingLostE2E, AFullDiskKeepsEveryFile)
{
    TempDir mount_point("small_disk"), sound("sound");
    // Sound goes to a file outside the small disk, so SONGBAY is offered without a sound card.
    GameRun run(titled_config() + "\n[player]\nmedia_n = 1\n\n[sound]\ndigi_card = ALSA\n" +
                "alsa_device = file:'" + sound.path() + "/out.raw',raw\n");
    SmallDisk disk(mount_point.path());
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string dir = mount_point.path();
    ASSERT_EQ(run_cmd("cp -r '" + run.folder() + "/config.txt' '" + run.folder() + "/bg' '" +
                      run.folder() + "/mplayer' '" + dir + "/'"),
              0);
    {
        // One song in the list: the file the close button rewrites.
        std::string rec(316, '\0');
        rec.replace(0, 14, "/music/one.mp3");
        rec.replace(256, 7, "one.mp3");
        std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary) << rec;
    }
    // The console goes outside the small disk: the game's output must not be what fills it.
    ASSERT_EQ(symlink((run.folder() + "/console.txt").c_str(), (dir + "/output.txt").c_str()), 0);
    run.use_start_folder(dir);

    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(deal(run, dir)) << run.output();
    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);
    ASSERT_EQ(stats_on_disk(dir), FRESH_PENDING);

    ASSERT_TRUE(disk.fill());
    const Snapshot before = snapshot(dir);
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_TRUE(run.wait_output("statistics.fyl could not be written")) << run.output();

    run.move(ASIDE_X, ASIDE_Y);
    run.key("F5");
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, OPTIONS_X, OPTIONS_Y); }));
    run.click(ANIMATION_ROW_X, ANIMATION_ROW_Y);   // a change, saved at once
    EXPECT_TRUE(run.wait_output("config.txt could not be written")) << run.output();
    run.key("Escape");
    ASSERT_TRUE(run.wait_shown([&] { return !dialog_at(run, OPTIONS_X, OPTIONS_Y); }));

    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.shoot());
    const std::vector<std::pair<int, int>> inside = {{PLAYER_X0 + 100, PLAYER_Y0 + 60},
                                                     {PLAYER_X0 + 200, PLAYER_Y0 + 120},
                                                     {PLAYER_X0 + 300, PLAYER_Y0 + 200},
                                                     {PLAYER_X0 + 50, PLAYER_Y0 + 250}};
    std::vector<Rgb> table;
    for (const auto &p : inside)
        table.push_back(run.at(p.first, p.second));
    run.key("F9");
    ASSERT_TRUE(run.wait_shown([&] {
        int changed = 0;
        for (size_t i = 0; i < inside.size(); i++)
            changed += !(run.at(inside[i].first, inside[i].second) == table[i]);
        return changed >= 3;
    })) << "SONGBAY's window";
    run.click(PLAYER_CLOSE_X, PLAYER_CLOSE_Y);
    EXPECT_TRUE(run.wait_output("playlist.als could not be written")) << run.output();
    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);

    const std::string out = run.output();
    for (const char *said :
         {"statistics.fyl could not be written", "config.txt could not be written",
          "playlist.als could not be written"}) {
        const size_t first = out.find(said);
        EXPECT_EQ(out.find(said, first + 1), std::string::npos) << "said once: " << out;
    }
    EXPECT_TRUE(snapshot(dir) == before) << "every file as it was";
    EXPECT_EQ(stats_on_disk(dir), FRESH_PENDING);
    EXPECT_TRUE(no_work_copies(dir));

    // Room again: the record is whole, and the game left pending is counted now.
    disk.make_room();
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_TRUE(wait_until([&] { return stats_on_disk(dir) == ONE_LOSS; })) << run.output();
    EXPECT_EQ(run.output().find("could not be"), std::string::npos) << run.output();
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
    EXPECT_EQ(access((dir + "/statistics.fyl.bad").c_str(), F_OK), -1);
}

// A signal from outside ends the run as Alt+X does: the process ends with status 0, the files
// are whole, and the game on the table is counted as lost at the next start. Also with SIGINT
// ignored from the start, as a game started with '&' from a script has it; and SIGQUIT, which
// the library would also take over and leave the process running after.
TEST_F(NothingLostE2E, SignalsEndTheRunAsAltXDoes)
{
    struct Case {
        int sig;
        bool int_ignored;
        const char *why;
    };
    const Case cases[] = {
        {SIGTERM, false, "SIGTERM, as at a logout"},
        {SIGHUP, false, "SIGHUP, as a closed terminal sends"},
        {SIGINT, false, "SIGINT, as Ctrl+C sends"},
        {SIGINT, true, "SIGINT with SIGINT ignored from the start"},
        {SIGQUIT, true, "SIGQUIT, with SIGINT ignored as well"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        GameRun run(titled_config());
        if (c.int_ignored) {
            const std::string wrapper = run.folder() + "/ignoring.sh";
            std::ofstream(wrapper) << "#!/bin/sh\ntrap '' INT\nexec '" GAME_DIR "/tresselin'\n";
            ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);
            run.use_executable(wrapper);
        }
        ASSERT_TRUE(run.start()) << run.output();
        ASSERT_TRUE(deal(run, run.folder())) << run.output();
        const std::string config = read_text(run.folder() + "/config.txt");
        run.send_signal(c.sig);
        EXPECT_EQ(run.wait_exit(20), 0) << run.output();
        EXPECT_EQ(run.output().find("Shutting down Allegro"), std::string::npos) << run.output();
        EXPECT_EQ(stats_on_disk(run.folder()), FRESH_PENDING) << "whole, the game pending";
        EXPECT_EQ(read_text(run.folder() + "/config.txt"), config);
        EXPECT_TRUE(no_work_copies(run.folder()));

        ASSERT_TRUE(run.start()) << run.output();
        EXPECT_TRUE(wait_until([&] { return stats_on_disk(run.folder()) == ONE_LOSS; }))
            << "the game on the table counted at the next start";
        run.alt_x();
        EXPECT_EQ(run.wait_exit(20), 0);
    }
}

// A second game in the same folder says so on the console and in a message window, ends with
// status 0 and writes nothing; the first plays on and is the one that saves.
TEST_F(NothingLostE2E, ASecondStartInTheSameFolderWritesNothing)
{
    GameRun first(titled_config());
    ASSERT_TRUE(first.start()) << first.output();
    ASSERT_TRUE(deal(first, first.folder())) << first.output();
    const Snapshot before = snapshot(first.folder());
    struct stat config_before, stats_before;
    ASSERT_EQ(stat((first.folder() + "/config.txt").c_str(), &config_before), 0);
    ASSERT_EQ(stat((first.folder() + "/statistics.fyl").c_str(), &stats_before), 0);

    GameRun second(nullptr);
    second.use_start_folder(first.folder());
    second.launch();
    EXPECT_TRUE(second.dismiss_message()) << "the message window";
    EXPECT_EQ(second.wait_exit(20), 0);
    EXPECT_NE(second.output().find("Tresselin is already running in this folder"),
              std::string::npos)
        << second.output();

    EXPECT_TRUE(snapshot(first.folder()) == before) << "the second start wrote nothing";
    struct stat config_after, stats_after;
    ASSERT_EQ(stat((first.folder() + "/config.txt").c_str(), &config_after), 0);
    ASSERT_EQ(stat((first.folder() + "/statistics.fyl").c_str(), &stats_after), 0);
    EXPECT_EQ(config_after.st_ino, config_before.st_ino);
    EXPECT_EQ(stats_after.st_ino, stats_before.st_ino);

    ASSERT_TRUE(first.running()) << "the first game plays on";
    first.move(ASIDE_X, ASIDE_Y + 10);
    EXPECT_TRUE(first.point(ASIDE_X, ASIDE_Y + 10)) << "and still answers";
    first.alt_x();
    EXPECT_EQ(first.wait_exit(20), 0);
}

namespace {

std::string build_stall_shim()
{
    const std::string so = std::string(BUILD_DIR) + "/stall_open_shim.so";
    const std::string src = std::string(TEST_DATA_DIR) + "/../e2e/stall_open_shim.c";
    if (run_cmd("cc -shared -fPIC -O1 -o '" + so + "' '" + src + "' -ldl") != 0)
        return "";
    return so;
}

bool message_window_shown(const GameRun &run)
{
    return !run.x11_capture("xdotool search --name xmessage 2>/dev/null").empty();
}

}   // namespace

// A quit signal ends the run within a second whatever the run is doing: before its window
// exists, with the window up during start-up (each held there by a disk that stalls on one
// file), and with the "already running" message window up, which goes with it. The folder
// is left whole and free: the next start plays.
TEST_F(NothingLostE2E, AQuitSignalEndsTheRunInEveryPhase)
{
    const std::string shim = build_stall_shim();
    ASSERT_FALSE(shim.empty()) << "cannot build the stall shim";
    struct Phase {
        const char *why;
        const char *stall_at;   // the file whose open stalls; none: the message window
    };
    const Phase phases[] = {
        {"before the window exists: reading the statistics", "/statistics.fyl"},
        {"during start-up, the window up: reading data.dat", "/data.dat"},
        {"the already-running message window up", nullptr},
    };
    for (const Phase &p : phases)
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            SCOPED_TRACE(std::string(p.why) + ", signal " + std::to_string(sig));
            GameRun run(titled_config());
            const std::string config = read_text(run.folder() + "/config.txt");
            const std::string mark = run.folder() + "/stalled";
            GameRun first(nullptr);   // holds the folder while the message is up
            if (p.stall_at) {
                run.launch({"LD_PRELOAD=" + shim,
                            "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
                            std::string("STALL_AT_OPEN=") + p.stall_at, "STALL_MARK=" + mark});
                ASSERT_TRUE(wait_until([&] { return access(mark.c_str(), F_OK) == 0; }))
                    << run.output();
            } else {
                first.use_start_folder(run.folder());
                ASSERT_TRUE(first.start()) << first.output();
                run.launch();
                ASSERT_TRUE(wait_until([&] { return message_window_shown(run); }))
                    << run.output();
            }
            run.send_signal(sig);
            EXPECT_EQ(run.wait_exit(1.0), 0) << "ended within a second\n" << run.output();
            if (!p.stall_at) {
                EXPECT_TRUE(wait_until([&] { return !message_window_shown(run); }, 1000))
                    << "the message window went with it";
                // The keys go where the pointer is, now that the message window is gone.
                first.move(ASIDE_X, ASIDE_Y + 10);
                EXPECT_TRUE(first.point(ASIDE_X, ASIDE_Y + 10));
                first.alt_x();
                EXPECT_EQ(first.wait_exit(20), 0);
            }
            EXPECT_EQ(read_text(run.folder() + "/config.txt"), config);
            EXPECT_TRUE(no_work_copies(run.folder()));
            ASSERT_TRUE(run.start()) << "the folder is free again\n" << run.output();
            run.alt_x();
            EXPECT_EQ(run.wait_exit(20), 0);
        }
}

// An ordinary player (nobody) plays in a game folder that anyone may write in, where another
// user has put links at every fixed name a writer or a lock ever used, each pointing at the
// player's own private file or at a name in the player's private folder. The game plays, saves
// and refuses a second start as always; nothing is written or made through a link.
TEST_F(NothingLostE2E, AnOrdinaryPlayerInAFolderOthersCanWrite)
{
    if (geteuid() != 0 || run_cmd("command -v runuser >/dev/null && id nobody >/dev/null") != 0)
        GTEST_SKIP() << "playing as another user needs root and runuser";
    GameRun run(titled_config());
    const std::string dir = run.folder();
    // The player's private folder, and a private file in it the links aim at.
    const std::string own = dir + "-own", secret = own + "/private";
    ASSERT_EQ(run_cmd("mkdir -p '" + own + "' && printf 'mine alone\\n' >'" + secret +
                      "' && chown -R nobody '" + own + "' && chmod 700 '" + own +
                      "' && chmod 600 '" + secret + "'"),
              0);
    ASSERT_EQ(run_cmd("chmod -R a+rwX '" + dir + "'"), 0);
    for (const char *name : {"statistics.fyl.tmp", "config.txt.tmp", "mplayer/playlist.als.tmp"})
        ASSERT_EQ(symlink(secret.c_str(), (dir + "/" + name).c_str()), 0) << name;
    ASSERT_EQ(symlink((own + "/made-by-the-lock").c_str(), (dir + "/tresselin.lock").c_str()), 0);
    const std::string as_player = dir + "/as-player.sh";
    std::ofstream(as_player) << "#!/bin/sh\nexec runuser -u nobody -- '" GAME_DIR "/tresselin'\n";
    ASSERT_EQ(chmod(as_player.c_str(), 0755), 0);
    run.use_executable(as_player);

    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(deal(run, dir)) << run.output();
    GameRun second(nullptr);
    second.use_start_folder(dir);
    second.use_executable(as_player);
    second.launch();
    EXPECT_TRUE(second.dismiss_message()) << "the second start is refused";
    EXPECT_EQ(second.wait_exit(20), 0);
    EXPECT_NE(second.output().find("Tresselin is already running in this folder"),
              std::string::npos)
        << second.output();
    run.move(ASIDE_X, ASIDE_Y + 10);
    EXPECT_TRUE(run.point(ASIDE_X, ASIDE_Y + 10));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();

    EXPECT_EQ(read_text(secret), "mine alone\n") << "written through a link";
    EXPECT_NE(access((own + "/made-by-the-lock").c_str(), F_OK), 0) << "made through a link";
    struct stat st;
    ASSERT_EQ(lstat((dir + "/statistics.fyl").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, 65534u) << "the player's own record";
    EXPECT_EQ(stats_on_disk(dir), FRESH_PENDING);
    EXPECT_EQ(run_cmd("rm -rf '" + own + "'"), 0);
}
