#pragma once
// Content updates: compares the local manifest with the remote one and puts
// the new version together in a staging folder beside the storage folder
// (changed files downloaded, unchanged ones of an earlier update copied),
// verifying every file's size and SHA-256. Only a complete version replaces
// the storage folder, at once and under the same name, so the search path
// and fixed paths into it keep working and the game never sees two versions
// mixed. No symbolic link in the folders is followed. All events arrive on
// the main thread, through the configured main-thread queue.
//
// Typical driver:
//   NEW_VERSION_FOUND -> update(); UPDATE_FAILED -> downloadFailedAssets();
//   ERROR_NO_LOCAL_MANIFEST, ALREADY_UP_TO_DATE, UPDATE_FINISHED -> done.

#include "engine/base/Ref.h"
#include "engine/network/HttpSettings.h"
#include "engine/network/Manifest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qe {

class AssetsManager;
class MainThreadQueue;

class AssetsManagerEvent {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
    };

    AssetsManagerEvent(AssetsManager* manager, EventCode code, std::string assetId = {}, std::string message = {},
                       float percent = 0.0f)
        : _manager(manager), _code(code), _assetId(std::move(assetId)), _message(std::move(message)),
          _percent(percent) {}

    EventCode getEventCode() const { return _code; }
    AssetsManager* getAssetsManager() const { return _manager; }
    // The manifest name of the file an ASSET_UPDATED or ERROR_UPDATING is about.
    const std::string& getAssetId() const { return _assetId; }
    // Why an error happened (address, status, expected digest).
    const std::string& getMessage() const { return _message; }
    // Share of this run's files done, 0 to 100 (UPDATE_PROGRESSION).
    float getPercent() const { return _percent; }

private:
    AssetsManager* _manager;
    EventCode _code;
    std::string _assetId;
    std::string _message;
    float _percent;
};

class AssetsManager : public Ref {
public:
    enum class State { UNCHECKED, CHECKING, NEED_UPDATE, UP_TO_DATE, UPDATING, FAIL_TO_UPDATE };
    using EventCallback = std::function<void(AssetsManagerEvent* event)>;

    // Wiring shared by every manager, set once by the program before create().
    struct Config {
        MainThreadQueue* queue = nullptr; // not owned
        // Maps the manifest name given to create() to a full path ("" when absent); identity if unset.
        std::function<std::string(const std::string& name)> resolvePath;
        // Called with the storage directory whenever its content is in effect:
        // at creation when it holds a valid earlier update, and after an update.
        std::function<void(const std::string& dir)> prependSearchPath;
        HttpSettings http = defaultHttpSettings();
        UpdateLimits limits;
    };
    static void setConfig(const Config& config);
    static const Config& getConfig();
    static HttpSettings defaultHttpSettings();

    // Reads the local manifest now: the one in the storage directory from an
    // earlier update when it is not older than the shipped one, else the
    // shipped one. Autoreleased.
    static AssetsManager* create(const std::string& manifestPath, const std::string& storagePath);
    // Cancels a running check or download and waits for it.
    ~AssetsManager() override;

    void setEventCallback(EventCallback callback) { _callback = std::move(callback); }
    // Fetches the newest manifest from `url` instead of the local manifest's
    // address (a local content server); the files still come from the
    // package address that manifest names.
    void setRemoteManifestUrl(const std::string& url) { _local.remoteManifestUrl = url; }

    // Fetches the remote manifest: NEW_VERSION_FOUND or ALREADY_UP_TO_DATE,
    // or one of the manifest errors (ERROR_PARSE_MANIFEST also for one beyond
    // the configured limits). Ignored while checking or updating.
    void checkUpdate();
    // Downloads what the remote manifest changed (checking first if needed):
    // ASSET_UPDATED / ERROR_UPDATING and UPDATE_PROGRESSION per file, then
    // UPDATE_FINISHED or UPDATE_FAILED.
    void update();
    // After UPDATE_FAILED: downloads only the files that failed.
    void downloadFailedAssets();

    State getState() const { return _state; }
    const std::vector<std::string>& getFailedAssets() const { return _failed; }
    const std::string& getLocalVersion() const { return _local.version; }
    const std::string& getRemoteVersion() const { return _remote.version; }
    // With a trailing '/'.
    const std::string& getStoragePath() const { return _storage; }
    bool isUsingStorageManifest() const { return _localInStorage; }

private:
    struct Link;
    struct FileResult {
        std::string name;
        bool ok = false;
        std::string error;
    };

    AssetsManager(const std::string& manifestPath, const std::string& storagePath);
    void loadLocalManifest(const std::string& manifestPath);
    void purgeStorage();
    void startCheck();
    void onChecked(bool downloaded, const std::string& error, const std::string& raw);
    void startDownloads(std::vector<std::string> names, std::vector<std::string> carried, bool fresh);
    void onFileDone(const FileResult& result, size_t done, size_t total);
    void onDownloadsDone(std::vector<std::string> failed, const std::string& manifestError);
    void emit(AssetsManagerEvent::EventCode code, const std::string& assetId = {}, const std::string& message = {},
              float percent = 0.0f);
    // Runs fn(this) on the main thread, unless the manager is gone by then.
    void post(std::function<void(AssetsManager*)> fn);
    void runWorker(std::function<void()> task);

    struct Folders {
        std::string current;  // the storage folder, without the trailing '/'
        std::string next;     // the staging folder
        std::string old;      // the storage set aside during a switch
    };

    Config _config;
    std::string _storage;
    Folders _folders;
    std::string _manifestFileName;
    Manifest _local;
    bool _hasLocal = false;
    bool _localInStorage = false;
    Manifest _remote;
    std::string _remoteRaw;
    State _state = State::UNCHECKED;
    bool _updateAfterCheck = false;
    std::vector<std::string> _failed;
    EventCallback _callback;
    std::shared_ptr<Link> _link;
    std::atomic<bool> _cancel{false};
    std::thread _worker;
};

} // namespace qe
