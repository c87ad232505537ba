/*
 * Checks the player's save data through the UserData singleton: what it holds, how it reaches the
 * disk and what is recovered after damage. A setter changes the tree in memory and hands a save to
 * a writer thread, which writes a legacy encrypted file and then a second masked one, with backups
 * of both. Tests therefore flush before they touch the files, and call reloadForTesting to make
 * the singleton read them again. Many tests edit a tree by hand, write it with the fixture's
 * helpers and compare what the getters answer after a reload.
 */
#include "tests/data/SaveFixture.h"

#include "app/GameConstants.h"
#include "data/ControlButtonLayout.h"
#include "engine/2d/Node.h"
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventPayload.h"
#include "toolkit/TimerHelper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using qe::Value;
using qe::ValueMap;
using Type = qe::Value::Type;
using namespace qbtest;

namespace {

UserData* user() { return UserData::getInstance(); }

// Returns a reference into the tree, so assigning through it edits the tree in place. Nested calls
// go down one level each, as entry(entry(tree, "a7"), "2") does for the record of stage 2.
ValueMap& entry(ValueMap& tree, const char* key) { return tree[key].asValueMap(); }

// The tree as a reload sees it (unsigned entries come back as integers).
Value asReadBack(const ValueMap& tree) {
    return JsonValueCodec::getValueMapFromString(JsonValueCodec::getStringFromValueMap(tree));
}

class UserDataTest : public SaveTest {};

TEST_F(UserDataTest, FreshInstallHoldsTheStartingTreeAndWritesBothFiles) {
    UserData::reloadForTesting();
    UserData::flushSaves();
    std::set<std::string> keys;
    for (const auto& e : user()->getData()) keys.insert(e.first);
    // The whole key set is compared, so an entry added to or dropped from the starting tree fails
    // here and not only in some later reader.
    EXPECT_EQ(keys, (std::set<std::string>{"a6", "a7", "b7", "b8", "b9", "b10", "c1", "c5", "d9", "d10", "e1", "e2"}));
    EXPECT_TRUE(fs::exists(legacyPath()));
    EXPECT_TRUE(fs::exists(secondPath()));

    EXPECT_EQ(user()->getPlayerDiamonds(), 100u);
    EXPECT_TRUE(user()->isStageUnlocked(1));
    EXPECT_EQ(user()->getStageStar(1), 0);
    EXPECT_FALSE(user()->isStageUnlocked(2));
    EXPECT_EQ(user()->getStageStar(2), -1);
    // A star count of -1 marks a locked stage, while 0 means unlocked but without stars.
    EXPECT_EQ(user()->getStageStar(100), -1);
    EXPECT_EQ(user()->getLastStageUnlocked(), 1u);
    EXPECT_FLOAT_EQ(user()->getMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(user()->getSoundVolume(), 1.f);
    EXPECT_TRUE(user()->isFirstTimeOpenApp());
    EXPECT_FALSE(user()->isSendFirstTimeOpenAppToServer());
    EXPECT_FALSE(user()->isUserAlreadyRateAndReviewApp());
    EXPECT_EQ(user()->getData().at("b10").asString(), "1.3.8");
    // Times are compared with a margin because the clock moves on between building the tree and
    // this line. 43200 seconds are the 12 hours of one gift period.
    EXPECT_NEAR(user()->getGiftDuration(), TimerHelper::getTimeInSecond() + 43200.0, 5.0);
    EXPECT_NEAR(std::stod(user()->getFirstTimeInstallApp()), TimerHelper::getTimeMilliSeconds(), 5000.0);
    EXPECT_EQ(user()->playerBulletForCurrentLevel(), 3u);
    EXPECT_EQ(user()->playerLifeForCurrentLevel(), 3u);
    EXPECT_EQ(user()->playerShieldForCurrentLevel(), 5000u);
    // The count is unsigned only while the tree has not been through a file. The comparison with
    // the files below therefore uses asReadBack instead of the tree itself.
    EXPECT_EQ(user()->getData().at("a6").getType(), Type::UNSIGNED);

    // Both files hold the tree, each in its own format.
    EXPECT_EQ(legacyTree(), asReadBack(user()->getData()));
    EXPECT_EQ(secondTree(secondPath()), legacyTree());
    EXPECT_NE(readFile(secondPath()).front(), '{') << "the second file is masked";
}

TEST_F(UserDataTest, ReloadReadsUnsignedBackAsIntegerAndFloatsAsFloats) {
    UserData::reloadForTesting();
    user()->setPlayerDiamond(250);
    user()->setMusicVolume(0.25f);
    user()->setSoundVolume(0.7f);
    user()->setStageStar(1, 3);
    user()->unlockedStage(2);
    user()->upgradeShieldLevel();
    user()->setGiftDuration(1234.5);
    user()->setIsSendFirstTimeOpenAppToServer(true);

    // No flush stands between the setters and this reload, so the expectations below also need the
    // reload to see saves that were still queued.
    UserData::reloadForTesting();
    const ValueMap& tree = user()->getData();
    EXPECT_EQ(tree.at("a6").getType(), Type::INTEGER);
    EXPECT_EQ(user()->getPlayerDiamonds(), 250u);
    EXPECT_EQ(tree.at("b7").getType(), Type::FLOAT);
    EXPECT_FLOAT_EQ(user()->getMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(user()->getSoundVolume(), 0.7f);
    EXPECT_EQ(user()->getStageStar(1), 3);
    EXPECT_TRUE(user()->isStagePassed(1));
    EXPECT_TRUE(user()->isStageUnlocked(2));
    // Unlocking a stage gives it no stars, and a stage counts as passed only with stars, as stage
    // 1 with 3 does.
    EXPECT_FALSE(user()->isStagePassed(2));
    EXPECT_EQ(user()->getLastStageUnlocked(), 2u);
    EXPECT_EQ(user()->shieldUpgradedLevel(), 1u);
    EXPECT_EQ(user()->playerShieldForCurrentLevel(), 7000u);
    EXPECT_DOUBLE_EQ(user()->getGiftDuration(), 1234.5);
    EXPECT_TRUE(user()->isSendFirstTimeOpenAppToServer());
}

// --- Loading fallbacks -------------------------------------------------------------------

struct SecondFileCase {
    const char* name;
    // Run on the second file after both files were written intact, so the legacy file is still
    // good when the reload comes.
    std::function<void(const fs::path& second)> damage;
};
void PrintTo(const SecondFileCase& c, std::ostream* os) { *os << c.name; }


// SaveTest is already a test fixture, so the parameter is added through WithParamInterface and not
// through TestWithParam, which would bring in a second Test base.
class SecondFileFallback : public SaveTest, public ::testing::WithParamInterface<SecondFileCase> {};

TEST_P(SecondFileFallback, LoadsTheLegacyFile) {
    ValueMap tree = freshTree();
    // 321 differs from the 100 gems of a fresh start, so the test can tell a recovered save from a
    // new one.
    tree["a6"] = Value(321u);
    clearDirectory();
    writeSaveFiles(tree);
    GetParam().damage(secondPath());

    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), 321u);
}

// NotJson and ArrayNotObject are masked correctly and fail only as content. Unmasked holds
// readable JSON with 5 gems, but unmasking turns it into noise, so the answer must be 321 and
// never 5.
INSTANTIATE_TEST_SUITE_P(
    UserData, SecondFileFallback,
    ::testing::Values(SecondFileCase{"Missing", [](const fs::path& second) { fs::remove(second); }},
                      SecondFileCase{"Empty", [](const fs::path& second) { writeFile(second, ""); }},
                      SecondFileCase{"NotJson", [](const fs::path& second) { writeFile(second, masked("{\"a6\":")); }},
                      SecondFileCase{"ArrayNotObject", [](const fs::path& second) { writeFile(second, masked("[1,2]")); }},
                      SecondFileCase{"Unmasked", [](const fs::path& second) { writeFile(second, "{\"a6\":5}"); }}),
    caseName<SecondFileCase>);

// The second file is intact here, yet without a legacy file or its backup the game starts anew
// with 100 gems. The unused file is moved aside byte for byte instead of being overwritten.
TEST_F(UserDataTest, MissingLegacyFileStartsAnewAndKeepsTheSecondFileAside) {
    ValueMap tree = freshTree();
    tree["a6"] = Value(321u);
    clearDirectory();
    writeSecond(tree);
    const std::string before = readFile(secondPath());

    UserData::reloadForTesting();
    UserData::flushSaves();
    EXPECT_EQ(user()->getPlayerDiamonds(), 100u);
    EXPECT_EQ(readFile(corrupt(secondPath(), 1)), before);
}

TEST_F(UserDataTest, NothingReadableStartsAnewAndKeepsEveryFileAside) {
    freshTree();
    clearDirectory();
    // The length is two whole 16-byte AES blocks, so no partial block gives the damage away.
    writeFile(legacyPath(), std::string(32, 'x'));
    writeFile(secondPath(), "garbage");
    // Number 1 is already taken, so the new copy must go to number 2 and leave the earlier one as
    // it was.
    writeFile(corrupt(secondPath(), 1), "an earlier victim");
    std::vector<std::string> logged;
    // The sink writes to a local vector, so it is removed before the test ends, and only after the
    // flush, so that lines from the writer thread are caught too.
    qe::setLogSink([&](const std::string& line) { logged.push_back(line); });

    UserData::reloadForTesting();
    UserData::flushSaves();
    qe::setLogSink(nullptr);
    EXPECT_EQ(user()->getPlayerDiamonds(), 100u);
    EXPECT_EQ(readFile(corrupt(legacyPath(), 1)), std::string(32, 'x'));
    EXPECT_EQ(readFile(corrupt(secondPath(), 1)), "an earlier victim");
    EXPECT_EQ(readFile(corrupt(secondPath(), 2)), "garbage");
    EXPECT_EQ(legacyTree(), asReadBack(user()->getData()));

    // The log names files and reasons, never a password.
    ASSERT_FALSE(logged.empty());
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find(userPassword()), std::string::npos) << line;
        EXPECT_EQ(line.find(maskPassword()), std::string::npos) << line;
    }
}

