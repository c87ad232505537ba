/*
 * Checks the process-wide FileUtils object against real files in a scratch folder: name lookup,
 * reading, file replacement, folder handling and the writable path. The singleton's state outlives
 * a test, so the fixture starts each one with an emptied root and no search paths, and takes
 * hooks, writers and log sinks out again at the end. Lookups are compared as exact strings with
 * paths built from the same root. FailingWriter breaks one step of the write sequence at a time,
 * which shows what is left on disk after that failure.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/GameSearchPaths.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace qe;
namespace fs = std::filesystem;

namespace {

// The startup test depends on the order of this list: Resources has to come before datas and fonts
// before tmx, and gamedatas must be present to beat the copy in the root.
const std::vector<std::string>& kStartupSearchPaths = qbtest::gameSearchPaths();

using qbtest::readFile;
using qbtest::writeFile;

// A fresh resource root per test; FileUtils is put back to neutral afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests do not see each other's files. It is emptied
    // before the test and not after it, so leftovers of an aborted run cannot leak in and the last
    // run's files stay on disk.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(QB_TEST_OUTPUT) / "files" / info->name();
        fs::remove_all(root);
        fs::create_directories(root);
        files()->setResourceRoot(root.string());
        files()->setSearchPaths({});
    }
    // Hooks and log sinks set by the tests capture locals of the test body by reference, so they
    // must be gone before the next test. This also runs after a failed ASSERT. The writable path
    // is not reset here; the test that changes it has to leave it in a usable state.
    void TearDown() override {
        files()->setDataReadHook(nullptr);
        files()->setFileWriter(nullptr);
        files()->setSearchPaths({});
        files()->setResourceRoot("");
        setLogSink(nullptr);
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    // Builds the exact text that FileUtils is expected to return. A trailing slash in the argument
    // is kept, so at("a/b/") names a folder the way listFiles does.
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(FileUtilsTest, StartupSearchPathsResolveInOrderThenTheRoot) {
    // both.txt, order.fnt and shadow.txt each exist in two places, so the path returned shows
    // which candidate won.
    for (const char* file : {"sounds/jump.mp3", "images/splash.png", "Resources/both.txt", "datas/both.txt",
                             "fonts/order.fnt", "tmx/order.fnt", "rootfile.txt", "tmx/level1.tmx",
                             "shadow.txt", "gamedatas/shadow.txt"}) {
        writeFile(root / file, file);
    }
    files()->setSearchPaths(kStartupSearchPaths);
    EXPECT_EQ(files()->getSearchPaths(), kStartupSearchPaths);

    struct Case {
        const char* name;
        std::string expected;  // relative to the root; "" = not found
    } cases[] = {
        {"jump.mp3", "sounds/jump.mp3"},           // bare name through a folder entry
        {"sounds/jump.mp3", "sounds/jump.mp3"},    // folder-prefixed name through the root
        {"images/splash.png", "images/splash.png"},
        {"both.txt", "Resources/both.txt"},        // first entry wins
        {"order.fnt", "fonts/order.fnt"},          // fonts comes before tmx
        {"shadow.txt", "gamedatas/shadow.txt"},    // the root is tried after every entry
        {"rootfile.txt", "rootfile.txt"},
        {"tmx/level1.tmx", "tmx/level1.tmx"},
        {"level1.tmx", "tmx/level1.tmx"},
        {"missing.png", ""},
        {"sounds/missing.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // An empty expectation must stay empty: at("") would give the root folder with a slash
        // after it, not "not found".
        std::string expected = c.expected.empty() ? "" : at(c.expected);
        EXPECT_EQ(files()->fullPathForFilename(c.name), expected) << c.name;
        // Both queries have to agree for the same name, the empty one included.
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAndPathsAreUsedAsTheyAre) {
    writeFile(root / "abs.txt", "x");
    EXPECT_EQ(files()->fullPathForFilename(at("abs.txt")), at("abs.txt"));
    EXPECT_EQ(files()->fullPathForFilename(at("nope.txt")), "");
    // A folder is not a file.
    EXPECT_EQ(files()->fullPathForFilename(root.string()), "");

    // A sibling of the root, so a hit can only come through the absolute search path and not
    // through the fallback to the root. SetUp clears just the root, hence the removal by hand
    // before and after.
    fs::path outside = root.parent_path() / (root.filename().string() + "_outside");
    fs::remove_all(outside);
    writeFile(outside / "only_here.txt", "y");
    files()->setSearchPaths({outside.string()});
    EXPECT_EQ(files()->fullPathForFilename("only_here.txt"), (outside / "only_here.txt").string());
    fs::remove_all(outside);
}

TEST_F(FileUtilsTest, AddingAFrontPathInvalidatesRememberedResolutions) {
    writeFile(root / "tmx/level1.tmx", "packed");
    writeFile(root / "update/level1.tmx", "updated");
    files()->setSearchPaths({"tmx"});
    // This lookup makes FileUtils remember the tmx copy. Without it the lookup after the change
    // would have no stale answer to expose.
    ASSERT_EQ(files()->fullPathForFilename("level1.tmx"), at("tmx/level1.tmx"));
    files()->addSearchPath("update", true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"update", "tmx"}));
    EXPECT_EQ(files()->fullPathForFilename("level1.tmx"), at("update/level1.tmx"));
    // Without the second argument the path goes to the back of the list.
    files()->addSearchPath("later");
    EXPECT_EQ(files()->getSearchPaths().back(), "later");
}

TEST_F(FileUtilsTest, RemovedFileIsNoLongerResolvedFromTheCache) {
    writeFile(root / "gone.txt", "x");
    // Resolving the name once gives the cache something to forget; otherwise the last lookup would
    // simply miss on disk and prove nothing.
    ASSERT_EQ(files()->fullPathForFilename("gone.txt"), at("gone.txt"));
    ASSERT_TRUE(files()->removeFile(at("gone.txt")));
    EXPECT_EQ(files()->fullPathForFilename("gone.txt"), "");
}

TEST_F(FileUtilsTest, ByteReadHookSeesEveryByteReadWithTheNameAsAsked) {
    writeFile(root / "images/sheet.png", std::string("\x01\x02\x03", 3));
    writeFile(root / "empty.dat", "");
    files()->setSearchPaths({"images"});
    std::vector<std::string> seen;
    // The hook edits the Data in place and the caller receives the result: 0x01 ^ 0xFF is 0xFE.
    files()->setDataReadHook([&](const std::string& name, Data& data) {
        seen.push_back(name + ":" + std::to_string(data.getSize()));
        for (size_t i = 0; i < data.getSize(); ++i) data.getBytes()[i] ^= 0xFF;  // what the mask does
    });

    Data sheet = files()->getDataFromFile("sheet.png");
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.toString(), std::string("\xFE\xFD\xFC", 3));
    // An empty file is a successful read of size 0. Only isNull tells it from a missing file.
    Data empty = files()->getDataFromFile("empty.dat");
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_TRUE(files()->getDataFromFile("missing.dat").isNull());
    files()->getDataFromFile(at("images/sheet.png"));
    // Four reads leave three entries: the missing file never reaches the hook, while the empty one
    // does. The relative name arrives unresolved, so a hook that picks files by name must expect
    // whatever spelling the caller used.
    EXPECT_EQ(seen, (std::vector<std::string>{"sheet.png:3", "empty.dat:0", at("images/sheet.png") + ":3"}));

    // The text read bypasses the hook.
    seen.clear();
    EXPECT_EQ(files()->getStringFromFile("sheet.png"), std::string("\x01\x02\x03", 3));
    // A missing file reads as plain empty text here; there is no counterpart to the null Data
    // above.
    EXPECT_EQ(files()->getStringFromFile("missing.dat"), "");
    EXPECT_TRUE(seen.empty());
}

// Reads go through SDL's file layer in chunks: a file of several chunks and
// an odd tail comes back whole.
TEST_F(FileUtilsTest, AFileOfManyReadChunksIsReadWhole) {
    // 196625 bytes, three times 64 KiB plus 17, so the last piece is a short one. Neighbouring
    // values differ by 16 or 17, which makes a shift by one byte visible.
    std::string bytes(3 * 64 * 1024 + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
    writeFile(root / "music/long.mp3", bytes);
    Data data = files()->getDataFromFile("music/long.mp3");
    ASSERT_FALSE(data.isNull());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long strings.
    EXPECT_TRUE(data.toString() == bytes);
    EXPECT_TRUE(files()->getStringFromFile("music/long.mp3") == bytes);
}

// A read follows the file to its end, not the size it had when opened (a
// system file whose size says 0 holds more); a bounded read refuses a file
// longer than its limit.
TEST_F(FileUtilsTest, ReadsFollowTheFileToItsEndAndABoundRefusesALongerOne) {
    // Needs a Linux /proc, where the kernel produces the text as it is read. A reader that sized
    // its buffer from the reported size would return nothing.
    const std::string status = files()->getStringFromFile("/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos) << "a file whose size says 0 is read whole";
    const std::string bytes(200 * 1024 + 3, 'q');
    writeFile(root / "plain.bin", bytes);
    // The limit is inclusive. For 204803 bytes, limits of 204803 and 204804 succeed and 204802 is
    // refused; 0 is a real limit and does not mean "unlimited".
    struct Case {
        size_t limit;
        bool read;
    } cases[] = {{bytes.size(), true}, {bytes.size() + 1, true}, {bytes.size() - 1, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Starts as the opposite of the expected value, so the call has to write the flag on
        // success as well as on refusal.
        bool tooLarge = c.read;
        const Data data = files()->getDataFromFile(at("plain.bin"), c.limit, &tooLarge);
        EXPECT_EQ(!data.isNull(), c.read);
        EXPECT_EQ(tooLarge, !c.read);
        EXPECT_EQ(files()->getStringFromFile(at("plain.bin"), c.limit, &tooLarge) == bytes, c.read);
    }
}

TEST_F(FileUtilsTest, WriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = at("save.json");
    ASSERT_TRUE(files()->writeStringToFile("first", path));
    ASSERT_TRUE(files()->writeDataToFile(Data("second!", 7), path));
    EXPECT_EQ(readFile(path), "second!");
    // Zero bytes is a valid write that empties the file, not a request to do nothing.
    ASSERT_TRUE(files()->writeDataToFile("", 0, path));
    EXPECT_EQ(readFile(path), "");
    // The listing holds the target alone, so three writes in a row left nothing beside it.
    EXPECT_EQ(files()->listFiles(root.string()), (std::vector<std::string>{path}));
    // Missing parent folders are not created by a write; it fails instead.
    EXPECT_FALSE(files()->writeStringToFile("x", at("no/such/folder/file.txt")));
}

// Names the one FileWriter call that is made to fail. A failure up to Rename leaves the target
// untouched, while SyncDirectory runs when the new file is already visible.
enum class Step { Open, Write, Flush, Close, Rename, SyncDirectory };

// The real writer with one step broken; a failing write stores half the
// bytes first, like a process killed mid-write.
class FailingWriter : public FileWriter {
public:
    explicit FailingWriter(Step step) : _step(step) {}
    // Fails with -1 before the disk is touched, so in this case there is no temporary to clean up.
    int open(const std::string& path) override { return _step == Step::Open ? -1 : FileWriter::open(path); }
    bool write(int fd, const void* bytes, size_t size) override {
        if (_step != Step::Write) return FileWriter::write(fd, bytes, size);
        (void)FileWriter::write(fd, bytes, size / 2);  // half the bytes land, then the write fails
        return false;
    }
    bool flush(int fd) override { return _step != Step::Flush && FileWriter::flush(fd); }
    // The real close runs first and only its result is changed, so the descriptor is not leaked.
    // Flush, rename and the folder sync are the other way round: the broken step is skipped
    // altogether.
    bool close(int fd) override { return FileWriter::close(fd) && _step != Step::Close; }
    bool rename(const std::string& from, const std::string& to) override {
        return _step != Step::Rename && FileWriter::rename(from, to);
    }
    bool syncDirectory(const std::string& dir) override {
        return _step != Step::SyncDirectory && FileWriter::syncDirectory(dir);
    }

private:
    Step _step;
};

TEST_F(FileUtilsTest, WriteFailingAtAnyStepKeepsTheOldFileWhole) {
    struct Case {
        Step step;
        const char* name;
        bool newFileInPlace;  // only a failed folder sync comes after the rename
    } cases[] = {
        {Step::Open, "open", false},     {Step::Write, "write", false},   {Step::Flush, "flush", false},
        {Step::Close, "close", false},   {Step::Rename, "rename", false}, {Step::SyncDirectory, "sync", true},
    };
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    const std::string path = at("usrdata.dat");
    const std::string oldText = "old complete contents";
    // A write broken halfway stores 23 of these 46 bytes, which equals neither text, so writing
    // straight into the target would be noticed.
    const std::string newText = "new contents that are longer than the old ones";
    for (const Case& c : cases) {
        writeFile(path, oldText);
        log.clear();
        files()->setFileWriter(std::make_shared<FailingWriter>(c.step));
        // False does not mean that the old contents survived. After a failed folder sync the new
        // file is in place, but the rename might not outlast a power loss, so the call still
        // reports failure.
        EXPECT_FALSE(files()->writeStringToFile(newText, path)) << c.name;
        EXPECT_EQ(readFile(path), c.newFileInPlace ? newText : oldText) << c.name;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << c.name;
        // An ASSERT because log[0] is read next. Each failure is reported once, with the target's
        // path in the line.
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    }
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedListedAndRemovedRecursively) {
    std::string deep = at("a/b/c");
    // Creates the missing parents too and accepts a trailing slash.
    ASSERT_TRUE(files()->createDirectory(deep + "/"));
    EXPECT_TRUE(files()->isDirectoryExist(deep));
    EXPECT_TRUE(files()->createDirectory(deep));  // already there
    writeFile(root / "a/z.txt", "z");
    writeFile(root / "a/b/c/y.txt", "y");
    // The listing goes one level deep, so c and y.txt are absent. Entries are full paths, folders
    // end in a slash, and the comparison fixes their order as well.
    EXPECT_EQ(files()->listFiles(at("a")), (std::vector<std::string>{at("a/b/"), at("a/z.txt")}));

    files()->setSearchPaths({"a"});
    EXPECT_TRUE(files()->isDirectoryExist("b/c"));  // relative folders go through the search paths
    EXPECT_EQ(files()->listFiles("b"), (std::vector<std::string>{at("a/b/c/")}));
    EXPECT_FALSE(files()->isDirectoryExist("z.txt"));

    ASSERT_TRUE(files()->renameFile(at("a/z.txt"), at("a/w.txt")));
    EXPECT_EQ(files()->fullPathForFilename("w.txt"), at("a/w.txt"));
    // The source was moved away above, so the second rename has nothing to move.
    EXPECT_FALSE(files()->renameFile(at("a/z.txt"), at("a/v.txt")));
    // The folder still holds c/y.txt: removal takes the contents along. Removing it again is a
    // failure, not a silent success.
    ASSERT_TRUE(files()->removeDirectory(at("a/b")));
    EXPECT_FALSE(fs::exists(root / "a/b"));
    EXPECT_FALSE(files()->removeDirectory(at("a/b")));
    EXPECT_FALSE(files()->removeFile(at("a/b/c/y.txt")));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreatedOnDemand) {
    std::string dir = at("data/dir");
    files()->setWritablePath(dir);
    // Setting the path creates nothing; the folder appears when getWritablePath is called. This
    // check therefore has to come before that call.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(files()->getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. After that oldXdg is only
    // tested for null, never read through.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", at("xdg").c_str(), 1);
    files()->setWritablePath("");  // back to the default
    EXPECT_EQ(files()->getWritablePath(), at("xdg") + "/quimbarra/");
    EXPECT_TRUE(fs::is_directory(at("xdg/quimbarra")));
    // A variable that was unset is removed again, since setting it to "" would be a different
    // state for other code.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Leaves the test's own folder in force, so later code does not fall back to the user's real
    // data folder.
    files()->setWritablePath(dir);
}

} // namespace
