/*
 * Takes a content update through its whole path: a loopback server offers a manifest and asset
 * files, the game's start-up checks them, and level 1 is then played to see which copy the game
 * reads. The fixture builds the updated level and sheet from the shipped assets, so they differ
 * from those only in a known spot. An offer has to be in place before a launch, and the main loop
 * has to run until the update reports an end before results are read. Bad offers are judged by
 * comparing the storage folder with a snapshot taken after a good update.
 */
#include "data/FileMask.h"
#include "engine/2d/Scene.h"
#include "engine/network/AssetsManager.h"
#include "engine/network/Sha256.h"
#include "app/GameScene.h"
#include "level/LevelData.h"
#include "platform/HotUpdateHelper.h"
#include "tests/network/LoopbackServer.h"
#include "tests/services/ServicesFixture.h"
#include "tests/widgets/RealAssetsFixture.h"

#include <map>
#include <mutex>

using qbtest::LoopbackServer;
using Code = qe::AssetsManagerEvent::EventCode;
using Reply = LoopbackServer::Reply;

namespace {

namespace fs = std::filesystem;

// These two must agree with the literal 130 and 77 in the texts SetUp searches for and puts in.
constexpr int kShippedLevelTime = 130;
constexpr int kUpdatedLevelTime = 77;

// Works on its own copy, since the mask is applied in place. The password is the one SetUp
// registers for level 1, so the game can read the result back.
std::string masked(std::string bytes) {
    applyFileMask(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(),
                  GameConfigure::getInstance()->getEncryptDataPassword());
    return bytes;
}

struct File {
    std::string name;
    std::string bytes;          // as served
    // As 0 means the real size, a case cannot announce a size of 0 for a file that has bytes.
    uint64_t announced = 0;     // 0: the real size
    std::string sha256;         // empty: the real digest
    Reply::Mode mode = Reply::Mode::Whole;
};

File file(const std::string& name, const std::string& bytes, uint64_t announced = 0, const std::string& sha256 = "",
          Reply::Mode mode = Reply::Mode::Whole) {
    return File{name, bytes, announced, sha256, mode};
}

// Serves a manifest and its files; the manifest text may be replaced whole.
struct UpdateServer {
    // Guards manifest and files, which the test changes while the server's handler may be reading
    // them.
    std::mutex mutex;
    std::string manifest;
    std::map<std::string, Reply> files;
    // Declared after the members its handler uses, so they exist before the first request and
    // outlive the server on destruction.
    LoopbackServer server{[this](const LoopbackServer::Request& r) {
        std::lock_guard<std::mutex> lock(mutex);
        Reply reply;
        if (r.target == "/project.manifest") {
            reply.body = manifest;
        } else if (files.count(r.target)) {
            reply = files[r.target];
        } else {
            reply.status = 404;
        }
        return reply;
    }, 60.0};