TEST_F(UserDataTest, BackupsHoldThePreviousSaveAndAreReadWhenBothFilesAreDamaged) {
    UserData::reloadForTesting();
    user()->setPlayerDiamond(500);
    UserData::flushSaves();  // or the two saves may collapse into one
    user()->setPlayerDiamond(600);
    // The save of 600 moved the file with 500 to the backup, so the backup is one save behind.
    // secondTree flushes before it reads, which is why no flush is needed above.
    EXPECT_EQ(secondTree(backup(secondPath())).asValueMap().at("a6").asInt(), 500);

    // With both current files unreadable only the backups are left, and the reload falls back one
    // save, from 600 to 500.
    writeFile(legacyPath(), std::string(48, 'x'));
    writeFile(secondPath(), "garbage");
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), 500u);

    // The damaged files are kept aside at the next save, and the good backups stay.
    user()->setPlayerDiamond(700);
    UserData::flushSaves();
    EXPECT_EQ(readFile(corrupt(secondPath(), 1)), "garbage");
    EXPECT_EQ(readFile(corrupt(legacyPath(), 1)), std::string(48, 'x'));
    // Had the damaged file been moved to the backup as an ordinary previous save is, the last good
    // copy would be lost. It goes to a numbered copy and the backup keeps its 500.
    EXPECT_EQ(secondTree(backup(secondPath())).asValueMap().at("a6").asInt(), 500);
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), 700u);
}

TEST_F(UserDataTest, RegressionSaveStoppedAfterTheLegacyFileBecameItsBackupIsNotAFreshInstall) {
    UserData::reloadForTesting();
    user()->setPlayerDiamond(444);
    // The rename below must not race with the writer thread, so the queue is emptied first.
    UserData::flushSaves();
    // The process died between moving the old legacy file aside and putting the new one in place.
    fs::rename(legacyPath(), backup(legacyPath()));

    UserData::reloadForTesting();
    // The backup proves there was a save, so a missing legacy file alone must not lead to the
    // starting tree with its 100 gems.
    EXPECT_EQ(user()->getPlayerDiamonds(), 444u);
}

// --- Oversized files and kept-aside copies -----------------------------------------------------

// The tree's JSON text followed by spaces, `bytes` long (as it is when shorter).
std::string paddedText(const ValueMap& tree, size_t bytes) {
    std::string text = JsonValueCodec::getStringFromValueMap(tree);
    // JSON allows white space after the value, so the padding changes the file's size and not the
    // tree it decodes to.
    if (text.size() < bytes) text.append(bytes - text.size(), ' ');
    return text;
}

constexpr size_t kLimit = UserData::kMaxSaveFileBytes;

