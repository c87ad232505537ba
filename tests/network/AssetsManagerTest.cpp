/*
 * Runs an asset update manager against a local HTTP server and a scratch folder, and checks the
 * events it reports, the files it leaves and the requests it makes. A fixture test writes a
 * shipped or stored manifest, sets the server's replies, creates the manager and then pumps the
 * main-thread queue until an event ends the run. The event callback fills a list that the helpers
 * and tests read afterwards. Files and configuration have to be in place before the manager is
 * created, because it picks its local manifest at that point. The later tests need no manager and
 * call the storage, manifest, version and digest functions directly.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/AssetsManager.h"
#include "engine/network/Sha256.h"
#include "engine/network/StorageFiles.h"
#include "tests/network/LoopbackServer.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

using namespace qe;
namespace fs = std::filesystem;
using qbtest::LoopbackServer;
using Code = AssetsManagerEvent::EventCode;
using Reply = LoopbackServer::Reply;

namespace {

// Longest wait for a run to end. It exceeds the 2000 ms total HTTP timeout from SetUp(), so one
// stalled request can still time out and be reported before the test gives up.
constexpr double kWaitSeconds = 5.0;

using qbtest::readFile;
using qbtest::writeFile;

// Escapes just backslash, quote and NUL, which is enough for the asset names used here; other
// control characters pass through unchanged. The name ..\escape.txt, for example, comes out with
// two backslashes, so the JSON parser gives back the single one.
std::string jsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\0') {
            // The loop runs over the string's full length, so a NUL inside a name doesn't end it.
            // Written as a JSON escape, it reaches the manifest parser as part of the name.
            out += "\\u0000";
        } else {
            out += c;
        }
    }
    return out;
}

// A manifest entry as announced.
struct Asset {
    // Announced digest and size need not fit what the server sends; several tests make them differ
    // on purpose.
    std::string sha256;
    uint64_t size;
};

// Gives the truthful entry for some content, for tests where announcement and file should agree.
Asset asset(const std::string& content) { return {Sha256::ofString(content), content.size()}; }

// Builds the manifest text by hand. The package URL ends in /pkg/, so the asset icon.png is
// expected at /pkg/icon.png, the target that tests pass to serve(). The map keeps the names
// sorted, so equal input gives equal text, and tests can compare a stored manifest with the remote
// one byte for byte.
std::string manifestJson(const std::string& base, const std::string& version,
                         const std::map<std::string, Asset>& assets) {
    std::string json = "{\"packageUrl\":\"" + base + "/pkg/\",\"remoteManifestUrl\":\"" + base +
                       "/project.manifest\",\"version\":\"" + version + "\",\"assets\":{";
    bool first = true;
    for (const auto& [name, a] : assets) {
        // Only the name is escaped; digest, version and base URL go in as they are and must not
        // contain quotes or backslashes.
        json += (first ? "\"" : ",\"") + jsonEscape(name) + "\":{\"sha256\":\"" + a.sha256 +
                "\",\"size\":" + std::to_string(a.size) + "}";
        first = false;
    }
    return json + "}}";
}

// Serves a remote manifest and package files; tests change them between runs.
struct ContentServer {
    // Held while the handler puts a reply together and while serve() stores one, so a reply is not
    // read half replaced.
    std::mutex mutex;
    std::string manifest;
    // Goes out together with the manifest body, so a 404 or 500 still carries a valid manifest and
    // only the status can make the check fail.
    int manifestStatus = 200;
    std::map<std::string, Reply> files; // by target path

    // The returned function keeps a pointer to this object, which therefore has to outlive the
    // server that calls it.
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
                // A target nobody served answers 404, so an unexpected download shows up as a
                // failed file.
                r.status = 404;
            }
            return r;
        };
    }
    // Replaces any earlier reply for the same target. The retry test relies on this to turn a
    // dropped transfer into a whole one.
    void serve(const std::string& target, const std::string& body,
               Reply::Mode mode = Reply::Mode::Whole) {
        std::lock_guard<std::mutex> lock(mutex);
        Reply r;
        r.body = body;
        r.mode = mode;
        files[target] = r;
    }
};

// Gives each test its own folder, server, queue and event list. The queue runs only when a test
// pumps it, so events arrive at points the test controls.
class AssetsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests don't share files. It is wiped at
        // the start and not at the end, which removes leftovers of an earlier run and keeps the
        // last result on disk.
        root = fs::path(QB_TEST_OUTPUT) / "assets" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        storage = root / "writable" / "update";
        shipped = root / "bundle" / "project.manifest";
        server = std::make_unique<LoopbackServer>(content.handler());
        AssetsManager::Config config;
        // The configuration is set through a static call and points into this fixture, at the
        // queue here and through the captured this below. TearDown() has to replace it before the
        // fixture goes away.
        config.queue = &queue;
        // Records the folder instead of changing a real search path, so tests can count the calls
        // and compare the argument.
        config.prependSearchPath = [this](const std::string& dir) { searchPathCalls.push_back(dir); };
        config.http.allowPlainHttp = true;
        config.http.connectTimeoutMs = 1000;
        config.http.totalTimeoutMs = 2000;
        AssetsManager::setConfig(config);
    }
    // Drops the fixture's reference first and then what the autorelease pool still holds, so the
    // manager is released while queue, server and event list exist. Only then does the default
    // configuration replace the one that points at this fixture.
    void TearDown() override {
        manager.reset();
        AutoreleasePool::getInstance()->clear();
        AssetsManager::setConfig(AssetsManager::Config());
    }

    std::string base() const { return server->url(""); }

    // Stands for a program start. The event list begins empty for the new manager, but
    // searchPathCalls is kept, so a second call in one test adds to the count of the first.
    void makeManager() {
        manager = AssetsManager::create(shipped.string(), storage.string());
        events.clear();
        manager->setEventCallback([this](AssetsManagerEvent* e) {
            // Copies the values out of the event, so tests can look at them after the callback has
            // returned.
            events.push_back({e->getEventCode(), e->getAssetId(), e->getMessage(), e->getPercent()});
            // Drives the manager as the game's update helper does.
            if (e->getEventCode() == Code::NEW_VERSION_FOUND && autoUpdate) e->getAssetsManager()->update();
        });
    }

    // Pumps the queue until an event that ends the run.
    Code runUntilSettled() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        // Starts at the first recorded event, so one that came in before this call counts too. A
        // second run on the same manager needs events.clear() first; otherwise the final event of
        // the first run would be returned at once.
        size_t seen = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            queue.runPending();
            for (; seen < events.size(); ++seen) {
                Code c = events[seen].code;
                // Progress, a finished file and a single failed file are steps within a run, and
                // the overall result follows them. NEW_VERSION_FOUND is a step only while the
                // callback answers it with update(); with autoUpdate off nothing would follow, so
                // it ends the run.
                bool ends = c != Code::UPDATE_PROGRESSION && c != Code::ASSET_UPDATED && c != Code::ERROR_UPDATING &&
                            !(c == Code::NEW_VERSION_FOUND && autoUpdate);
                if (ends) return c;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "no final event";
        // This code can't be returned as a final event, so a caller that compares the result fails
        // as well.
        return Code::UPDATE_PROGRESSION;
    }

    // Keeps order and duplicates, so comparing with a one-element list also proves that the event
    // came exactly once.
    std::vector<std::string> assetEvents(Code code) const {
        std::vector<std::string> ids;
        for (const auto& e : events) {
            if (e.code == code) ids.push_back(e.assetId);
        }
        return ids;
    }

    // Updates to a version of the one file `name`, announced as `announced`
    // and served as `body`; why the file failed, or "" when the update did
    // not fail on that file alone.
    std::string failedOneFileUpdate(const std::string& name, const Asset& announced, const std::string& body,
                                    Reply::Mode mode = Reply::Mode::Whole) {
        // The shipped version 1 lists no files, so version 2 is newer and its single file has to
        // be downloaded.
        writeFile(shipped, manifestJson(base(), "1", {}));
        content.manifest = manifestJson(base(), "2", {{name, announced}});
        content.serve("/pkg/" + name, body, mode);
        makeManager();
        manager->update();
        if (runUntilSettled() != Code::UPDATE_FAILED) return {};
        // Requires exactly one file error, and for this name. Callers search the returned message
        // for a phrase, so the empty string from any other outcome makes them fail.
        if (assetEvents(Code::ERROR_UPDATING) != std::vector<std::string>{name}) return {};
        for (const auto& e : events) {
            if (e.code == Code::ERROR_UPDATING) return e.message;
        }
        return {};
    }

    // Starts from the current configuration, which keeps the queue, the search path callback and
    // the plain HTTP setting from SetUp(). Tests call it before the manager is created.
    void changeConfig(const std::function<void(AssetsManager::Config&)>& change) {
        AssetsManager::Config config = AssetsManager::getConfig();
        change(config);
        AssetsManager::setConfig(config);
    }

    // The server's record grows over the whole test. Tests that care about one run note its length
    // beforehand and look only at the entries after it.
    std::vector<std::string> requestedTargets() const {
        std::vector<std::string> targets;
        for (const auto& r : server->requests()) targets.push_back(r.target);
        return targets;
    }

    // Every file under `folder` (root by default), relative to it.
    std::vector<std::string> filesUnder(const fs::path& folder) const {
        std::vector<std::string> out;
        // Throws if the folder does not exist. It doesn't descend into linked folders, but a link
        // to a regular file is listed like a file.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), folder).generic_string());
        }
        // Directory iteration has no defined order; sorting allows comparison with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> filesUnderRoot() const { return filesUnder(root); }
    // Where the manager puts an update together.
    fs::path staging() const { return storage.string() + ".next"; }

    // Copy of one event as the callback saw it.
    struct Seen {
        Code code;
        std::string assetId;
        std::string message;
        float percent;
    };

    MainThreadQueue queue;
    // Declared before the server, so it is destroyed after it; the server's handler points into
    // this object.
    ContentServer content;
    std::unique_ptr<LoopbackServer> server;
    fs::path root, storage, shipped;
    RefPtr<AssetsManager> manager;
    std::vector<Seen> events;
    std::vector<std::string> searchPathCalls;
    // When true, the callback starts the update as soon as a new version is found. CheckOutcomes
    // turns it off to stop after the check.
    bool autoUpdate = true;
};

} // namespace

TEST_F(AssetsManagerTest, UpdateInstallsVerifiedFilesAndKeepsTheRemoteManifestOnlyThen) {
    writeFile(shipped, manifestJson(base(), "1.0.0",
                                    {{"same.txt", asset("same")}, {"icon.png", asset("old icon")}}));
    // same.txt keeps its digest, icon.png changes and promo.json is new, so two of the three
    // entries need a download. same.txt is not served at all; asking for it would get a 404.
    std::string remote = manifestJson(base(), "1.0.1",
                                      {{"same.txt", asset("same")},
                                       {"icon.png", asset("new icon")},
                                       {"promo/promo.json", asset("{\"version\":\"1\"}")}});
    content.manifest = remote;
    content.serve("/pkg/icon.png", "new icon");
    content.serve("/pkg/promo/promo.json", "{\"version\":\"1\"}");

    makeManager();
    EXPECT_FALSE(manager->isUsingStorageManifest());
    // With nothing in storage there is no folder to put in front of the search path yet.
    EXPECT_TRUE(searchPathCalls.empty());
    manager->checkUpdate();
    // The state changes within checkUpdate() itself, before the queue has been pumped.
    EXPECT_EQ(manager->getState(), AssetsManager::State::CHECKING);
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FINISHED) << events.back().message;

    EXPECT_EQ(events.front().code, Code::NEW_VERSION_FOUND);
    auto updated = assetEvents(Code::ASSET_UPDATED);
    // The files may finish in either order, so the test does not depend on it.
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, (std::vector<std::string>{"icon.png", "promo/promo.json"}));
    EXPECT_TRUE(assetEvents(Code::ERROR_UPDATING).empty());
    std::vector<float> percents;
    for (const auto& e : events) {
        if (e.code == Code::UPDATE_PROGRESSION) percents.push_back(e.percent);
    }
    // Progress counts finished downloads: 1 of 2 is 50 and 2 of 2 is 100. The unchanged file is
    // left out, as three files would give thirds. Sizes don't matter either, since 8 and 15 bytes
    // would make the first step about 35 or 65.
    EXPECT_EQ(percents, (std::vector<float>{50.0f, 100.0f}));

    EXPECT_EQ(readFile(storage / "icon.png"), "new icon");
    EXPECT_EQ(readFile(storage / "promo/promo.json"), "{\"version\":\"1\"}");
    EXPECT_EQ(readFile(storage / "project.manifest"), remote);
    // Lists everything below root, so a leftover staging folder or temporary file would fail here.
    // same.txt is absent from storage because the shipped copy still serves.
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
    // The pool may still hold the old manager after the reset; clearing it lets the next one start
    // alone, as after a restart.
    AutoreleasePool::getInstance()->clear();
    makeManager();
    EXPECT_TRUE(manager->isUsingStorageManifest());
    EXPECT_EQ(manager->getLocalVersion(), "1.0.1");
    // One call came from the finished update and one from creating this manager, before any check.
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
    // The first two cases spoil the content of a.txt, the others use a name that must be refused
    // although the content is right. The NUL name states its length, 5 characters, the NUL and 4
    // more, since a plain C string would end at a.txt.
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
        writeFile(shipped, manifestJson(base(), "1.0.0", {{"a.txt", asset("old")}}));
        // Version 1.1.0 is newer than the shipped 1.0.0, so the manager works from the storage
        // folder.
        std::string stored = manifestJson(base(), "1.1.0", {{"a.txt", asset("old")}});
        writeFile(storage / "a.txt", "old");
        writeFile(storage / "project.manifest", stored);

        std::map<std::string, Asset> assets{{"a.txt", asset("old")}, {"b.txt", asset("b")}};
        // For the two a.txt cases this overwrites the unchanged entry; for the others it adds a
        // third one. Either way exactly one entry is bad, and b.txt is a good download beside it.
        assets[c.name] = asset(fresh);
        content.manifest = manifestJson(base(), "1.2.0", assets);
        content.serve("/pkg/b.txt", "b");
        content.serve("/pkg/a.txt", c.served, c.mode);
        // Serves the right content where a resolved ../escape.txt would lead, and where it would
        // be with the parent steps dropped. A request for the bad name could then succeed, so a
        // 404 can't hide a missing name check.
        content.serve("/escape.txt", fresh);
        content.serve("/pkg/escape.txt", fresh);

        makeManager();
        manager->checkUpdate();
        ASSERT_EQ(runUntilSettled(), Code::UPDATE_FAILED);
        EXPECT_EQ(manager->getFailedAssets(), std::vector<std::string>{c.name});
        EXPECT_EQ(assetEvents(Code::ERROR_UPDATING), std::vector<std::string>{c.name});
        EXPECT_EQ(manager->getState(), AssetsManager::State::FAIL_TO_UPDATE);

        // The version in place stays whole; the good file of the new one waits in the staging folder.
        EXPECT_EQ(readFile(storage / "a.txt"), "old");
        EXPECT_EQ(readFile(storage / "project.manifest"), stored) << "manifest replaced before every file verified";
        EXPECT_EQ(filesUnder(storage), (std::vector<std::string>{"a.txt", "project.manifest"}))
            << "a file of the new version beside the old manifest";
        EXPECT_EQ(readFile(staging() / "b.txt"), "b");
        EXPECT_FALSE(fs::exists(staging() / "project.manifest"));
        EXPECT_FALSE(fs::exists("/tmp/quimbarra-escape.txt"));
        // makeManager() creates the new manager before the assignment releases the old one.
        // Releasing it here keeps managers of two cases from existing together and ends this one
        // before its folder is wiped.
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

TEST_F(AssetsManagerTest, FailedFilesDownloadAgainAndThenTheUpdateFinishes) {
    writeFile(shipped, manifestJson(base(), "1", {}));
    std::string remote = manifestJson(base(), "2", {{"a.txt", asset("aaaa")}, {"b.txt", asset("bbbb")}});
    content.manifest = remote;
    content.serve("/pkg/a.txt", "aaaa");
    content.serve("/pkg/b.txt", "bbbb", Reply::Mode::DropHalfway);
    makeManager();
    manager->update(); // checks first
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FAILED);
    EXPECT_EQ(manager->getFailedAssets(), std::vector<std::string>{"b.txt"});
    // One missing file holds back the whole version: no manifest in storage and no new search
    // path, although a.txt arrived intact.
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));
    EXPECT_TRUE(searchPathCalls.empty());

    content.serve("/pkg/b.txt", "bbbb");
    // Marks where the retry's requests begin in the server's record.
    size_t before = server->requests().size();
    events.clear();
    manager->downloadFailedAssets();
    ASSERT_EQ(runUntilSettled(), Code::UPDATE_FINISHED);
    auto targets = requestedTargets();
    // The retry asks for b.txt alone. Fetching the manifest or a.txt again would add entries here.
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
    // The shipped version is 1.9. The parts compare as numbers, so 1.8.9 is older, 8 being less
    // than 9, while 1.10 is newer, 10 being more than 9; compared as text, 1.10 would come first.
    const Case cases[] = {
        {"no local manifest", false, 200, "2", Code::ERROR_NO_LOCAL_MANIFEST},
        {"remote missing", true, 404, "2", Code::ERROR_DOWNLOAD_MANIFEST},
        {"remote server error", true, 500, "2", Code::ERROR_DOWNLOAD_MANIFEST},
        {"remote not a manifest", true, 200, "", Code::ERROR_PARSE_MANIFEST},
        {"same version", true, 200, "1.9", Code::ALREADY_UP_TO_DATE},
        {"older version", true, 200, "1.8.9", Code::ALREADY_UP_TO_DATE},
        {"newer version", true, 200, "1.10", Code::NEW_VERSION_FOUND},
    };
    // Lets NEW_VERSION_FOUND be the outcome instead of the start of an update.
    autoUpdate = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        if (c.haveShipped) writeFile(shipped, manifestJson(base(), "1.9", {}));
        content.manifestStatus = c.manifestStatus;
        // The garbage is valid JSON with wrong types, a number as version and an array as assets,
        // so the manifest's own checks have to refuse it.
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
              manifestJson(base(), "1.1", {{"icon.png", asset("from update 1.1")}}));
    writeFile(shipped, manifestJson(base(), "2.0", {{"icon.png", asset("shipped")}}));
    // Creating the manager does all the work: the stored 1.1 loses to the shipped 2.0 and its
    // files are deleted without a check being started.
    makeManager();
    EXPECT_FALSE(manager->isUsingStorageManifest());
    EXPECT_EQ(manager->getLocalVersion(), "2.0");
    EXPECT_FALSE(fs::exists(storage / "icon.png")) << "stale file would shadow the shipped one";
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));
    EXPECT_TRUE(searchPathCalls.empty());
}

TEST_F(AssetsManagerTest, ReleasingTheManagerMidDownloadStopsWithoutEvents) {
    writeFile(shipped, manifestJson(base(), "1", {}));
    content.manifest = manifestJson(base(), "2", {{"slow.bin", asset("x")}});
    content.serve("/pkg/slow.bin", "", Reply::Mode::Silent);
    makeManager();
    manager->update();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The first request is the manifest and the second the file, so two requests mean that the
    // download has begun.
    while (server->requests().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server->requests().size(), 2u);
    size_t seen = events.size();
    auto start = std::chrono::steady_clock::now();
    manager.reset();
    AutoreleasePool::getInstance()->clear();
    // The limit lies below the 2000 ms total timeout, so a release that waited for the request to
    // time out would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    // Work that was queued before the release may run now; it must not report anything for the
    // manager that is gone.
    queue.runPending();
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(fs::exists(storage / "slow.bin.part"));
}

// A link planted in the storage (or where the staging folder goes) must
// lead no write outside and no outside file into the update.
TEST_F(AssetsManagerTest, SymbolicLinksInTheStorageAreNeverFollowed) {
    struct Case {
        const char* what;
        std::string link;  // below writable/
        bool toFolder;     // the link points at the outside folder, else at a file in it
    };
    // Each link sits where the manager would read, write or create something during the update.
    // Links to a folder test paths that lead through them, links to a file test opening the file
    // itself.
    const Case cases[] = {
        {"folder of a new file", "update/promo", true},
        {"temporary of a changed file", "update/icon.png.part", false},
        {"temporary of the manifest", "update/project.manifest.part", false},
        {"unchanged file", "update/same.txt", false},
        {"staging folder", "update.next", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        content.files.clear();
        const fs::path outside = root / "outside";
        writeFile(outside / "precious.txt", "precious");
        writeFile(shipped, manifestJson(base(), "1.0", {}));
        writeFile(storage / "same.txt", "same");
        writeFile(storage / "icon.png", "old icon");
        writeFile(storage / "project.manifest",
                  manifestJson(base(), "1.1", {{"same.txt", asset("same")}, {"icon.png", asset("old icon")}}));
        const fs::path link = root / "writable" / c.link;
        // Creating a link fails if the name is taken, as it is for same.txt.
        fs::remove_all(link);
        fs::create_symlink(c.toFolder ? outside : outside / "precious.txt", link);

        const std::string remote = manifestJson(
            base(), "1.2",
            {{"same.txt", asset("same")}, {"icon.png", asset("new icon")}, {"promo/promo.json", asset("promo")}});
        content.manifest = remote;
        // The entry is the same in 1.1 and 1.2, yet it is served, because in the case where the
        // stored copy is a link the manager needs a real file from elsewhere.
        content.serve("/pkg/same.txt", "same");
        content.serve("/pkg/icon.png", "new icon");
        content.serve("/pkg/promo/promo.json", "promo");
        makeManager();
        manager->checkUpdate();
        ASSERT_EQ(runUntilSettled(), Code::UPDATE_FINISHED) << events.back().message;

        // The listing shows that nothing was added outside, and the next check that the existing
        // file was not overwritten.
        EXPECT_EQ(filesUnder(outside), std::vector<std::string>{"precious.txt"});
        EXPECT_EQ(readFile(outside / "precious.txt"), "precious");
        EXPECT_EQ(filesUnder(storage), (std::vector<std::string>{"icon.png", "project.manifest", "promo/promo.json",
                                                                 "same.txt"}));
        // Looks at the entries themselves, not at their targets: the planted link must be gone
        // from the result too.
        for (const auto& entry : fs::recursive_directory_iterator(root / "writable")) {
            EXPECT_FALSE(entry.is_symlink()) << entry.path();
        }
        EXPECT_EQ(readFile(storage / "same.txt"), "same");
        EXPECT_EQ(readFile(storage / "icon.png"), "new icon");
        EXPECT_EQ(readFile(storage / "project.manifest"), remote);
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

// Whatever moment a crash hits, the next start finds one whole version in
// the storage folder and nothing of the others.
TEST_F(AssetsManagerTest, AStartAfterACrashFindsOneCompleteVersion) {
    const fs::path writable = root / "writable";
    const fs::path staged = staging();
    const fs::path aside = storage.string() + ".old";
    // The manifest marks a version as complete; without it the folder stands for an interrupted
    // download. The level text contains the version, so the content shows which folder it came
    // from.
    auto version = [this](const fs::path& folder, const std::string& v, bool complete) {
        writeFile(folder / "level.tmx", "level of " + v);
        if (complete) writeFile(folder / "project.manifest", manifestJson(base(), v, {{"level.tmx", asset("level of " + v)}}));
    };
    struct Case {
        const char* what;
        // Creates the folders as the crash left them.
        std::function<void()> leave;
        std::string expected;
    };
    // The expected versions follow one rule. A storage folder that is present wins, even over a
    // whole staged version, as in the last case. If it is missing, the staged version takes its
    // place when it has its manifest; otherwise the folder set aside comes back.
    const Case cases[] = {
        {"while downloading", [&] { version(storage, "1.1", true); version(staged, "1.2", false); }, "1.1"},
        {"storage set aside, staged version whole", [&] { version(aside, "1.1", true); version(staged, "1.2", true); }, "1.2"},
        {"storage set aside, staged version partial", [&] { version(aside, "1.1", true); version(staged, "1.2", false); }, "1.1"},
        {"after the switch", [&] { version(storage, "1.2", true); version(aside, "1.1", true); }, "1.2"},
        {"staged version whole, not yet switched", [&] { version(storage, "1.1", true); version(staged, "1.2", true); }, "1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        writeFile(shipped, manifestJson(base(), "1.0", {}));
        c.leave();
        makeManager();
        EXPECT_TRUE(manager->isUsingStorageManifest());
        EXPECT_EQ(manager->getLocalVersion(), c.expected);
        // Listing the parent folder proves that neither the staging folder nor the one set aside
        // is left over. This happens on creation, without a check.
        EXPECT_EQ(filesUnder(writable), (std::vector<std::string>{"update/level.tmx", "update/project.manifest"}));
        EXPECT_EQ(readFile(storage / "level.tmx"), "level of " + c.expected);
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

TEST_F(AssetsManagerTest, ADrippingServerIsCutOffByTheLowSpeedLimit) {
    // Raises the total timeout to 60 s so that it can't be what ends the transfer. 200 bytes in 20
    // s is 10 bytes per second, far below the limit of 1000, and the one-second window leaves time
    // to report within kWaitSeconds.
    changeConfig([](AssetsManager::Config& config) {
        config.http.totalTimeoutMs = 60000;
        config.http.lowSpeedBytesPerSecond = 1000;
        config.http.lowSpeedSeconds = 1;
    });
    const std::string body(200, 'd');  // 20 s at one byte per drip
    const std::string error = failedOneFileUpdate("slow.bin", asset(body), body, Reply::Mode::Drip);
    EXPECT_NE(error.find("too slow"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));
}

TEST_F(AssetsManagerTest, UpdatesBeyondTheLimitsAreRefusedBeforeAnyDownload) {
    changeConfig([](AssetsManager::Config& config) {
        config.limits.maxAssets = 2;
        config.limits.maxTotalBytes = 10;
        config.limits.maxAssetBytes = 8;
    });
    struct Case {
        const char* what;
        std::map<std::string, Asset> assets;
        const char* reason;
    };
    // Each case breaks one limit and keeps the others: three files of 1 byte each, two files of 6
    // bytes that make 12 in all, and one file of 9 bytes, which is still under the total of 10.
    const Case cases[] = {
        {"too many files", {{"a", asset("1")}, {"b", asset("2")}, {"c", asset("3")}}, "holds 3 files, more than 2"},
        {"too many bytes in all", {{"a", asset("666666")}, {"b", asset("777777")}}, "more than 10 bytes"},
        {"one file too large", {{"a", asset("999999999")}}, "announced with 9 bytes, more than 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        writeFile(shipped, manifestJson(base(), "1", {}));
        content.manifest = manifestJson(base(), "2", c.assets);
        // The files can be fetched, so an attempted download would show in the request record.
        for (const auto& [name, a] : c.assets) content.serve("/pkg/" + name, "x");
        size_t before = server->requests().size();
        makeManager();
        manager->update();
        ASSERT_EQ(runUntilSettled(), Code::ERROR_PARSE_MANIFEST);
        EXPECT_NE(events.back().message.find(c.reason), std::string::npos) << events.back().message;
        auto targets = requestedTargets();
        // Only the manifest was requested, which means that the refusal came from the announced
        // numbers alone.
        EXPECT_EQ(std::vector<std::string>(targets.begin() + static_cast<long>(before), targets.end()),
                  std::vector<std::string>{"/project.manifest"});
        EXPECT_EQ(manager->getState(), AssetsManager::State::UNCHECKED);
        EXPECT_FALSE(fs::exists(staging()));
        manager.reset();
        AutoreleasePool::getInstance()->clear();
    }
}

// The digest alone would pass a file whose manifest entry understates its size.
TEST_F(AssetsManagerTest, AFileLongerThanAnnouncedIsCutOff) {
    const std::string body(1000, 'b');
    const std::string error = failedOneFileUpdate("big.bin", Asset{Sha256::ofString(body), 4}, body);
    // The digest matches the full 1000 bytes, so only the announced size of 4 can stop this file.
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(storage / "big.bin"));
}

TEST(StorageFilesTest, SwitchingPutsTheNewFolderInPlaceAndRemovesTheOld) {
    const fs::path dir = fs::path(QB_TEST_OUTPUT) / "assets" / "switch";
    const std::string current = (dir / "update").string(), next = current + ".next", old = current + ".old";
    // Runs both ways of switching, with and without a folder already in place. All four
    // combinations must end the same, with the new files under the current name and the other two
    // names gone.
    for (bool exchange : {true, false}) {
        for (bool hadCurrent : {true, false}) {
            SCOPED_TRACE(std::string(exchange ? "exchange" : "move aside") + (hadCurrent ? "" : ", no folder yet"));
            fs::remove_all(dir);
            if (hadCurrent) writeFile(fs::path(current) / "a.txt", "old");
            writeFile(fs::path(next) / "a.txt", "new");
            writeFile(fs::path(next) / "sub" / "b.txt", "new b");
            std::string error;
            ASSERT_TRUE(switchStorageFolders(current, next, old, error, exchange)) << error;
            EXPECT_EQ(readFile(fs::path(current) / "a.txt"), "new");
            EXPECT_EQ(readFile(fs::path(current) / "sub" / "b.txt"), "new b");
            EXPECT_FALSE(fs::exists(next));
            EXPECT_FALSE(fs::exists(old));
        }
    }
}

TEST(StorageFilesTest, WritingAndReadingRefuseLinksOnTheWay) {
    const fs::path dir = fs::path(QB_TEST_OUTPUT) / "assets" / "links";
    // Links left by an earlier run would make the create_symlink() calls below throw.
    fs::remove_all(dir);
    writeFile(dir / "outside" / "x.txt", "outside");
    writeFile(dir / "root" / "real" / "x.txt", "inside");
    fs::create_symlink(dir / "outside", dir / "root" / "linked");
    fs::create_symlink(dir / "outside" / "x.txt", dir / "root" / "x.txt");
    // Occupies the temporary name used when y.txt is written, so a write that followed it would
    // change the outside file.
    fs::create_symlink(dir / "outside" / "x.txt", dir / "root" / "real" / "y.txt.part");
    UniqueFd root = openStorageFolder((dir / "root").string(), false);
    ASSERT_TRUE(root);
    // A link is also refused as the storage folder itself, not just below it.
    EXPECT_FALSE(openStorageFolder((dir / "root" / "linked").string(), false));

    // read is the result expected before anything is written for the case, writes whether the
    // write that follows must succeed.
    struct Case { const char* relative; StorageRead read; bool writes; };
    // A missing folder, as in none/x.txt, reads as missing and is created by the write. A link in
    // the last place is refused for reading but can be replaced by a new file, while a linked
    // folder or a linked temporary stops the write.
    const Case cases[] = {
        {"real/x.txt", StorageRead::Read, true},
        {"nothing.txt", StorageRead::Missing, true},
        {"none/x.txt", StorageRead::Missing, true},
        {"linked/x.txt", StorageRead::Refused, false},  // a linked folder on the way
        {"x.txt", StorageRead::Refused, true},          // the file is a link: replaced, not followed
        {"real/y.txt", StorageRead::Missing, false},    // its temporary is taken
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(readStorageFile(root.get(), c.relative, [&](const char* d, size_t n) {
                      bytes.append(d, n);
                      return true;
                  }),
                  c.read)
            << c.relative;
        std::string error;
        EXPECT_EQ(writeStorageFile(root.get(), c.relative, "written", error), c.writes) << c.relative << ": " << error;
        // Checked after every case, so the trace names the path whose write went through a link.
        EXPECT_EQ(readFile(dir / "outside" / "x.txt"), "outside") << c.relative;
        if (c.writes) {
            EXPECT_EQ(readFile(dir / "root" / c.relative), "written") << c.relative;
        }
    }
    // Counts the entries of the outside folder; a second one would be a file created through the
    // linked folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "outside"), fs::directory_iterator()), 1);
}

TEST(ManifestTest, SafeAssetPathRefusesNamesThatLeaveTheStorage) {
    struct Case { std::string name; std::string safe; };
    // An empty result means refused. The path is resolved step by step: promo/../a.txt goes one
    // down and one up and stays inside, promo/../../a.txt goes up once more and leaves. Names that
    // resolve to the folder itself, such as promo/.., are refused too because they name no file.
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
    // 64 upper-case hex digits, so that the accepted case also shows the conversion to lower case
    // checked at the end.
    std::string digest(64, 'A');
    std::string entry = "{\"sha256\":\"" + digest + "\",\"size\":12}";
    struct Case { std::string json; bool ok; };
    // The accepted cases have no URLs, so version and assets are all that parsing requires. The
    // refused ones each spoil one thing: a missing or mistyped field, a digest that is too short
    // or contains the non-hex letter g, a size that is absent, negative, text or fractional, or
    // the JSON itself.
    const Case cases[] = {
        {"{\"version\":\"1\",\"assets\":{\"a\":" + entry + "}}", true},
        {"{\"version\":\"1\",\"assets\":{}}", true},
        {"{\"version\":1,\"assets\":{}}", false},
        {"{\"assets\":{}}", false},
        {"{\"version\":\"1\"}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"abc\",\"size\":1}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + std::string(64, 'g') + "\",\"size\":1}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":\"" + digest + "\"}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + digest + "\"}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + digest + "\",\"size\":-1}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + digest + "\",\"size\":\"12\"}}}", false},
        {"{\"version\":\"1\",\"assets\":{\"a\":{\"sha256\":\"" + digest + "\",\"size\":1.5}}}", false},
        {"[1,2]", false},
        {"{\"version\":\"1\",", false},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_EQ(Manifest::parse(c.json, m, error), c.ok) << c.json;
        // The error text must be set exactly when parsing fails, so callers can rely on either.
        EXPECT_EQ(error.empty(), c.ok) << c.json;
    }
    Manifest m;
    std::string error;
    // Depends on the first case being the accepted one that has an entry; keep it there when
    // adding cases.
    ASSERT_TRUE(Manifest::parse(cases[0].json, m, error));
    EXPECT_EQ(m.assets.at("a").sha256, std::string(64, 'a')) << "digests are kept in lower case";
    EXPECT_EQ(m.assets.at("a").size, 12u);
}

TEST(ManifestTest, UpdateLimitsCountFilesAndAnnouncedBytes) {
    UpdateLimits limits;
    limits.maxAssets = 3;
    limits.maxTotalBytes = 100;
    limits.maxAssetBytes = 60;
    // Makes a manifest with the files f0, f1 and so on. All get the same digest, since only their
    // number and sizes matter here.
    auto manifestOf = [](std::vector<uint64_t> sizes) {
        Manifest m;
        for (size_t i = 0; i < sizes.size(); ++i) m.assets["f" + std::to_string(i)] = {std::string(64, 'a'), sizes[i]};
        return m;
    };
    struct Case { std::vector<uint64_t> sizes; const char* refusal; };
    // The limits themselves are allowed: 3 files, 60 bytes for one file and 60 + 40 = 100 in all
    // pass, while 4 files, 61 bytes and 60 + 41 = 101 are refused.
    const Case cases[] = {
        {{}, ""},
        {{60, 40}, ""},
        {{1, 1, 1}, ""},
        {{1, 1, 1, 1}, "holds 4 files, more than 3"},
        {{61}, "announced with 61 bytes, more than 60"},
        {{60, 41}, "more than 100 bytes"},
        {{UINT64_MAX}, "more than 60"},
    };
    for (const Case& c : cases) {
        std::string refusal = checkUpdateLimits(manifestOf(c.sizes), limits);
        // An accepted manifest needs its own comparison, because searching for an empty string
        // succeeds in any text and would let a refusal pass.
        if (*c.refusal == '\0') EXPECT_EQ(refusal, "") << c.sizes.size();
        else EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
    // Lifts the limit for a single file, so that the huge entries get past it and reach the check
    // of the total.
    limits.maxAssetBytes = UINT64_MAX;
    EXPECT_NE(checkUpdateLimits(manifestOf({UINT64_MAX, UINT64_MAX}), limits).find("more than 100 bytes"), std::string::npos)
        << "the sum must not wrap";
}

TEST(ManifestTest, VersionsCompareNumericallyPartByPart) {
    struct Case { std::string a, b; int sign; };
    // Missing parts count as zero, so 1.0 equals 1.0.0 and is less than 1.0.1. Where the numbers
    // are equal, the letters after them decide, as in 1.0b against 1.0a.
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.0", "1.0.0", 0}, {"1.10", "1.9", 1}, {"1.9", "1.10", -1},
        {"2", "1.99.99", 1}, {"1.0.1", "1.0", 1}, {"1.0b", "1.0a", 1},
    };
    for (const Case& c : cases) {
        int r = compareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since just its sign matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(Sha256::ofString(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::ofString("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that can't be read gives an empty string and not the digest of empty input, so the
    // two can be told apart.
    EXPECT_EQ(Sha256::ofFile("/nonexistent/file"), "");
}