    // Replaces the whole offer, so a file of an earlier offer answers 404 from then on. Names go
    // into the JSON and the request path as they are: "tmx/level1.tmx" is served at
    // "/pkg/tmx/level1.tmx", which is packageUrl followed by the name. They must therefore need no
    // escaping.
    void offer(const std::string& version, const std::vector<File>& list) {
        std::lock_guard<std::mutex> lock(mutex);
        files.clear();
        manifest = "{\"packageUrl\":\"" + server.url("/pkg/") + "\",\"remoteManifestUrl\":\"" +
                   server.url("/project.manifest") + "\",\"version\":\"" + version + "\",\"assets\":{";
        for (size_t i = 0; i < list.size(); ++i) {
            const File& f = list[i];
            const uint64_t size = f.announced ? f.announced : f.bytes.size();
            // The digest is taken over the bytes as served, which for the level is the masked
            // form.
            const std::string digest = f.sha256.empty() ? qe::Sha256::ofString(f.bytes) : f.sha256;
            manifest += std::string(i ? "," : "") + "\"" + f.name + "\":{\"sha256\":\"" + digest +
                        "\",\"size\":" + std::to_string(size) + "}";
            Reply reply;
            reply.body = f.bytes;
            reply.mode = f.mode;
            files["/pkg/" + f.name] = reply;
        }
        manifest += "}}";
    }
};

class ContentUpdateTest : public qbtest::RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        qe::AssetsManager::Config config = qe::AssetsManager::getConfig();
        // These settings are shared by the whole process, so TearDown puts the defaults back. The
        // 3 s limit on a transfer stays well below the 30 s that settle() allows.
        config.http.allowPlainHttp = true;
        config.http.totalTimeoutMs = 3000;
        qe::AssetsManager::setConfig(config);
        Native::setServices(&services);
        HotUpdateHelper::getInstance()->setRemoteManifestUrl(server.server.url("/project.manifest"));
        // Registered as the start-up registers it, so reads give the plain text.
        FilePasswordManager::getInstance()->setPasswordForFile(
            "tmx/level1.tmx", GameConfigure::getInstance()->getEncryptDataPassword().c_str());
        const std::string from = "name=\"level_time\" type=\"int\" value=\"130\"";
        const qe::Data shipped = qe::FileUtils::getInstance()->getDataFromFile("tmx/level1.tmx");
        std::string changed(reinterpret_cast<const char*>(shipped.getBytes()), shipped.getSize());
        const size_t at = changed.find(from);
        // Stops here if the shipped level no longer has this exact text; without the check the
        // update would offer an unchanged level.
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, from.size(), "name=\"level_time\" type=\"int\" value=\"77\"");
        // The read above gave plain text, so the level is masked again before it is served like a
        // shipped file.
        newLevel = masked(changed);
        // A trailing XML comment changes the bytes and the digest but not what the sheet
        // describes.
        newSheet = qe::FileUtils::getInstance()->getStringFromFile("images/images.plist") + "<!-- updated -->\n";
    }
    void TearDown() override {
        HotUpdateHelper::getInstance()->reset();
        HotUpdateHelper::getInstance()->setRemoteManifestUrl("");
        // The services object belongs to this fixture, so the global pointer to it must not
        // outlive the test.
        Native::setServices(nullptr);
        qe::AssetsManager::Config config = qe::AssetsManager::getConfig();
        config.http = qe::AssetsManager::defaultHttpSettings();
        qe::AssetsManager::setConfig(config);
        RealAssetsTest::TearDown();
    }

    // A launch: the start-up creates the helper; leaving the splash checks.
    void launch() {
        // Search paths last as long as the process, so they are set back to the game's own;
        // nothing an earlier launch added can then decide which file is read.
        qe::FileUtils::getInstance()->setSearchPaths(qbtest::gameSearchPaths());
        startUp();
    }
    // Until an update ends one way or the other (real time: a server answers).
    bool settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        HotUpdateHelper* helper = HotUpdateHelper::getInstance();
        for (;;) {
            Code code;
            if (helper->getLastEvent(code)) {
                // A failed update ends the wait only when the failed count is 0. With any other
                // count the loop keeps running frames, so that the helper can go on.
                if (code == Code::UPDATE_FINISHED || code == Code::ALREADY_UP_TO_DATE ||
                    code == Code::ERROR_PARSE_MANIFEST || code == Code::ERROR_DOWNLOAD_MANIFEST ||
                    (code == Code::UPDATE_FAILED && HotUpdateHelper::getFailedCount() == 0))
                    return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The update advances with the game's frames. Each turn gives the game 1/60 s but
            // sleeps only about 2 ms, so game time can run well ahead of real time while the
            // server answers.
            qe::Director::getInstance()->mainLoop(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Level 1 as the game plays it: its time limit.
    int playLevelOne() {
        LevelData::getInstance()->reset(1, 1);
        qe::Director::getInstance()->replaceScene(GameScene::create());
        // Lets frames run so that the new scene has loaded the level before its time limit is
        // read.
        wait(0.2f);
        return LevelData::getInstance()->levelTime;
    }
    // Every file of the storage folder with its bytes.
    std::map<std::string, std::string> storage() const {
        // Keys are paths relative to the root, so two snapshots are equal only if the same files
        // hold the same bytes. A missing folder gives an empty map.
        std::map<std::string, std::string> files;
        const fs::path root = outputDir / HotUpdateHelper::kStorageFolder;
        if (!fs::exists(root)) return files;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = qbtest::readFile(e.path());
        return files;
    }
    // Returns void because the ASSERT macros need it.
    void installGoodUpdate() {
        server.offer("1.0.1", {file("tmx/level1.tmx", newLevel), file("images/images.plist", newSheet)});
        launch();
        ASSERT_TRUE(settle());
        Code code;
        ASSERT_TRUE(HotUpdateHelper::getInstance()->getLastEvent(code));
        ASSERT_EQ(code, Code::UPDATE_FINISHED);
    }

    qbtest::FakeServices services;
    UpdateServer server;
    std::string newLevel;
    std::string newSheet;
};

TEST_F(ContentUpdateTest, AnUpdateChangesLevelOneAndTheSheet) {
    // Played before any launch, as the baseline that shows the later 77 comes from the update.
    EXPECT_EQ(playLevelOne(), kShippedLevelTime);
    installGoodUpdate();
    EXPECT_TRUE(HotUpdateHelper::getInstance()->isUpdateDone());
    EXPECT_EQ(playLevelOne(), kUpdatedLevelTime);
    EXPECT_EQ(qe::FileUtils::getInstance()->getStringFromFile("images/images.plist"), newSheet);
    // The next launch keeps it and finds nothing newer.
    launch();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(HotUpdateHelper::getInstance()->isUpdateDone());
    EXPECT_EQ(playLevelOne(), kUpdatedLevelTime);
}

TEST_F(ContentUpdateTest, OfflineChecksWaitLonger) {
    services.online = false;
    server.offer("1.0.1", {file("tmx/level1.tmx", newLevel)});
    launch();
    wait(11.f);
    Code code;
    // An offline check leaves no event at all, not even a failure.
    EXPECT_FALSE(HotUpdateHelper::getInstance()->getLastEvent(code));
    services.online = true;
    wait(20.f);  // the second wait is 20 s
    ASSERT_TRUE(settle());
    EXPECT_EQ(playLevelOne(), kUpdatedLevelTime);
}

// A hostile or broken server leaves the installed update exactly as it was.
TEST_F(ContentUpdateTest, ABadUpdateLeavesTheInstalledContentAlone) {
    installGoodUpdate();
    const auto installed = storage();
    ASSERT_FALSE(installed.empty());
    const std::string other = masked("<map>broken</map>");
    struct Case {
        const char* name;
        std::vector<File> files;
        const char* manifest;  // replaces the manifest when set
    };
    // Each case breaks one thing and keeps the rest true. The oversized file has a matching
    // digest, but its body runs 1 MiB past the announced size; the escaping path has a correct
    // size and digest; the dropped connection announces the full file and delivers part of it.
    const std::vector<Case> cases = {
        {"wrong hash", {file("tmx/level1.tmx", other, 0, std::string(64, 'a'))}, nullptr},
        {"path escape", {file("../../escape.tmx", other)}, nullptr},
        {"far bigger than announced", {file("tmx/level1.tmx", other + std::string(1 << 20, 'x'), other.size())}, nullptr},
        {"dropped connection", {file("tmx/level1.tmx", other + std::string(4096, 'x'), 0, "", Reply::Mode::DropHalfway)}, nullptr},
        {"manifest not JSON", {}, "{\"version\": \"1.0.2\", \"assets\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is above the installed 1.0.1, otherwise the files would not be fetched.
        server.offer("1.0.2", c.files);
        if (c.manifest) {
            std::lock_guard<std::mutex> lock(server.mutex);
            server.manifest = c.manifest;
        }
        launch();
        ASSERT_TRUE(settle());
        Code code;
        ASSERT_TRUE(HotUpdateHelper::getInstance()->getLastEvent(code));
        EXPECT_TRUE(code == Code::UPDATE_FAILED || code == Code::ERROR_PARSE_MANIFEST) << int(code);
        EXPECT_EQ(storage(), installed);
        // The snapshot covers the storage folder alone, so a file written outside it has to be
        // looked for separately.
        EXPECT_FALSE(fs::exists(outputDir / "escape.tmx"));
        EXPECT_EQ(playLevelOne(), kUpdatedLevelTime);
    }
}

} // namespace