// Sizes for the two files and what must follow from them. The files hold different gem counts, 777
// and 321, so the number loaded tells which one was used, and 100 tells that neither was.
struct SizeCase {
    const char* name;
    size_t secondBytes;  // the second file's text (gems 777); 0: as the game writes it
    size_t legacyBytes;  // the legacy file's plain text (gems 321)
    unsigned gems;
    bool secondRead;  // through the hooked read
    bool secondKeptAside;
    bool legacyKeptAside;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class OversizedSave : public SaveTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OversizedSave, IsRefusedWithoutReadingAndKeptAsideAtTheNextSave) {
    const SizeCase& c = GetParam();
    ValueMap tree = freshTree();
    clearDirectory();
    tree["a6"] = Value(321u);
    ASSERT_TRUE(Cryptor::encryptAES128ToFile(userPassword().c_str(), paddedText(tree, c.legacyBytes).c_str(),
                                             legacyPath().c_str()));
    tree["a6"] = Value(777u);
    writeFile(secondPath(), masked(paddedText(tree, c.secondBytes)));
    bool secondRead = false;
    // Replaces the fixture's hook with one that notes whether the second file is ever read and
    // then unmasks as usual. An oversized file must be refused by its size, before any read brings
    // it into memory.
    qe::FileUtils::getInstance()->setDataReadHook([&](const std::string& name, qe::Data& data) {
        secondRead = secondRead || name == secondPath().string();
        FilePasswordManager::getInstance()->handleDecryptData(name.c_str(), &data);
    });

    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), c.gems);
    EXPECT_EQ(secondRead, c.secondRead);
    // Loading alone is not what moves a refused file aside for certain, so a save is made and
    // waited for before the copies are looked for.
    user()->save();
    ASSERT_TRUE(UserData::flushSaves());
    EXPECT_EQ(fs::exists(corrupt(secondPath(), 1)), c.secondKeptAside);
    EXPECT_EQ(fs::exists(corrupt(legacyPath(), 1)), c.legacyKeptAside);
    for (const fs::path& kept : {backup(legacyPath()), backup(secondPath())})
        if (fs::exists(kept)) {
            // A backup over the limit would itself be refused at the next load, so a refused file
            // must never be turned into one.
            EXPECT_LE(fs::file_size(kept), kLimit) << kept;
        }
    // The second reload shows that the save made after the refusal wrote files that can be read
    // again, with the same count.
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), c.gems);
}

// The limit itself is still allowed and one byte more is not. A refused second file leads to the
// legacy one with 321, a refused legacy file beside a good second one still gives 777, and with
// both refused the game starts at 100.
INSTANTIATE_TEST_SUITE_P(UserData, OversizedSave,
                         ::testing::Values(SizeCase{"SecondAtTheLimit", kLimit, 0, 777, true, false, false},
                                           SizeCase{"SecondOverTheLimit", kLimit + 1, 0, 321, false, true, false},
                                           SizeCase{"LegacyOverTheLimitBesideAGoodSecond", 0, kLimit + 1, 777, true,
                                                    false, true},
                                           SizeCase{"BothOverTheLimit", kLimit + 1, kLimit + 1, 100, false, true,
                                                    true}),
                         caseName<SizeCase>);

// The N of the second file's "<name>.corrupt-N" entries (any text after the suffix).
std::set<std::string> corruptSuffixes(const fs::path& dir) {
    const std::string prefix = std::string(UserData::kSecondFileName) + UserData::kCorruptSuffix;
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A name shorter than the prefix compares unequal, so substr is reached only when the
        // prefix is really there.
        if (name.compare(0, prefix.size(), prefix) == 0) found.insert(name.substr(prefix.size()));
    }
    return found;
}

TEST_F(UserDataTest, OnlyTheThreeNewestKeptAsideCopiesOfAFileStay) {
    freshTree();
    clearDirectory();
    // "2" and "9" are numbered copies, while "x" and "1.txt" are not plain numbers and must be
    // neither counted nor removed.
    for (const char* n : {"2", "9", "x", "1.txt"}) writeFile(secondPath().string() + UserData::kCorruptSuffix + n, n);
    std::vector<std::set<std::string>> after;
    for (int round = 0; round < 3; ++round) {
        // Each round ends with a fresh save on disk, so the legacy file and both backups are
        // removed again. Otherwise the next reload would recover from them instead of starting
        // anew.
        for (const fs::path& p : {legacyPath(), backup(legacyPath()), backup(secondPath())}) fs::remove(p);
        writeFile(secondPath(), "garbage");
        UserData::reloadForTesting();  // no save to read: the second file is kept aside
        UserData::flushSaves();
        after.push_back(corruptSuffixes(dir));
    }
    // Numbered on from the newest; names that are not ours stay.
    EXPECT_EQ(after, (std::vector<std::set<std::string>>{{"9", "10", "x", "1.txt"},
                                                          {"9", "10", "11", "x", "1.txt"},
                                                          {"10", "11", "12", "x", "1.txt"}}));
    EXPECT_EQ(readFile(corrupt(secondPath(), 12)), "garbage");
}

// --- Interrupted saves -----------------------------------------------------------------------

enum class Step { Open, Write, Flush, Close, Rename, SyncDirectory };

// Fails one step of the n-th file write (1: legacy file, 2: second file).
class FailingWriter : public qe::FileWriter {
public:
    // Writes are counted by open, so every later call belongs to the file opened last. The count
    // starts when the writer is made, and a new one is needed for each save under test.
    FailingWriter(Step step, int write) : _step(step), _failingWrite(write) {}
    int open(const std::string& path) override {
        // Counted before the check, so the first file is number 1 and an open can fail for the
        // very write it starts.
        ++_writes;
        if (failing(Step::Open)) return -1;
        return FileWriter::open(path);
    }
    bool write(int fd, const void* bytes, size_t size) override {
        if (failing(Step::Write)) {
            (void)FileWriter::write(fd, bytes, size / 2);  // a torn write: half lands, then it fails
            return false;
        }
        return FileWriter::write(fd, bytes, size);
    }
    bool flush(int fd) override { return !failing(Step::Flush) && FileWriter::flush(fd); }
    bool close(int fd) override {
        // The descriptor is closed even when failure is reported, so the test leaks none.
        bool ok = FileWriter::close(fd);
        return !failing(Step::Close) && ok;
    }
    bool rename(const std::string& from, const std::string& to) override {
        // On failure the real rename is skipped, and this holds for every rename within the chosen
        // write, not just the first.
        return !failing(Step::Rename) && FileWriter::rename(from, to);
    }
    bool syncDirectory(const std::string& directory) override {
        return !failing(Step::SyncDirectory) && FileWriter::syncDirectory(directory);
    }

private:
    // Matches both the step and the file, so the other file of the same save is written normally.
    bool failing(Step step) const { return step == _step && _writes == _failingWrite; }
    Step _step;
    int _failingWrite;
    int _writes = 0;
};

struct InterruptCase {
    const char* name;
    Step step;
    int write;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }


class InterruptedSave : public SaveTest, public ::testing::WithParamInterface<InterruptCase> {};

