// SPDX-License-Identifier: MIT
// The game's datafile as start-up loads it: data.dat beside the executable, whole and with
// every object the game indexes, or not at all.
#include "support/headless.h"

#include "platform/dos_fs.h"
#include "video/system.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file put where load_resources looks for data.dat, taken away again whatever happens.
class FileBesideExecutable {
public:
    explicit FileBesideExecutable(const char *name)
    {
        char buf[PATH_SIZE];
        if (path_beside_executable(buf, sizeof buf, name))
            path_ = buf;
    }
    ~FileBesideExecutable() { take_away(); }
    FileBesideExecutable(const FileBesideExecutable &) = delete;
    FileBesideExecutable &operator=(const FileBesideExecutable &) = delete;
    const std::string &path() const { return path_; }
    bool put(const char *from)
    {
        std::error_code ec;
        fs::copy_file(from, path_, fs::copy_options::overwrite_existing, ec);
        placed_ = !ec;
        return placed_;
    }
    void take_away()
    {
        std::error_code ec;
        if (placed_)
            fs::remove(path_, ec);
        placed_ = false;
    }

private:
    std::string path_;
    bool placed_ = false;
};

// The player's skin file is a datafile too, of two objects. Named data.dat it must be refused
// exactly as a missing file is (start-up then says "COULD NOT LOAD DATA FILE" and ends with
// status 0): reading the game's objects from it would read past its end.
TEST(Resources, ADatafileWithTooFewObjectsIsRefusedLikeAMissingOne)
{
    headless_setup(32);
    const std::string work = make_temp_dir("resources");
    ASSERT_FALSE(work.empty());
    enter_dir(work);   // a path beside the executable may be relative to the current folder
    FileBesideExecutable data("data.dat");
    ASSERT_FALSE(data.path().empty());
    ASSERT_FALSE(fs::exists(data.path())) << data.path() << ": would be overwritten";

    DATAFILE *kept = datafile;   // the one the headless set-up loaded, put back afterwards
    datafile = nullptr;
    struct Case {
        const char *from;   // what is put there, none for nothing
        bool loads;
        const char *why;
    };
    const Case cases[] = {
        {nullptr, false, "no data.dat"},
        {GAME_DIR "/mplayer/mpdata.dat", false, "the player's two-object skin file"},
        {GAME_DIR "/data.dat", true, "the game's own file"},
    };
    for (const Case &c : cases) {
        if (c.from) {
            ASSERT_TRUE(data.put(c.from)) << c.why;
        }
        EXPECT_EQ(load_resources(), c.loads) << c.why;
        EXPECT_EQ(datafile != nullptr, c.loads) << c.why << ": a refused file is not kept";
        if (datafile) {
            int objects = 0;
            while (datafile[objects].type != DAT_END)
                objects++;
            EXPECT_GE(objects, DATAFILE_OBJECTS) << c.why;
        }
        unload_resources();
        data.take_away();
    }
    datafile = kept;
    restore_cwd();
    std::error_code ec;
    fs::remove_all(work, ec);
}

}   // namespace
