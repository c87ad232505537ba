// A replay's save folder goes when its run ends, and one left by a run that
// died is cleared by the next, while a live run's folder is kept.
#include "desktop/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>

using desktop::ScratchFolder;
namespace fs = std::filesystem;

namespace {

// Gives each test its own parent folder, named after the test, so the folders counted by
// clearStale are just those the test made. It is emptied before a test, not after.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        parent = fs::path(QB_TEST_OUTPUT) / "scratch" / test->name();
        fs::remove_all(parent);
        fs::create_directories(parent);
    }
    // Builds a folder as a dead run would leave it, with a saved file inside. The lock file is
    // closed as soon as it is created, so it exists but nobody holds a lock on it.
    fs::path leftBehind(const std::string& name, bool withLockFile) {
        fs::path folder = parent / (std::string(ScratchFolder::kPrefix) + name);
        fs::create_directories(folder);
        std::ofstream(folder / "quimbarra_usrdata.dat") << "saved";
        if (withLockFile) std::ofstream(folder / ScratchFolder::kLockFile) << "";
        return folder;
    }
    // Sets the folder's times far into the past. Call it after the folder is filled, since adding
    // a file would make its modification time new again.
    static void makeOld(const fs::path& folder) {
        struct utimbuf times = {1000000000, 1000000000};
        utime(folder.c_str(), &times);
    }
    fs::path parent;
};

} // namespace

TEST_F(ScratchFolderTest, IsPrivateAndGoesWhenTheRunEnds) {
    // Declared outside the block so the path can still be checked after scratch is destroyed at
    // the closing brace.
    std::string path;
    {
        ScratchFolder scratch;
        std::string error;
        ASSERT_TRUE(scratch.make(error, parent.string())) << error;
        path = scratch.path();
        struct stat info = {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits from st_mode; 0700 leaves access to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        std::ofstream(fs::path(path) / "quimbarra_usrdata.dat") << "saved";
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ScratchFolderTest, TheNextRunClearsWhatDeadRunsLeftAndKeepsTheLiveOnes) {
    ScratchFolder live;
    std::string error;
    ASSERT_TRUE(live.make(error, parent.string())) << error;
    const fs::path unlocked = leftBehind("dead1", true);
    const fs::path oldWithoutLock = leftBehind("dead2", false);
    makeOld(oldWithoutLock);
    const fs::path newWithoutLock = leftBehind("starting", false);
    const fs::path elsewhere = parent / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "keep") << "not ours";
    // The link carries the prefix, so its name alone does not spare it or its target.
    fs::create_directory_symlink(elsewhere, parent / (std::string(ScratchFolder::kPrefix) + "link"));
    const fs::path unrelated = parent / "other-program";
    fs::create_directories(unrelated);
    // As old as dead2, so only its name without the prefix sets it apart.
    makeOld(unrelated);

    // The two are dead1, which is new but has an unheld lock file, and dead2, which has no lock
    // file but is old.
    EXPECT_EQ(ScratchFolder::clearStale(parent.string()), 2);
    EXPECT_FALSE(fs::exists(unlocked));
    EXPECT_FALSE(fs::exists(oldWithoutLock));
    EXPECT_TRUE(fs::exists(live.path())) << "its run still holds the lock";
    EXPECT_TRUE(fs::exists(newWithoutLock)) << "a run may be just making it";
    EXPECT_TRUE(fs::exists(elsewhere / "keep")) << "links are not followed";
    EXPECT_TRUE(fs::exists(unrelated));
}