// The state with 500 is flushed to disk before the failing writer is installed. The save of 999 is
// thus the first that it counts, with the legacy file as write 1 and the second file as write 2.
TEST_P(InterruptedSave, LeavesTheOldOrTheNewStateReadable) {
    UserData::reloadForTesting();
    user()->setPlayerDiamond(500);
    UserData::flushSaves();
    qe::FileUtils::getInstance()->setFileWriter(std::make_shared<FailingWriter>(GetParam().step, GetParam().write));
    user()->setPlayerDiamond(999);
    UserData::flushSaves();
    qe::FileUtils::getInstance()->setFileWriter(nullptr);

    // Each file on its own holds the old or the new state.
    for (const Value& tree : {legacyTree(), secondTree(secondPath())}) {
        ASSERT_EQ(tree.getType(), Type::MAP);
        int gems = tree.asValueMap().at("a6").asInt();
        EXPECT_TRUE(gems == 500 || gems == 999) << gems;
    }
    // A failed write has to clean up its temporary file too.
    EXPECT_FALSE(fs::exists(legacyPath().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(secondPath().string() + ".tmp"));
    UserData::reloadForTesting();
    unsigned gems = user()->getPlayerDiamonds();
    EXPECT_TRUE(gems == 500u || gems == 999u) << gems;
}

// Each of the six steps fails once for each of the two files, which gives twelve cases.
INSTANTIATE_TEST_SUITE_P(UserData, InterruptedSave,
                         ::testing::Values(InterruptCase{"LegacyOpen", Step::Open, 1},
                                           InterruptCase{"LegacyWrite", Step::Write, 1},
                                           InterruptCase{"LegacyFlush", Step::Flush, 1},
                                           InterruptCase{"LegacyClose", Step::Close, 1},
                                           InterruptCase{"LegacyRename", Step::Rename, 1},
                                           InterruptCase{"LegacySyncDirectory", Step::SyncDirectory, 1},
                                           InterruptCase{"SecondOpen", Step::Open, 2},
                                           InterruptCase{"SecondWrite", Step::Write, 2},
                                           InterruptCase{"SecondFlush", Step::Flush, 2},
                                           InterruptCase{"SecondClose", Step::Close, 2},
                                           InterruptCase{"SecondRename", Step::Rename, 2},
                                           InterruptCase{"SecondSyncDirectory", Step::SyncDirectory, 2}),
                         caseName<InterruptCase>);

// --- The writer thread ------------------------------------------------------------------------

// Holds the first file write until released, as a slow flash would.
class HeldWriter : public qe::FileWriter {
public:
    // Waiting on the condition variable gives up the mutex, so the test can call the other methods
    // while the writer thread stands here. Once _released is set it stays set, and later opens
    // pass straight through.
    int open(const std::string& path) override {
        std::unique_lock<std::mutex> lock(_mutex);
        ++_opens;
        _opened.notify_all();
        _release.wait(lock, [this] { return _released; });
        return FileWriter::open(path);
    }
    // The predicate is tested before waiting, so the call returns at once if the open came first.
    void waitForFirstOpen() {
        std::unique_lock<std::mutex> lock(_mutex);
        _opened.wait(lock, [this] { return _opens > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _release.notify_all();
    }
    int opens() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _opens;
    }

private:
    // Guards _opens and _released, which the writer thread and the test thread both use.
    std::mutex _mutex;
    std::condition_variable _opened, _release;
    int _opens = 0;
    bool _released = false;
};

TEST_F(UserDataTest, SavesWaitingForTheDiskCollapseIntoTheNewest) {
    UserData::reloadForTesting();
    UserData::flushSaves();
    auto writer = std::make_shared<HeldWriter>();
    qe::FileUtils::getInstance()->setFileWriter(writer);
    user()->setPlayerDiamond(1);
    // The writer thread must have taken the first save before the others are made. If it had not,
    // that save could collapse into the newest as well and only two files would be opened.
    writer->waitForFirstOpen();
    // The disk holds the first save back; the game goes on saving.
    for (unsigned gems = 2; gems <= 50; ++gems) user()->setPlayerDiamond(gems);
    EXPECT_EQ(user()->getPlayerDiamonds(), 50u);
    writer->release();
    EXPECT_TRUE(UserData::flushSaves());
    // The saves for 2 to 50 replace each other while they wait, so just two saves are written,
    // with two files each.
    EXPECT_EQ(writer->opens(), 4) << "the first save and the newest, two files each";
    EXPECT_EQ(legacyTree().asValueMap().at("a6").asInt(), 50);
    EXPECT_EQ(secondTree(secondPath()).asValueMap().at("a6").asInt(), 50);
}

// A process killed at any moment, the writer thread halfway through a save or
// not, leaves the state before or after some save, never a fresh start.
TEST_F(UserDataTest, AKillAtAnyMomentLeavesASavedState) {
    // The counts tell the outcomes apart: 500 is the state saved by the parent, 1000 and above
    // come from the child, and a fresh start would show 100.
    constexpr int kKills = 12;
    constexpr unsigned kSaved = 500;
    constexpr unsigned kFirstInChild = 1000;
    UserData::reloadForTesting();
    user()->setPlayerDiamond(kSaved);
    ASSERT_TRUE(UserData::flushSaves());
    for (int round = 0; round < kKills; ++round) {
        // Only the calling thread exists in the child. The flush before each fork makes sure that
        // no save is under way when the process is copied.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can, until killed (or, as a guard, for five seconds).
            const double end = TimerHelper::getTimeMilliSeconds() + 5000.0;
            for (unsigned gems = kFirstInChild; TimerHelper::getTimeMilliSeconds() < end; ++gems)
                user()->setPlayerDiamond(gems);
            // _exit ends the child without running the exit handlers and static destructors it
            // copied from the parent, and without going on with the parent's tests.
            _exit(0);
        }
        // The delay grows from 0.5 ms in round 0 to 17 ms in round 11, so the kills land at
        // different points of the child's saving.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 1500 * round));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Besides collecting the status, waiting ensures that the child is gone before the parent
        // reads and writes the same files. WIFSIGNALED is false if the child left through _exit,
        // in which case nothing was interrupted.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        UserData::reloadForTesting();
        UserData::flushSaves();
        unsigned gems = user()->getPlayerDiamonds();
        EXPECT_TRUE(gems == kSaved || gems >= kFirstInChild) << "round " << round << ": " << gems;
        // Puts the known state back, so that the next round is judged against 500 and not against
        // a count left by this child.
        user()->setPlayerDiamond(kSaved);
        ASSERT_TRUE(UserData::flushSaves());
    }
}

// --- Failed saves -------------------------------------------------------------------------------

// Takes no byte, as a full disk does.
class FullDiskWriter : public qe::FileWriter {
public:
    // Only the writing of bytes fails. The other steps keep their normal behaviour, so the file
    // can still be opened.
    bool write(int, const void*, size_t) override { return false; }
};

// Two different causes: a save folder that cannot exist because part of its path is an ordinary
// file, and a disk that accepts no data.
enum class Blocker { FolderUnderAFile, FullDisk };

struct FailedSaveCase {
    const char* name;
    Blocker blocker;
    std::string cause;  // in the message
};
void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSaves : public SaveTest, public ::testing::WithParamInterface<FailedSaveCase> {
protected:
    // The failure hook refers to locals of the test body, which has ended by now, so it is cleared
    // before the base class flushes what is still queued.
    void TearDown() override {
        UserData::setSaveFailureHook(nullptr);
        SaveTest::TearDown();
    }
    // Where the saves go while blocked.
    fs::path blockedFolder() const {
        return GetParam().blocker == Blocker::FullDisk ? dir : dir / "a file" / "saves";
    }
    void block() const {
        if (GetParam().blocker == Blocker::FullDisk) {
            qe::FileUtils::getInstance()->setFileWriter(std::make_shared<FullDiskWriter>());
        } else {
            // An ordinary file stands where the path needs a folder, so nothing can be created
            // below it. That holds for every user, unlike a folder that is merely write-protected.
            writeFile(dir / "a file", "");
            qe::FileUtils::getInstance()->setWritablePath(blockedFolder().string());
        }
    }
    // Undoes both kinds of block whichever was used, since resetting the other one changes
    // nothing.
    void unblock() const {
        qe::FileUtils::getInstance()->setFileWriter(nullptr);
        qe::FileUtils::getInstance()->setWritablePath(dir.string());
    }
};

TEST_P(FailedSaves, AreToldOncePerRunOfFailuresAndTriedAgainAtEachSave) {
    std::vector<std::string> told;
    std::vector<std::thread::id> threads;
    UserData::setSaveFailureHook([&](const std::string& message) {
        told.push_back(message);
        threads.push_back(std::this_thread::get_id());
    });
    // The starting tree is written and reported on before anything is blocked, which gives an
    // intact save to compare with and shows that success stays silent.
    UserData::reloadForTesting();
    settle();
    ASSERT_TRUE(told.empty());

    block();
    user()->save();
    EXPECT_FALSE(UserData::flushSaves());
    // The flush only waits for the writer thread. The message sits in the main thread's queue
    // until settle runs it.
    EXPECT_TRUE(told.empty()) << "told only through the main thread's queue";
    user()->setPlayerDiamond(200);
    user()->setStageStar(1, 2);
    settle();
    // By now saves have failed for save(), for the gems and for the star, yet they form one run of
    // failures and give a single message.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_NE(told[0].find((blockedFolder() / UserData::kLegacyFileName).string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find((blockedFolder() / UserData::kSecondFileName).string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(GetParam().cause), std::string::npos) << told[0];

    unblock();
    // Memory already holds 200 gems while the disk still has the 100 of the starting tree.
    EXPECT_EQ(legacyTree().asValueMap().at("a6").asInt(), 100) << "the old save is intact";
    user()->addDiamond(1);
    EXPECT_TRUE(settle());
    EXPECT_EQ(told.size(), 1u) << "a save that works says nothing";
    // 200 gems were set while blocked and 1 was added since. Each save writes the whole tree, so
    // the star set during the failures reaches the disk as well.
    EXPECT_EQ(legacyTree().asValueMap().at("a6").asInt(), 201);
    EXPECT_EQ(secondTree(secondPath()).asValueMap().at("a7").asValueMap().at("1").asValueMap().at("a9").asInt(), 2);

    block();
    user()->addDiamond(1);
    settle();
    // The successful save in between ended the first run, so the next failure counts as news.
    EXPECT_EQ(told.size(), 2u) << "a new run of failures is told again";
}

// The expected cause is taken from strerror, so it follows the wording of the platform the tests
// run on.
INSTANTIATE_TEST_SUITE_P(UserData, FailedSaves,
                         ::testing::Values(FailedSaveCase{"FolderUnderAFile", Blocker::FolderUnderAFile,
                                                          std::strerror(ENOTDIR)},
                                           FailedSaveCase{"FullDisk", Blocker::FullDisk, "did not complete"}),
                         caseName<FailedSaveCase>);

// --- Data version ------------------------------------------------------------------------------

struct VersionCase {
    const char* stored;
    const char* after;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.stored << " -> " << c.after; }


class DataVersion : public SaveTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DataVersion, MovesUpOnlyWhenOursIsGreaterInSomeComponent) {
    ValueMap tree = freshTree();
    tree["b10"] = Value(GetParam().stored);
    clearDirectory();
    writeSaveFiles(tree);
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getData().at("b10").asString(), GetParam().after);
}

