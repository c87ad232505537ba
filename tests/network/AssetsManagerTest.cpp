#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/AssetsManager.h"
#include "engine/network/Sha256.h"
#include "tests/network/LoopbackServer.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

using namespace qe;
namespace fs = std::filesystem;
using qbtest::LoopbackServer;
using Code = AssetsManagerEvent::EventCode;
using Reply = LoopbackServer::Reply;

namespace {

constexpr double kWaitSeconds = 5.0;

using qbtest::readFile;
using qbtest::writeFile;

std::string jsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\0') {
            out += "\\u0000";
        } else {
            out += c;
        }
    }
    return out;
}

std::string manifestJson(const std::string& base, const std::string& version,
                         const std::map<std::string, std::string>& digests) {
    std::string json = "{\"packageUrl\":\"" + base + "/pkg/\",\"remoteManifestUrl\":\"" + base +
                       "/project.manifest\",\"version\":\"" + version + "\",\"assets\":{";
    bool first = true;
    for (const auto& [name, digest] : digests) {
        json += (first ? "\"" : ",\"") + jsonEscape(name) + "\":{\"sha256\":\"" + digest + "\"}";
        first = false;
    }
    return json + "}}";
}

// Serves a remote manifest and package files; tests change them between runs.
struct ContentServer {
    std::mutex mutex;
    std::string manifest;
    int manifestStatus = 200;
    std::map<std::string, Reply> files; // by target path

    LoopbackServer::Handler handler() {
        return [this](const LoopbackServer::Request& req) {
            std::lock_guard<std::mutex> lock(mutex);
            Reply r;
            if (req.target == "/project.manifest") {
                r.status = manifestStatus;
                r.body = manifest;
            } else if (files.count(req.target)) {
                r = files[req.target];
            } else {
                r.status = 404;
            }
            return r;
        };
    }
    void serve(const std::string& target, const std::string& body,
               Reply::Mode mode = Reply::Mode::Whole) {
        std::lock_guard<std::mutex> lock(mutex);
        Reply r;
        r.body = body;
        r.mode = mode;
        files[target] = r;
    }
};

class AssetsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(QB_TEST_OUTPUT) / "assets" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        storage = root / "writable" / "update";
        shipped = root / "bundle" / "project.manifest";
        server = std::make_unique<LoopbackServer>(content.handler());
        AssetsManager::Config config;
        config.queue = &queue;
        config.prependSearchPath = [this](const std::string& dir) { searchPathCalls.push_back(dir); };
        config.http.allowPlainHttp = true;
        config.http.connectTimeoutMs = 1000;
        config.http.totalTimeoutMs = 2000;
        AssetsManager::setConfig(config);
    }
    void TearDown() override {
        manager.reset();
        AutoreleasePool::getInstance()->clear();
        AssetsManager::setConfig(AssetsManager::Config());
    }

    std::string base() const { return server->url(""); }

    void makeManager() {
        manager = AssetsManager::create(shipped.string(), storage.string());
        events.clear();
        manager->setEventCallback([this](AssetsManagerEvent* e) {
            events.push_back({e->getEventCode(), e->getAssetId(), e->getMessage(), e->getPercent()});
            // Drives the manager as the game's update helper does.
            if (e->getEventCode() == Code::NEW_VERSION_FOUND && autoUpdate) e->getAssetsManager()->update();
        });
    }

    // Pumps the queue until an event that ends the run.
    Code runUntilSettled() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        size_t seen = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            queue.runPending();
            for (; seen < events.size(); ++seen) {
                Code c = events[seen].code;
                bool ends = c != Code::UPDATE_PROGRESSION && c != Code::ASSET_UPDATED && c != Code::ERROR_UPDATING &&
                            !(c == Code::NEW_VERSION_FOUND && autoUpdate);
                if (ends) return c;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "no final event";
        return Code::UPDATE_PROGRESSION;
    }

    std::vector<std::string> assetEvents(Code code) const {
        std::vector<std::string> ids;
        for (const auto& e : events) {
            if (e.code == code) ids.push_back(e.assetId);
        }
        return ids;
    }

    std::vector<std::string> requestedTargets() const {
        std::vector<std::string> targets;
        for (const auto& r : server->requests()) targets.push_back(r.target);
        return targets;
    }

    // Every file under root, relative to it.
    std::vector<std::string> filesUnderRoot() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), root).generic_string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    struct Seen {
        Code code;
        std::string assetId;
        std::string message;
        float percent;
    };

    MainThreadQueue queue;
    ContentServer content;
    std::unique_ptr<LoopbackServer> server;
    fs::path root, storage, shipped;
    RefPtr<AssetsManager> manager;
    std::vector<Seen> events;
    std::vector<std::string> searchPathCalls;
    bool autoUpdate = true;
};

} // namespace

