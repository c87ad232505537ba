/*
 * Checks how passwords are registered for files and how buffers are masked with them, working on a
 * resource folder made anew for each test. A password is registered under a name, and
 * handleDecryptData looks the name up and masks the buffer in place. The last test goes through
 * the file reads instead, where the hook installed by SaveTest::SetUp does the unmasking. The
 * password table belongs to the singleton and outlives each test, so the tests share it and have
 * to use different names.
 */
#include "tests/data/SaveFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace qbtest;

namespace {

FilePasswordManager* manager() { return FilePasswordManager::getInstance(); }
qe::FileUtils* files() { return qe::FileUtils::getInstance(); }

// The table is never cleared, so every test registers names of its own.
class FilePasswordTest : public SaveTest {
protected:
    // The base class goes first because it empties and recreates dir, under which root is made.
    // With "packed" as the search path, a bare name resolves to root/packed/name.
    void SetUp() override {
        SaveTest::SetUp();
        root = dir / "resources";
        fs::create_directories(root);
        files()->setResourceRoot(root.string());
        files()->setSearchPaths({"packed"});
    }
    void TearDown() override {
        files()->setSearchPaths({});
        files()->setResourceRoot("");
        SaveTest::TearDown();
    }
    // The counter is static, so it runs on across the tests of the process and even an equal stem
    // gives a new name.
    std::string unique(const std::string& stem) const {
        static std::atomic<int> counter{0};
        return stem + std::to_string(++counter) + ".bin";
    }
    fs::path root;
};

TEST_F(FilePasswordTest, RegistersTheNameItsFullPathAndTheWritablePath) {
    const std::string name = unique("keys");
    writeFile(root / "packed" / name, "x");
    manager()->setPasswordForFile(name.c_str(), "pw");

    const std::string fullPath = (root / "packed" / name).string();
    const std::string writable = files()->getWritablePath() + name;
    // One registration has to answer for all three spellings, since a reader may ask by bare name,
    // resolved path or writable path.
    for (const std::string& key : {name, fullPath, writable}) EXPECT_TRUE(manager()->isHavePassword(key.c_str())) << key;
    EXPECT_FALSE(manager()->isHavePassword(unique("other").c_str()));
    EXPECT_FALSE(manager()->isHavePassword(nullptr));
}

TEST_F(FilePasswordTest, MaskRepeatsThePasswordAndUndoesItself) {
    const std::string name = unique("mask");
    manager()->setPasswordForFile(name.c_str(), "abc");
    const std::string plain = "0123456789";
    qe::Data data(plain.data(), plain.size());

    ASSERT_TRUE(manager()->handleDecryptData(name.c_str(), &data));
    // Three whole repeats of "abc" and one more letter cover the ten bytes, so the wrap and the
    // cut at the end are both checked.
    const std::string pattern = "abcabcabca";
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(data.getBytes()[i], static_cast<unsigned char>(plain[i] ^ pattern[i])) << i;
    ASSERT_TRUE(manager()->handleDecryptData(name.c_str(), &data));
    EXPECT_EQ(data.toString(), plain);
}

TEST_F(FilePasswordTest, EdgeCasesOfTheBuffer) {
    const std::string name = unique("edge");
    manager()->setPasswordForFile(name.c_str(), "abc");

    // Built from an empty vector the buffer is empty but not null, and that difference decides
    // between success here and refusal below.
    qe::Data empty(std::vector<unsigned char>{});
    EXPECT_TRUE(manager()->handleDecryptData(name.c_str(), &empty)) << "an empty file is masked trivially";
    EXPECT_EQ(empty.getSize(), 0u);

    qe::Data null;
    EXPECT_FALSE(manager()->handleDecryptData(name.c_str(), &null));
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(manager()->handleDecryptData(name.c_str(), nullptr));

    qe::Data plain("xyz", 3);
    EXPECT_FALSE(manager()->handleDecryptData(unique("unregistered").c_str(), &plain));
    EXPECT_EQ(plain.toString(), "xyz");
}

TEST_F(FilePasswordTest, FirstPasswordOfAKeyStays) {
    const std::string name = unique("twice");
    manager()->setPasswordForFile(name.c_str(), "A");
    manager()->setPasswordForFile(name.c_str(), "B");
    qe::Data data("\x01", 1);
    manager()->handleDecryptData(name.c_str(), &data);
    // 0x01 ^ 'A' is 0x40. Had the second password replaced the first, the byte would be 0x43.
    EXPECT_EQ(data.getBytes()[0], 0x01 ^ 'A');
}

TEST_F(FilePasswordTest, RegressionEmptyPasswordRegistersNothing) {
    const std::string name = unique("empty");
    manager()->setPasswordForFile(name.c_str(), "");
    manager()->setPasswordForFile(name.c_str(), nullptr);
    EXPECT_FALSE(manager()->isHavePassword(name.c_str()));
    // A refused empty or null password must not take the key, or the rule that the first password
    // stays would block this one.
    manager()->setPasswordForFile(name.c_str(), "later");
    EXPECT_TRUE(manager()->isHavePassword(name.c_str()));
}

TEST_F(FilePasswordTest, HookedReadUnmasksThroughTheFullPathButTheStringReadDoesNot) {
    const std::string name = unique("read");
    const fs::path path = root / "packed" / name;
    writeFile(path, masked("<map/>"));
    // Registered only under its full path; read through its relative name.
    manager()->setPasswordForFile(path.string().c_str(), maskPassword().c_str());
    ASSERT_FALSE(manager()->isHavePassword((root / "elsewhere.bin").string().c_str()));

    EXPECT_EQ(files()->getDataFromFile(name).toString(), "<map/>");
    // The string read returns the bytes as stored, so a caller that needs the plain text has to
    // read the file as data.
    EXPECT_EQ(files()->getStringFromFile(name), masked("<map/>"));
}

} // namespace