// No name function is passed, so the cases are numbered. The stored versions contain dots, which
// test names may not.
INSTANTIATE_TEST_SUITE_P(UserData, DataVersion,
                         ::testing::Values(VersionCase{"1.3.9", "1.3.9"}, VersionCase{"1.2.9", "1.3.8"},
                                           VersionCase{"2.0", "1.3.8"}, VersionCase{"1.3.8", "1.3.8"},
                                           VersionCase{"1.3.8.1", "1.3.8.1"}, VersionCase{"1", "1.3.8"}));

// --- Upgrades ----------------------------------------------------------------------------------

struct UpgradeKind {
    // Describes one upgrade by the keys of its record under "c5", the UserData methods that act on
    // it and its table of values. The values vector must have one entry per level, as the test
    // indexes it by level.
    const char* name;
    const char* record;
    const char* valueKey;
    void (UserData::*upgrade)(bool);
    unsigned (UserData::*level)() const;
    unsigned (UserData::*value)() const;
    bool (UserData::*atTop)() const;
    unsigned levels;
    std::vector<unsigned> values;
};
void PrintTo(const UpgradeKind& c, std::ostream* os) { *os << c.name; }


class Upgrades : public SaveTest, public ::testing::WithParamInterface<UpgradeKind> {};

TEST_P(Upgrades, EachLevelGivesItsTableValueAndTheTopLevelStays) {
    const UpgradeKind& k = GetParam();
    UserData::reloadForTesting();
    UserData* u = user();
    // The last pass calls the upgrade while already at the top. For the boomerang that makes five
    // calls from level 0, and the check after the loop expects level 4 and not 5.
    for (unsigned level = 0; level < k.levels; ++level) {
        EXPECT_EQ((u->*k.level)(), level);
        EXPECT_EQ((u->*k.value)(), k.values[level]);
        EXPECT_EQ((u->*k.atTop)(), level == k.levels - 1);
        (u->*k.upgrade)(true);
    }
    EXPECT_EQ((u->*k.level)(), k.levels - 1);
    const ValueMap& record = u->getBoostValueMap().at(k.record).asValueMap();
    EXPECT_EQ(record.at(k.valueKey).asUnsignedInt(), k.values.back());
    EXPECT_EQ(u->getPlayerDiamonds(), 100u) << "upgrading does not touch gems";

    // A hand-edited level beyond the table reads as the level-0 value.
    ValueMap tree = u->getData();
    // Levels count from 0, so a level equal to their number is the first one outside the table. It
    // must neither be used as an index nor be taken for the top.
    entry(entry(tree, "c5"), k.record)["c7"] = Value(static_cast<int>(k.levels));
    writeSaveFiles(tree);
    UserData::reloadForTesting();
    EXPECT_EQ((user()->*k.value)(), k.values[0]);
    EXPECT_FALSE((user()->*k.atTop)());
}