TEST_F(AssetsManagerTest, UpdateInstallsVerifiedFilesAndKeepsTheRemoteManifestOnlyThen) {
    writeFile(shipped, manifestJson(base(), "1.0.0",
                                    {{"same.txt", Sha256::ofString("same")}, {"icon.png", Sha256::ofString("old icon")}}));
    std::string remote = manifestJson(base(), "1.0.1",
                                      {{"same.txt", Sha256::ofString("same")},
                                       {"icon.png", Sha256::ofString("new icon")},
                                       {"promo/promo.json", Sha256::ofString("{\"version\":\"1\"}")}});
    content.manifest = remote;
    content.serve("/pkg/icon.png", "new icon");
    content.serve("/pkg/promo/promo.json", "{\"version\":\"1\"}");

    makeManager();
    EXPECT_FALSE(manager->isUsingStorageManifest());
    EXPECT_TRUE(searchPathCalls.empty());
    manager->checkUpdate();
    EXPECT_EQ(manager->getState(), AssetsManager::State::CHECKING);
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FINISHED) << events.back().message;

    EXPECT_EQ(events.front().code, Code::NEW_VERSION_FOUND);
    auto updated = assetEvents(Code::ASSET_UPDATED);
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, (std::vector<std::string>{"icon.png", "promo/promo.json"}));
    EXPECT_TRUE(assetEvents(Code::ERROR_UPDATING).empty());
    std::vector<float> percents;
    for (const auto& e : events) {
        if (e.code == Code::UPDATE_PROGRESSION) percents.push_back(e.percent);
    }
    EXPECT_EQ(percents, (std::vector<float>{50.0f, 100.0f}));

    EXPECT_EQ(readFile(storage / "icon.png"), "new icon");
    EXPECT_EQ(readFile(storage / "promo/promo.json"), "{\"version\":\"1\"}");
    EXPECT_EQ(readFile(storage / "project.manifest"), remote);
    EXPECT_EQ(filesUnderRoot(), (std::vector<std::string>{"bundle/project.manifest", "writable/update/icon.png",
                                                          "writable/update/project.manifest",
                                                          "writable/update/promo/promo.json"}));
    auto targets = requestedTargets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/pkg/same.txt"), 0) << "unchanged file fetched";
    ASSERT_EQ(searchPathCalls.size(), 1u);
    EXPECT_EQ(searchPathCalls[0], storage.string() + "/");
    EXPECT_EQ(manager->getLocalVersion(), "1.0.1");
    EXPECT_EQ(manager->getState(), AssetsManager::State::UP_TO_DATE);

    // The next launch starts from the stored update.
    manager.reset();
    AutoreleasePool::getInstance()->clear();
    makeManager();
    EXPECT_TRUE(manager->isUsingStorageManifest());
    EXPECT_EQ(manager->getLocalVersion(), "1.0.1");
    EXPECT_EQ(searchPathCalls.size(), 2u);
    manager->checkUpdate();
    EXPECT_EQ(runUntilSettled(), Code::ALREADY_UP_TO_DATE);
}

