#pragma once
// A writable directory of its own per test, with the second save file
// registered and the read hook installed as start-up does, and helpers to
// put hand-made save files in place. Every helper that touches the files
// first waits for the saves handed to the writer thread.

#include "app/GameConfigure.h"
#include "data/Cryptor.h"
#include "data/FileMask.h"
#include "data/FilePasswordManager.h"
#include "data/JsonValueCodec.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <string>

namespace qbtest {

namespace fs = std::filesystem;

// Bytes as the second save file holds them (the mask undoes itself).
inline std::string masked(std::string bytes) {
    applyFileMask(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(),
                  GameConfigure::getInstance()->getEncryptDataPassword());
    return bytes;
}

// The name of a parameterised case: its `name` member.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

class SaveTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::path(QB_TEST_OUTPUT) / "save" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        qe::FileUtils::getInstance()->setWritablePath(dir.string());
        FilePasswordManager::installReadHook();
        FilePasswordManager::getInstance()->setPasswordForFile(UserData::kSecondFileName, maskPassword().c_str());
    }
    void TearDown() override {
        UserData::flushSaves();
        qe::FileUtils::getInstance()->setFileWriter(nullptr);
        qe::FileUtils::getInstance()->setDataReadHook(nullptr);
        EngineTest::TearDown();
    }

    static std::string maskPassword() { return GameConfigure::getInstance()->getEncryptDataPassword(); }
    static std::string userPassword() { return GameConfigure::getInstance()->getUserDataPassword(); }

    fs::path legacyPath() const { return dir / UserData::kLegacyFileName; }
    fs::path secondPath() const { return dir / UserData::kSecondFileName; }
    static fs::path backup(const fs::path& p) { return p.string() + UserData::kBackupSuffix; }
    static fs::path corrupt(const fs::path& p, int n) { return p.string() + UserData::kCorruptSuffix + std::to_string(n); }

    // Both files as the game writes them, from a tree made by hand.
    void writeLegacy(const qe::ValueMap& tree) const {
        UserData::flushSaves();
        std::string text = JsonValueCodec::getStringFromValueMap(tree);
        ASSERT_TRUE(Cryptor::encryptAES128ToFile(userPassword().c_str(), text.c_str(), legacyPath().c_str()));
    }
    void writeSecond(const qe::ValueMap& tree) const {
        UserData::flushSaves();
        writeFile(secondPath(), masked(JsonValueCodec::getStringFromValueMap(tree)));
    }
    void writeSaveFiles(const qe::ValueMap& tree) const {
        writeLegacy(tree);
        writeSecond(tree);
    }
    // The tree each file holds, null when it does not decode.
    qe::Value legacyTree() const {
        UserData::flushSaves();
        return JsonValueCodec::getValueMapFromString(
            Cryptor::decryptAES128FromFile(userPassword().c_str(), legacyPath().c_str()));
    }
    qe::Value secondTree(const fs::path& path) const {
        UserData::flushSaves();
        return JsonValueCodec::getValueMapFromString(masked(readFile(path)));
    }

    // A fresh install's tree, to edit.
    static qe::ValueMap freshTree() {
        UserData::reloadForTesting();
        UserData::flushSaves();
        return UserData::getInstance()->getData();
    }
    void clearDirectory() const {
        UserData::flushSaves();
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    }

    // The saves written and the failures they tell handed to the main thread.
    static bool settle() {
        bool written = UserData::flushSaves();
        qe::Director::getInstance()->getScheduler()->getMainThreadQueue()->runPending();
        return written;
    }

    fs::path dir;
};

} // namespace qbtest