INSTANTIATE_TEST_SUITE_P(
    UserData, Upgrades,
    ::testing::Values(
        UpgradeKind{"Boomerang", "d1", "c9", &UserData::upgradeBoomerangLevel, &UserData::bulletUpgradedLevel,
                    &UserData::playerBulletForCurrentLevel, &UserData::isBulletUpgradedMaxLevel, 5, {3, 5, 7, 9, 11}},
        UpgradeKind{"Life", "c10", "c9", &UserData::upgradeLifeLevel, &UserData::lifeUpgradedLevel,
                    &UserData::playerLifeForCurrentLevel, &UserData::isLifeUpgradedMaxLevel, 6, {3, 4, 5, 6, 7, 8}},
        UpgradeKind{"Shield", "c6", "c8", &UserData::upgradeShieldLevel, &UserData::shieldUpgradedLevel,
                    &UserData::playerShieldForCurrentLevel, &UserData::isShieldUpgradedMaxLevel, 6,
                    {5000, 7000, 9000, 11000, 13000, 15000}},
        UpgradeKind{"Magnet", "d2", "c8", &UserData::upgradeMagnetLevel, &UserData::magnetUpgradedLevel,
                    &UserData::playerMagnetForCurrentLevel, &UserData::isMagnetUpgradedMaxLevel, 6,
                    {5000, 6000, 7000, 8000, 9000, 10000}},
        UpgradeKind{"MoveSpeed", "d6", "c8", &UserData::upgradeMoveSpeedLevel,
                    &UserData::levelUpgradedForPlayerMoveSpeed, &UserData::playerMoveSpeedForCurrentLevel,
                    &UserData::isMoveSpeedUpgradedMaxLevel, 4, {5000, 8000, 12000, 18000}},
        UpgradeKind{"JumpHigh", "d5", "c8", &UserData::upgradeJumpHighLevel, &UserData::levelUpgradedForPlayerJumpHigh,
                    &UserData::playerJumpHighForCurrentLevel, &UserData::isJumpHighUpgradedMaxLevel, 4,
                    {5000, 10000, 15000, 20000}}),
    caseName<UpgradeKind>);

struct StoredLevel {
    const char* name;
    Value stored;  // "c7" of the projectile record, as a hand-edited file may hold it
    // Expected both in memory and after a reload, so a level that is right in memory but saved
    // wrongly fails too.
    unsigned after;  // the level after one upgrade
};
void PrintTo(const StoredLevel& c, std::ostream* os) { *os << c.name; }

class UpgradeFromStoredLevel : public SaveTest, public ::testing::WithParamInterface<StoredLevel> {};

// The upgrade starts from a level put into the file by hand, which may lie far outside the table.
TEST_P(UpgradeFromStoredLevel, NeverWrapsAndNeverPassesTheTop) {
    ValueMap tree = freshTree();
    entry(entry(tree, "c5"), "d1")["c7"] = GetParam().stored;
    clearDirectory();
    writeSaveFiles(tree);
    UserData::reloadForTesting();
    user()->upgradeBoomerangLevel(true);
    EXPECT_EQ(user()->bulletUpgradedLevel(), GetParam().after);
    UserData::reloadForTesting();
    EXPECT_EQ(user()->bulletUpgradedLevel(), GetParam().after) << "as saved";
}

// The top is 4, as the projectile has five levels. 3 goes up to 4, and 4 stays, as does anything
// above it. Adding 1 to UINT_MAX would wrap to 0 and throw the player back, so that value has to
// stay as well. -1 reads as level 0, and one upgrade makes it 1.
INSTANTIATE_TEST_SUITE_P(UserData, UpgradeFromStoredLevel,
                         ::testing::Values(StoredLevel{"UnsignedMax", Value(UINT_MAX), UINT_MAX},
                                           StoredLevel{"UnsignedMaxLessOne", Value(UINT_MAX - 1), UINT_MAX - 1},
                                           StoredLevel{"JustOverIntMax", Value(2147483648u), 2147483648u},
                                           StoredLevel{"IntMax", Value(INT_MAX), static_cast<unsigned>(INT_MAX)},
                                           StoredLevel{"OneAboveTheTop", Value(5u), 5},
                                           StoredLevel{"TheTop", Value(4u), 4},
                                           StoredLevel{"BelowTheTop", Value(3u), 4},
                                           StoredLevel{"NegativeReadsAsZero", Value(-1), 1}),
                         caseName<StoredLevel>);

// The costs come after the values in the same array, so each index is the number of levels plus a
// level: 5 + 4 is the cost entry for level 4 of the five boomerang levels.
TEST_F(UserDataTest, UpgradeCostsFollowTheValuesInEachTable) {
    EXPECT_EQ(UserData::BOOMERANG_UPGRADE_TABLE[5 + 4], 6000u);
    EXPECT_EQ(UserData::LIFE_UPGRADE_TABLE[6 + 5], 9500u);
    EXPECT_EQ(UserData::SHIELD_UPGRADE_TABLE[6 + 1], 1200u);
    EXPECT_EQ(UserData::MAGNET_UPGRADE_TABLE[6 + 5], 3600u);
    EXPECT_EQ(UserData::MOVE_SPEED_UPGRADE_TABLE[4 + 3], 1500u);
    EXPECT_EQ(UserData::JUMP_HIGH_UPGRADE_TABLE[4 + 1], 600u);
}

// --- Gems and their event -------------------------------------------------------------------------