TEST_F(AssetsManagerTest, BadFileEndsAsReportedFailureAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::string name;      // the entry that must fail
        std::string served;    // what the server sends for it
        Reply::Mode mode;
    };
    const std::string fresh = "fresh content of a.txt";
    const Case cases[] = {
        {"wrong hash", "a.txt", "tampered content", Reply::Mode::Whole},
        {"dropped connection", "a.txt", fresh, Reply::Mode::DropHalfway},
        {"parent path", "../escape.txt", fresh, Reply::Mode::Whole},
        {"parent path after normalisation", "promo/../../escape.txt", fresh, Reply::Mode::Whole},
        {"absolute path", "/tmp/quimbarra-escape.txt", fresh, Reply::Mode::Whole},
        {"backslash", "..\\escape.txt", fresh, Reply::Mode::Whole},
        {"colon", "c:escape.txt", fresh, Reply::Mode::Whole},
        {"NUL", std::string("a.txt\0.png", 10), fresh, Reply::Mode::Whole},
        {"empty", "", fresh, Reply::Mode::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        content.files.clear();
        // An earlier update left a.txt and its manifest in storage.
        writeFile(shipped, manifestJson(base(), "1.0.0", {{"a.txt", Sha256::ofString("old")}}));
        std::string stored = manifestJson(base(), "1.1.0", {{"a.txt", Sha256::ofString("old")}});
        writeFile(storage / "a.txt", "old");
        writeFile(storage / "project.manifest", stored);

        std::map<std::string, std::string> digests{{"a.txt", Sha256::ofString("old")},
                                                   {"b.txt", Sha256::ofString("b")}};
        digests[c.name] = Sha256::ofString(fresh);
        content.manifest = manifestJson(base(), "1.2.0", digests);
        content.serve("/pkg/b.txt", "b");
        content.serve("/pkg/a.txt", c.served, c.mode);
        content.serve("/escape.txt", fresh);
        content.serve("/pkg/escape.txt", fresh);

        makeManager();
        manager->checkUpdate();
        ASSERT_EQ(runUntilSettled(), Code::UPDATE_FAILED);
        EXPECT_EQ(manager->getFailedAssets(), std::vector<std::string>{c.name});
        EXPECT_EQ(assetEvents(Code::ERROR_UPDATING), std::vector<std::string>{c.name});
        EXPECT_EQ(manager->getState(), AssetsManager::State::FAIL_TO_UPDATE);

        EXPECT_EQ(readFile(storage / "a.txt"), "old");
        EXPECT_EQ(readFile(storage / "b.txt"), "b") << "good files still install";
        EXPECT_EQ(readFile(storage / "project.manifest"), stored) << "manifest replaced before every file verified";
        EXPECT_EQ(filesUnderRoot(), (std::vector<std::string>{"bundle/project.manifest", "writable/update/a.txt",
                                                              "writable/update/b.txt",
                                                              "writable/update/project.manifest"}));
        EXPECT_FALSE(fs::exists("/tmp/quimbarra-escape.txt"));
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

TEST_F(AssetsManagerTest, FailedFilesDownloadAgainAndThenTheUpdateFinishes) {
    writeFile(shipped, manifestJson(base(), "1", {}));
    std::string remote = manifestJson(base(), "2", {{"a.txt", Sha256::ofString("aaaa")}, {"b.txt", Sha256::ofString("bbbb")}});
    content.manifest = remote;
    content.serve("/pkg/a.txt", "aaaa");
    content.serve("/pkg/b.txt", "bbbb", Reply::Mode::DropHalfway);
    makeManager();
    manager->update(); // checks first
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FAILED);
    EXPECT_EQ(manager->getFailedAssets(), std::vector<std::string>{"b.txt"});
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));
    EXPECT_TRUE(searchPathCalls.empty());

    content.serve("/pkg/b.txt", "bbbb");
    size_t before = server->requests().size();
    events.clear();
    manager->downloadFailedAssets();
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FINISHED);
    auto targets = requestedTargets();
    EXPECT_EQ(std::vector<std::string>(targets.begin() + static_cast<long>(before), targets.end()),
              std::vector<std::string>{"/pkg/b.txt"});
    EXPECT_EQ(readFile(storage / "b.txt"), "bbbb");
    EXPECT_EQ(readFile(storage / "project.manifest"), remote);
    EXPECT_EQ(searchPathCalls.size(), 1u);
}