TEST_F(UserDataTest, GemListenersGetOldAndNewWhileTheGetterStillReturnsTheOldCount) {
    UserData::reloadForTesting();
    // One event as the listener saw it, together with the getter's answer at that moment.
    struct Heard {
        int oldCount, newCount;
        unsigned duringDispatch;
    };
    std::vector<Heard> heard;
    qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        UserData::EVENT_UPDATE_DIAMOND, [&](qe::EventCustom* e) {
            const ValueMap* payload = qe::payloadMap(e);
            ASSERT_NE(payload, nullptr);
            heard.push_back({payload->at("d7").asInt(), payload->at("d8").asInt(), user()->getPlayerDiamonds()});
        });

    user()->setPlayerDiamond(250);
    user()->addDiamond(50);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].oldCount, 100);
    EXPECT_EQ(heard[0].newCount, 250);
    // The event is sent before the new count is stored, so a listener has to take the new count
    // from the payload. Asking the getter during dispatch gives 100 here, not 250.
    EXPECT_EQ(heard[0].duringDispatch, 100u);
    EXPECT_EQ(heard[1].oldCount, 250);
    EXPECT_EQ(heard[1].newCount, 300);
    EXPECT_EQ(heard[1].duringDispatch, 250u);
    EXPECT_EQ(user()->getPlayerDiamonds(), 300u);
    EXPECT_EQ(user()->getData().at("a6").getType(), Type::INTEGER) << "addDiamond stores an integer";
    EXPECT_EQ(legacyTree().asValueMap().at("a6").asInt(), 300) << "saved";
}

TEST_F(UserDataTest, RegisteredNodeHearsGemChangesWithItselfAsTarget) {
    UserData::reloadForTesting();
    qe::Scene* scene = runScene();
    qe::Node* node = qe::Node::create();
    scene->addChild(node);
    std::vector<std::tuple<qe::Node*, int, int>> heard;
    user()->registerEventUserDataChangeDiamond(node, [&](qe::Node* target, int o, int n) { heard.emplace_back(target, o, n); });
    // Without a node nothing may be registered. The callback fails the test if the gem change
    // below reaches it.
    user()->registerEventUserDataChangeDiamond(nullptr, [&](qe::Node*, int, int) { FAIL() << "no node, no listener"; });

    user()->addDiamond(7);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_tuple(node, 100, 107));
}

TEST_F(UserDataTest, RegressionNegativeGemCountReadsAsZeroNotFourBillion) {
    ValueMap tree = freshTree();
    // Converted straight to unsigned, -5 would read as 4294967291 gems.
    tree["a6"] = Value(-5);
    writeSaveFiles(tree);
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), 0u);
}

// --- Stages and readers on odd trees ---------------------------------------------------------------

TEST_F(UserDataTest, LastUnlockedStageIsTheHighestEvenAboveALockedOne) {
    ValueMap tree = freshTree();
    // Setting the stars to 0 unlocks a stage. Stages 5 and 6 stay locked between 4 and 7, so a
    // search that stopped at the first locked stage would answer 4.
    for (const char* stage : {"2", "3", "4", "7"}) entry(entry(tree, "a7"), stage)["a9"] = Value(0);
    entry(tree, "a7")["8"] = Value("not a record");
    writeSaveFiles(tree);
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getLastStageUnlocked(), 7u);
    EXPECT_FALSE(user()->isStageUnlocked(5));
    EXPECT_FALSE(user()->isStageUnlocked(8));
    // An entry that is no record counts as locked, yet its star count reads as 0 and not as the -1
    // of a locked stage.
    EXPECT_EQ(user()->getStageStar(8), 0);

    // Stages without a record stay alone.
    user()->unlockedStage(101);
    user()->setStageStar(0, 3);
    EXPECT_EQ(user()->getData().at("a7").asValueMap().count("101"), 0u);
    EXPECT_FALSE(user()->isStageUnlocked(101));
}

TEST_F(UserDataTest, ReadersFallBackAndSettersLeaveEntriesOfAnotherKindAlone) {
    // The entries below get kinds that the getters do not expect, and "c5" is removed altogether.
    // Loading has to cope with such a tree without repairing it.
    ValueMap tree = freshTree();
    tree["a6"] = Value("lots");
    tree["b7"] = Value(1);
    tree["b9"] = Value(5);
    tree["c1"] = Value(1);
    tree["a7"] = Value(std::vector<Value>{});
    tree.erase("c5");
    writeSaveFiles(tree);
    UserData::reloadForTesting();

    EXPECT_EQ(user()->getPlayerDiamonds(), 0u);
    EXPECT_FLOAT_EQ(user()->getMusicVolume(), 1.f);
    user()->setMusicVolume(0.5f);
    // The setter stores only over an entry of the kind it expects, so the integer stays and the
    // new volume is dropped.
    EXPECT_EQ(user()->getData().at("b7").getType(), Type::INTEGER);
    // The number 5 is not used, as the moment is kept as text. Any other kind gives the fallback
    // of 1.0.
    EXPECT_DOUBLE_EQ(user()->getGiftDuration(), 1.0);
    user()->setNext12HourForGiftDuration();
    EXPECT_EQ(user()->getData().at("b9").getType(), Type::INTEGER);
    user()->setUserAlreadyRateAndReviewApp();
    EXPECT_FALSE(user()->isUserAlreadyRateAndReviewApp());
    EXPECT_FALSE(user()->isStageUnlocked(1));
    EXPECT_EQ(user()->getLastStageUnlocked(), 1u);
    EXPECT_TRUE(user()->getBoostValue().isNull());
    EXPECT_TRUE(user()->getBoostValueMap().empty());
    EXPECT_EQ(user()->playerLifeForCurrentLevel(), 3u);
    user()->upgradeLifeLevel();
    // With "c5" gone there is no record to raise. The level stays 0, which agrees with the level-0
    // value of 3 read above.
    EXPECT_EQ(user()->lifeUpgradedLevel(), 0u);
}

TEST_F(UserDataTest, LoadingRepairsMissingFlagsInstallTimeAndLayout) {
    ValueMap tree = freshTree();
    for (const char* key : {"e1", "e2", "d9", "d10"}) tree.erase(key);
    clearDirectory();
    writeSaveFiles(tree);
    UserData::reloadForTesting();

    // A save without the flags reads as one from an app that was opened and reported before, so an
    // existing player is not treated as a new install.
    EXPECT_FALSE(user()->isFirstTimeOpenApp());
    EXPECT_TRUE(user()->isSendFirstTimeOpenAppToServer());
    EXPECT_FALSE(user()->getFirstTimeInstallApp().empty());
    EXPECT_EQ(user()->getData().at("d10").getType(), Type::MAP);
    // Install time and layout are saved by their repair.
    const Value legacy = legacyTree();
    const ValueMap& saved = legacy.asValueMap();
    EXPECT_EQ(saved.at("d9").asString(), user()->getFirstTimeInstallApp());
    EXPECT_EQ(saved.at("d10").getType(), Type::MAP);
}

TEST_F(UserDataTest, RegressionNonFiniteVolumeStillWritesAReadableSave) {
    UserData::reloadForTesting();
    user()->setPlayerDiamond(321);
    // JSON has no NaN, so the volume is written as null. The rest of the save stays readable, and
    // the missing volume reads as the default of 1.
    user()->setMusicVolume(std::nanf(""));
    UserData::reloadForTesting();
    EXPECT_EQ(user()->getPlayerDiamonds(), 321u);
    EXPECT_FLOAT_EQ(user()->getMusicVolume(), 1.f);
}

TEST_F(UserDataTest, UserIdKeyIsBase64OfTheInstallTimeMaskedWithAFixedWord) {
    UserData::reloadForTesting();
    std::string key = user()->getUserIdKey();
    EXPECT_EQ(key, user()->getUserIdKey());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(qe::base64Decode(key, bytes));
    // The key decodes to nine bytes more than the install time has, so a change to either the
    // install time's form or the key's layout shows up here.
    EXPECT_EQ(bytes.size(), user()->getFirstTimeInstallApp().size() + 1 + 8);
}

// --- Control layout -------------------------------------------------------------------------------

TEST_F(UserDataTest, StoredLayoutRoundTripsAndAnnouncesItsChange) {
    UserData::reloadForTesting();
    int announced = 0;
    qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        UserData::EVENT_UPDATE_CONTROL_LAYOUT, [&](qe::EventCustom*) { ++announced; });
    // The pointer leads to the layout that the store holds, so edits show in it at once. Only
    // setControlButtonLayout saves them and sends the event.
    ControlButtonLayout* layout = user()->getControlButtonLayout();
    // Both numbers have exact binary fractions, so they survive the trip through five-decimal text
    // and can be compared for equality after the reload.
    layout->positions[2].set(123.25f, 45.5f);
    layout->scales[2] = 0.5f;
    layout->opacities[3] = 25.f;
    user()->setControlButtonLayout(layout);
    EXPECT_EQ(announced, 1);

    UserData::reloadForTesting();
    qe::RefPtr<ControlButtonLayout> loaded = user()->getControlButtonLayout();
    EXPECT_EQ(loaded->positions[2], qe::Vec2(123.25f, 45.5f));
    EXPECT_FLOAT_EQ(loaded->scales[2], 0.5f);
    EXPECT_FLOAT_EQ(loaded->opacities[3], 25.f);
    EXPECT_EQ(loaded->positions[0], layout->positions[0]);
    const ValueMap& stored = user()->getData().at("d10").asValueMap();
    // Index 2 of the arrays is stored under "btnJump", and its position is text with five
    // decimals. Saved files depend on this form.
    EXPECT_EQ(stored.at("btnJump").asValueMap().at("position").asString(), "{123.25000,45.50000}");
}

TEST_F(UserDataTest, LayoutMissingAButtonIsReplacedByTheDefaultAndStored) {
    ValueMap tree = freshTree();
    entry(tree, "d10").erase("btnFire");
    // The changed scale shows that an incomplete layout is replaced as a whole. If only the
    // missing button were filled in, scales[0] would still be 0.5 below.
    entry(entry(tree, "d10"), "btnLeft")["scale"] = Value(0.5f);
    writeSaveFiles(tree);
    UserData::reloadForTesting();

    ControlButtonLayout* layout = user()->getControlButtonLayout();
    qe::RefPtr<ControlButtonLayout> fresh = ControlButtonLayout::create();
    fresh->initDefault();
    EXPECT_EQ(layout->positions, fresh->positions);
    EXPECT_FLOAT_EQ(layout->scales[0], 1.f);
    EXPECT_EQ(legacyTree().asValueMap().at("d10").asValueMap().size(), 4u) << "the default is stored at once";
}

// The stored text of the moment, the answer expected for it and whether the file must have been
// corrected.
struct GiftCase {
    const char* name;
    const char* stored;  // "b9" as the save holds it; NOW stands for the clock
    double read;         // what the store answers, seconds after now
    bool rewritten;      // the answer is what the files hold afterwards
};

class GiftMoment : public SaveTest, public ::testing::WithParamInterface<GiftCase> {
protected:
    void TearDown() override {
        // The replaced clock is shared by the whole process, so the real one has to be back before
        // another test runs.
        TimerHelper::setClockForTesting(nullptr);
        SaveTest::TearDown();
    }
};

// A clock moved back leaves the moment far ahead; it may hold the gift back
// for one period (12 hours) at most, and the text form of "b9" stays.
TEST_P(GiftMoment, AMomentMoreThanOnePeriodAheadIsBroughtToNowPlusOnePeriod) {
    const GiftCase c = GetParam();
    constexpr int64_t kNow = 1700000000;
    // Fixed before the first reload, so that the starting tree and every later reading use the
    // same moment and the results can be compared exactly.
    TimerHelper::setClockForTesting([] { return kNow; });
    UserData::reloadForTesting();
    ValueMap tree = user()->getData();
    std::string text = c.stored;
    // The offset keeps its sign when parsed: "NOW+3600" gives 1700003600.000000 and "NOW-10" gives
    // 1699999990.000000. Texts such as "nan" do not start with NOW and are stored as they stand.
    if (text.rfind("NOW", 0) == 0) text = std::to_string(kNow + std::stoll(text.substr(3))) + ".000000";
    tree["b9"] = Value(text);
    writeSaveFiles(tree);
    UserData::reloadForTesting();

    EXPECT_DOUBLE_EQ(user()->getGiftDuration(), static_cast<double>(kNow) + c.read);
    const Value saved = legacyTree();
    const Value& stored = saved.asValueMap().at("b9");
    // The moment has to stay a string, since a getter that meets another kind falls back instead
    // of reading it.
    ASSERT_EQ(stored.getType(), Type::STRING);
    if (c.rewritten) {
        EXPECT_EQ(stored.asString(), std::to_string(kNow + UserData::kGiftPeriodSeconds) + ".000000");
    } else {
        // A moment within the allowed range must come back letter for letter, so reading it does
        // not rewrite the save.
        EXPECT_EQ(stored.asString(), text) << "left as it was";
    }
}

// Exactly 43200 seconds ahead is still allowed, and two days ahead is cut to 43200. A comparison
// with NaN is always false, so "nan" would slip past a plain check for being too far ahead and
// needs its own case beside "inf".
INSTANTIATE_TEST_SUITE_P(UserData, GiftMoment,
                         ::testing::Values(GiftCase{"Passed", "NOW-10", -10.0, false},
                                           GiftCase{"WithinAPeriod", "NOW+3600", 3600.0, false},
                                           GiftCase{"ExactlyAPeriod", "NOW+43200", 43200.0, false},
                                           GiftCase{"TwoDaysAhead", "NOW+172800", 43200.0, true},
                                           GiftCase{"NotANumber", "nan", 43200.0, true},
                                           GiftCase{"Infinite", "inf", 43200.0, true}),
                         caseName<GiftCase>);

} // namespace