TEST_F(AssetsManagerTest, CheckOutcomes) {
    struct Case {
        const char* what;
        bool haveShipped;
        int manifestStatus;
        std::string remoteVersion; // empty: serve garbage
        Code expected;
    };
    const Case cases[] = {
        {"no local manifest", false, 200, "2", Code::ERROR_NO_LOCAL_MANIFEST},
        {"remote missing", true, 404, "2", Code::ERROR_DOWNLOAD_MANIFEST},
        {"remote server error", true, 500, "2", Code::ERROR_DOWNLOAD_MANIFEST},
        {"remote not a manifest", true, 200, "", Code::ERROR_PARSE_MANIFEST},
        {"same version", true, 200, "1.9", Code::ALREADY_UP_TO_DATE},
        {"older version", true, 200, "1.8.9", Code::ALREADY_UP_TO_DATE},
        {"newer version", true, 200, "1.10", Code::NEW_VERSION_FOUND},
    };
    autoUpdate = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        if (c.haveShipped) writeFile(shipped, manifestJson(base(), "1.9", {}));
        content.manifestStatus = c.manifestStatus;
        content.manifest = c.remoteVersion.empty() ? "{\"version\": 3, \"assets\": []}"
                                                   : manifestJson(base(), c.remoteVersion, {});
        makeManager();
        manager->checkUpdate();
        EXPECT_EQ(runUntilSettled(), c.expected) << events.back().message;
        EXPECT_FALSE(fs::exists(storage / "project.manifest"));
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

TEST_F(AssetsManagerTest, ShippedContentNewerThanTheStoredUpdateReplacesIt) {
    writeFile(storage / "icon.png", "from update 1.1");
    writeFile(storage / "project.manifest",
              manifestJson(base(), "1.1", {{"icon.png", Sha256::ofString("from update 1.1")}}));
    writeFile(shipped, manifestJson(base(), "2.0", {{"icon.png", Sha256::ofString("shipped")}}));
    makeManager();
    EXPECT_FALSE(manager->isUsingStorageManifest());
    EXPECT_EQ(manager->getLocalVersion(), "2.0");
    EXPECT_FALSE(fs::exists(storage / "icon.png")) << "stale file would shadow the shipped one";
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));
    EXPECT_TRUE(searchPathCalls.empty());
}

TEST_F(AssetsManagerTest, ReleasingTheManagerMidDownloadStopsWithoutEvents) {
    writeFile(shipped, manifestJson(base(), "1", {}));
    content.manifest = manifestJson(base(), "2", {{"slow.bin", Sha256::ofString("x")}});
    content.serve("/pkg/slow.bin", "", Reply::Mode::Silent);
    makeManager();
    manager->update();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (server->requests().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server->requests().size(), 2u);
    size_t seen = events.size();
    auto start = std::chrono::steady_clock::now();
    manager.reset();
    AutoreleasePool::getInstance()->clear();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    queue.runPending();
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(fs::exists(storage / "slow.bin.part"));
}

TEST(ManifestTest, SafeAssetPathRefusesNamesThatLeaveTheStorage) {
    struct Case { std::string name; std::string safe; };
    const Case cases[] = {
        {"a.txt", "a.txt"},
        {"promo/promo.json", "promo/promo.json"},
        {"promo/./icons//x.png", "promo/icons/x.png"},
        {"promo/../a.txt", "a.txt"},
        {"..", ""},
        {"../a.txt", ""},
        {"promo/../../a.txt", ""},
        {"./..", ""},
        {"promo/..", ""},
        {".", ""},
        {"promo/", ""},
        {"", ""},
        {"/etc/passwd", ""},
        {"//server/share", ""},
        {"..\\a.txt", ""},
        {"c:a.txt", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(safeAssetPath(c.name), c.safe) << c.name;
}

TEST(ManifestTest, ParseAcceptsOnlyWellFormedManifests) {
    std::string digest(64, 'A');
    struct Case { std::string json; bool ok; };
    const Case cases[] = {
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + digest + "\"}}}", true},
        {"{\"version\":\"1\",\"assets\":{}}", true},
        {"{\"version\":1,\"assets\":{}}", false},
        {"{\"assets\":{}}", false},
        {"{\"version\":\"1\"}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"abc\"}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + std::string(64, 'g') + "\"}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":\"" + digest + "\"}}", false},
        {"[1,2]", false},
        {"{\"version\":\"1\",", false},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_EQ(Manifest::parse(c.json, m, error), c.ok) << c.json;
        EXPECT_EQ(error.empty(), c.ok) << c.json;
    }
    Manifest m;
    std::string error;
    ASSERT_TRUE(Manifest::parse(cases[0].json, m, error));
    EXPECT_EQ(m.assets.at("a"), std::string(64, 'a')) << "digests are kept in lower case";
}

TEST(ManifestTest, VersionsCompareNumericallyPartByPart) {
    struct Case { std::string a, b; int sign; };
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.0", "1.0.0", 0}, {"1.10", "1.9", 1}, {"1.9", "1.10", -1},
        {"2", "1.99.99", 1}, {"1.0.1", "1.0", 1}, {"1.0b", "1.0a", 1},
    };
    for (const Case& c : cases) {
        int r = compareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(Sha256::ofString(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::ofString("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::ofFile("/nonexistent/file"), "");
}
