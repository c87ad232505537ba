/*
 * Runs content updates in two stages, a manifest check and a staged download, each on a worker
 * thread started by runWorker(). The worker uses copies of the manifests and settings taken at the
 * start, and hands its results to post(), whose closures run onChecked(), onFileDone() and
 * onDownloadsDone() from the main-thread queue. Those handlers move _state, which decides what
 * checkUpdate(), update() and downloadFailedAssets() may start, and they tell the listener through
 * emit(). The destructor cancels and joins the worker, so a task may use the manager for as long
 * as it runs.
 */
#include "engine/network/AssetsManager.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/Sha256.h"
#include "engine/network/StorageFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace qe {

namespace fs = std::filesystem;

namespace {

// 1 MiB. startCheck() takes the smaller of this and the configured response limit.
constexpr size_t kMaxManifestBytes = 1u << 20;
constexpr long kAssetTotalTimeoutMs = 120000;
constexpr float kFullPercent = 100.0f;
// Beside the storage folder: where an update is put together, and where
// the storage goes aside when two names cannot be exchanged at once.
constexpr const char* kNextSuffix = ".next";
constexpr const char* kOldSuffix = ".old";

// A function-local static is built on first use, so setConfig() works even during static
// initialisation.
AssetsManager::Config& sharedConfig() {
    static AssetsManager::Config config;
    return config;
}

std::string withTrailingSlash(std::string dir) {
    // An empty path stays empty; adding a slash would turn it into the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// symlink_status() looks at the entry itself, so a link to a file does not count, and neither does
// a missing path.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// Encodes one segment at a time, so the '/' between folders never reaches percentEncode() and
// remains a separator. The last segment has no slash after it and is added on return.
std::string assetURL(const std::string& packageUrl, const std::string& relativePath) {
    std::string url = withTrailingSlash(packageUrl);
    std::string segment;
    for (char c : relativePath) {
        if (c == '/') {
            url += HttpClient::percentEncode(segment) + '/';
            segment.clear();
        } else {
            segment += c;
        }
    }
    return url + HttpClient::percentEncode(segment);
}

// Streams one file into the staging folder, hashing as it arrives; it takes
// its name there only when its size and digest match. Worker thread.
bool downloadAsset(const std::string& name, const Manifest& remote, int staging, const HttpSettings& settings,
                   const std::atomic<bool>& cancel, std::string& error) {
    std::string relative = safeAssetPath(name);
    if (relative.empty()) {
        error = "refused unsafe file name '" + name + "'";
        return false;
    }
    // at() throws for a name the manifest lacks, so callers must pass names taken from this same
    // manifest.
    const ManifestAsset& expected = remote.assets.at(name);
    StorageFileWriter writer;
    if (!writer.open(staging, relative, error)) return false;
    Sha256 hash;
    uint64_t received = 0;
    bool written = true;
    // written outlives the sink so that a disk failure can be told from a network failure once the
    // transfer has ended.
    BodySink sink = [&](const char* data, size_t size) {
        received += size;
        hash.update(data, size);
        written = writer.write(data, size);
        return written;
    };
    // A byte past the announced size can only make the file wrong.
    HttpSettings capped = settings;
    // The smaller limit wins, and it always fits size_t because it never exceeds maxResponseBytes.
    // A short body is still possible and is caught by the size check below.
    capped.maxResponseBytes = static_cast<size_t>(std::min<uint64_t>(settings.maxResponseBytes, expected.size));
    TransferRequest request;
    request.url = assetURL(remote.packageUrl, relative);
    TransferResult result = performTransfer(request, capped, sink, &cancel);
    std::string digest = hash.finishHex();

    // The order picks the most direct cause: a refused write can also leave the transfer
    // incomplete, and a wrong size would also give a wrong digest. Just the last branch commits
    // the file.
    if (!written) {
        error = "cannot write " + relative;
    } else if (!result.completed) {
        error = request.url + ": " + result.error;
    } else if (result.code != 200) {
        error = request.url + ": HTTP status " + std::to_string(result.code);
    } else if (received != expected.size) {
        error = request.url + ": " + std::to_string(received) + " bytes, manifest says " + std::to_string(expected.size);
    } else if (digest != expected.sha256) {
        error = request.url + ": SHA-256 " + digest + ", manifest says " + expected.sha256;
    } else {
        return writer.commit(error);
    }
    return false;
}

// startDownloads() downloads a Damaged file again but leaves a NotThere one alone.
enum class CarryOver { Copied, NotThere, Damaged };

// Copies an unchanged file of the version in place into the staging folder,
// checking it against its digest on the way. Files the storage never held
// come from the program's own resources and stay there.
CarryOver carryOver(int storage, int staging, const std::string& relative, const std::string& sha256) {
    StorageFileWriter writer;
    std::string error;
    bool opened = false;
    bool ok = true;
    Sha256 hash;
    auto sink = [&](const char* data, size_t size) {
        // Opened on the first bytes, so a source that is missing leaves nothing behind in the
        // staging folder.
        if (!opened) ok = opened = writer.open(staging, relative, error);
        hash.update(data, size);
        return ok && (ok = writer.write(data, size));
    };
    StorageRead read = readStorageFile(storage, relative, sink);
    if (read == StorageRead::Missing) return CarryOver::NotThere;
    if (read == StorageRead::Read && !opened) ok = opened = writer.open(staging, relative, error); // empty file
    // Short-circuiting keeps commit() last: it runs once the read, the writes and the digest have
    // all succeeded.
    if (read != StorageRead::Read || !ok || hash.finishHex() != sha256 || !writer.commit(error)) return CarryOver::Damaged;
    return CarryOver::Copied;
}

} // namespace

// Lets closures posted by the worker find the manager, or learn it is gone.
struct AssetsManager::Link {
    // Cleared by the destructor and tested by the closures of post(). It has no lock, so the
    // manager must be destroyed on the thread that runs the queue.
    AssetsManager* manager = nullptr;
};

// Each manager copies the configuration when it is built, so a later call does not reach existing
// managers.
void AssetsManager::setConfig(const Config& config) { sharedConfig() = config; }

const AssetsManager::Config& AssetsManager::getConfig() { return sharedConfig(); }

HttpSettings AssetsManager::defaultHttpSettings() {
    HttpSettings settings;
    settings.maxResponseBytes = static_cast<size_t>(UpdateLimits::kMaxAssetBytes);
    settings.totalTimeoutMs = kAssetTotalTimeoutMs;
    return settings;
}

AssetsManager* AssetsManager::create(const std::string& manifestPath, const std::string& storagePath) {
    auto* manager = new AssetsManager(manifestPath, storagePath);
    manager->autorelease();
    return manager;
}

AssetsManager::AssetsManager(const std::string& manifestPath, const std::string& storagePath)
    : _config(sharedConfig()), _storage(withTrailingSlash(storagePath)),
      _manifestFileName(fs::path(manifestPath).filename().string()), _link(std::make_shared<Link>()) {
    _link->manager = this;
    if (!_config.queue) logDebug("update: no main-thread queue configured, no events will arrive");
    // The slash has to go before the suffixes are added: "data/" would give "data/.next" inside
    // the storage folder, where "data" gives "data.next" beside it. Recovery then runs ahead of
    // loadLocalManifest(), so the manifest is read from the recovered folder.
    const std::string folder = withoutTrailingSlash(_storage);
    _folders = {folder, folder + kNextSuffix, folder + kOldSuffix};
    // A staged version is complete once its manifest is in it: that is written last.
    recoverStorageFolders(_folders.current, _folders.next, _folders.old,
                          [this](const std::string& staged) { return isRegularFile(staged + "/" + _manifestFileName); });
    std::error_code ec;
    fs::create_directories(_storage, ec);
    loadLocalManifest(manifestPath);
    if (_localInStorage && _config.prependSearchPath) _config.prependSearchPath(_storage);
}

AssetsManager::~AssetsManager() {
    // The link is cleared first, so closures still queued do nothing. The join must finish before
    // the members go, because the worker uses _cancel and post(), and destroying a joinable
    // std::thread ends the program.
    _link->manager = nullptr;
    _cancel.store(true);
    if (_worker.joinable()) _worker.join();
}

void AssetsManager::loadLocalManifest(const std::string& manifestPath) {
    std::string shippedPath = _config.resolvePath ? _config.resolvePath(manifestPath) : manifestPath;
    std::string cachedPath = _storage + _manifestFileName;
    Manifest shipped, cached;
    std::string raw, error;
    // The resolved path may point at the storage copy itself, which must not pass for shipped
    // content.
    bool hasShipped = !shippedPath.empty() && shippedPath != cachedPath && Manifest::load(shippedPath, shipped, raw, error);
    if (!hasShipped && !shippedPath.empty()) logDebug("update: %s", error.c_str());
    std::error_code ec;
    bool hasCached = fs::exists(cachedPath, ec) && Manifest::load(cachedPath, cached, raw, error);
    // Equal versions compare as 0 and keep the stored copy. If neither manifest loads, _hasLocal
    // stays false and checkUpdate() reports it.
    if (hasCached && (!hasShipped || compareVersions(cached.version, shipped.version) >= 0)) {
        _local = std::move(cached);
        _hasLocal = _localInStorage = true;
    } else if (hasShipped) {
        // The program shipped newer content than the last update: the old files would shadow it.
        if (hasCached) purgeStorage();
        _local = std::move(shipped);
        _hasLocal = true;
    }
}

// The storage holds nothing but the update, so it goes as a whole; removing
// files by name could follow a linked folder out of it.
void AssetsManager::purgeStorage() {
    std::error_code ec;
    fs::remove_all(_folders.current, ec);
    fs::create_directories(_storage, ec);
}

void AssetsManager::checkUpdate() {
    if (_state == State::CHECKING || _state == State::UPDATING) return;
    // A check needs the local manifest for both the address to ask and the version to compare.
    if (!_hasLocal) {
        emit(AssetsManagerEvent::EventCode::ERROR_NO_LOCAL_MANIFEST);
        return;
    }
    startCheck();
}

void AssetsManager::update() {
    switch (_state) {
    case State::UNCHECKED:
        // onChecked() takes this flag and calls update() again once the state is NEED_UPDATE.
        _updateAfterCheck = true;
        checkUpdate();
        break;
    case State::NEED_UPDATE:
    case State::FAIL_TO_UPDATE: {
        std::vector<std::string> changed, unchanged;
        // Files are compared by digest alone: a new name or a different SHA-256 means a download.
        // After FAIL_TO_UPDATE this starts the whole version over, unlike downloadFailedAssets().
        for (const auto& [name, asset] : _remote.assets) {
            auto local = _local.assets.find(name);
            bool same = local != _local.assets.end() && local->second.sha256 == asset.sha256;
            (same ? unchanged : changed).push_back(name);
        }
        // Unchanged files of an earlier update move on into the new version.
        if (!_localInStorage) unchanged.clear();
        startDownloads(std::move(changed), std::move(unchanged), true);
        break;
    }
    default:
        break;
    }
}

void AssetsManager::downloadFailedAssets() {
    if (_state != State::FAIL_TO_UPDATE || _failed.empty()) return;
    // startDownloads() takes the list by value, which matters because it clears _failed before
    // using the names. Passing false keeps the files already staged. After a failed folder switch
    // the list is empty, and update() is the way to try again.
    startDownloads(_failed, {}, false);
}

void AssetsManager::startCheck() {
    _state = State::CHECKING;
    HttpSettings settings = _config.http;
    settings.maxResponseBytes = std::min(settings.maxResponseBytes, kMaxManifestBytes);
    // Copied for the worker, since setRemoteManifestUrl() may change the member while the request
    // runs.
    std::string url = _local.remoteManifestUrl;
    runWorker([this, settings, url] {
        std::string raw;
        BodySink sink = [&raw](const char* data, size_t size) {
            raw.append(data, size);
            return true;
        };
        TransferRequest request;
        request.url = url;
        TransferResult result = performTransfer(request, settings, sink, &_cancel);
        bool ok = result.completed && result.code == 200;
        std::string error = !result.completed ? url + ": " + result.error
                                              : url + ": HTTP status " + std::to_string(result.code);
        post([ok, error, raw](AssetsManager* self) { self->onChecked(ok, ok ? std::string() : error, raw); });
    });
}

void AssetsManager::onChecked(bool downloaded, const std::string& error, const std::string& raw) {
    using Code = AssetsManagerEvent::EventCode;
    // The flag is taken and reset before any early return, so a failed check cannot trigger an
    // update after a later one.
    bool thenUpdate = _updateAfterCheck;
    _updateAfterCheck = false;
    // The error paths leave this state in place, which allows another check.
    _state = State::UNCHECKED;
    if (!downloaded) {
        emit(Code::ERROR_DOWNLOAD_MANIFEST, {}, error);
        return;
    }
    Manifest remote;
    std::string parseError;
    if (!Manifest::parse(raw, remote, parseError)) {
        emit(Code::ERROR_PARSE_MANIFEST, {}, _local.remoteManifestUrl + ": " + parseError);
        return;
    }
    std::string tooLarge = checkUpdateLimits(remote, _config.limits);
    if (!tooLarge.empty()) {
        emit(Code::ERROR_PARSE_MANIFEST, {}, _local.remoteManifestUrl + ": " + tooLarge);
        return;
    }
    // Replaced only after parsing and the limits have passed, so a bad reply leaves the previous
    // remote manifest intact. The raw text is kept because it is what gets written to the staging
    // folder.
    _remote = std::move(remote);
    _remoteRaw = raw;
    // Strictly newer: an equal or older remote version counts as up to date.
    if (compareVersions(_remote.version, _local.version) > 0) {
        _state = State::NEED_UPDATE;
        emit(Code::NEW_VERSION_FOUND, {}, _remote.version);
        // The listener may already have started the update or another check from its callback, so
        // the state is tested again.
        if (thenUpdate && _state == State::NEED_UPDATE) update();
    } else {
        _state = State::UP_TO_DATE;
        emit(Code::ALREADY_UP_TO_DATE, {}, _local.version);
    }
}

// The whole new version is put together in the staging folder: files that
// changed are downloaded, unchanged ones copied from the version in place,
// and the manifest comes last. Only then does it replace the storage
// folder, in one step, so the game never sees two versions mixed. A fresh
// run starts from an empty staging folder; a retry adds to it.
void AssetsManager::startDownloads(std::vector<std::string> names, std::vector<std::string> carried, bool fresh) {
    _state = State::UPDATING;
    _failed.clear();
    // Manifests, names and settings are captured by value, so the worker does not read members
    // that the main thread may change.
    runWorker([this, names, carried, fresh, settings = _config.http, remote = _remote, raw = _remoteRaw,
               folders = _folders, manifestName = _manifestFileName] {
        std::error_code ec;
        if (fresh) fs::remove_all(folders.next, ec);
        UniqueFd staging = openStorageFolder(folders.next, true);
        std::vector<std::string> fetch = names;
        if (staging && !carried.empty()) {
            UniqueFd current = openStorageFolder(folders.current, false);
            for (const std::string& name : carried) {
                std::string relative = safeAssetPath(name);
                if (relative.empty()) continue;
                // If the current folder cannot be opened, each carried file is downloaded instead.
                // NotThere adds nothing, as such a file still comes from the program's resources.
                if (!current || carryOver(current.get(), staging.get(), relative, remote.assets.at(name).sha256) ==
                                    CarryOver::Damaged) {
                    fetch.push_back(name);
                }
            }
        }
        std::vector<std::string> failed;
        // Cancelling is noticed between files here, and performTransfer() gets the same flag for
        // the file in progress.
        for (size_t i = 0; i < fetch.size() && !_cancel.load(); ++i) {
            FileResult result;
            result.name = fetch[i];
            if (staging) result.ok = downloadAsset(fetch[i], remote, staging.get(), settings, _cancel, result.error);
            else result.error = "cannot open " + folders.next + " without following a link";
            if (!result.ok) failed.push_back(fetch[i]);
            // Includes damaged carried files, so the total can exceed the number of changed names.
            size_t total = fetch.size();
            post([result, i, total](AssetsManager* self) { self->onFileDone(result, i + 1, total); });
        }
        std::string switchError;
        if (failed.empty() && !_cancel.load()) {
            if (!staging) {
                switchError = "cannot open " + folders.next + " without following a link";
            } else if (writeStorageFile(staging.get(), manifestName, raw, switchError)) {
                staging.reset();
                switchStorageFolders(folders.current, folders.next, folders.old, switchError);
            }
        }
        // A cancelled run can arrive here with both values empty, which would read as success. The
        // destructor sets _cancel only after clearing the link, so the closure then does nothing.
        post([failed, switchError](AssetsManager* self) { self->onDownloadsDone(failed, switchError); });
    });
}

void AssetsManager::onFileDone(const FileResult& result, size_t done, size_t total) {
    using Code = AssetsManagerEvent::EventCode;
    if (result.ok) {
        emit(Code::ASSET_UPDATED, result.name);
    } else {
        logDebug("update: %s", result.error.c_str());
        emit(Code::ERROR_UPDATING, result.name, result.error);
    }
    // Failed files count as done too: the third of four reports 75 whether or not it succeeded.
    // total is at least 1, since this is posted from inside the file loop.
    emit(Code::UPDATE_PROGRESSION, result.name, {}, kFullPercent * static_cast<float>(done) / static_cast<float>(total));
}

void AssetsManager::onDownloadsDone(std::vector<std::string> failed, const std::string& manifestError) {
    using Code = AssetsManagerEvent::EventCode;
    if (!failed.empty() || !manifestError.empty()) {
        // May be empty here, when the files arrived but the manifest or the folder switch failed.
        _failed = std::move(failed);
        _state = State::FAIL_TO_UPDATE;
        emit(Code::UPDATE_FAILED, {}, manifestError.empty() ? std::to_string(_failed.size()) + " files failed" : manifestError);
        return;
    }
    // Later checks compare against the new version and use its manifest address, which replaces
    // one set by setRemoteManifestUrl().
    _local = _remote;
    _localInStorage = true;
    _state = State::UP_TO_DATE;
    // Comes before the event, so a listener that reloads content at once already has the new path.
    if (_config.prependSearchPath) _config.prependSearchPath(_storage);
    emit(Code::UPDATE_FINISHED, {}, _local.version);
}

void AssetsManager::emit(AssetsManagerEvent::EventCode code, const std::string& assetId, const std::string& message,
                         float percent) {
    if (!_callback) return;
    AssetsManagerEvent event(this, code, assetId, message, percent);
    // The callback may release the last reference or start the next step.
    retain();
    // A copy, because the callback may call setEventCallback() and would otherwise destroy the
    // function while it runs. The event lives on this stack frame, so listeners must not keep its
    // pointer.
    EventCallback callback = _callback;
    callback(&event);
    release();
}

void AssetsManager::post(std::function<void(AssetsManager*)> fn) {
    if (!_config.queue) return;
    // The closure shares ownership of the link, not of the manager, so it can outlive the manager
    // and still test whether it is gone.
    std::shared_ptr<Link> link = _link;
    _config.queue->post([link, fn] {
        if (link->manager) fn(link->manager);
    });
}

void AssetsManager::runWorker(std::function<void()> task) {
    // Assigning to a std::thread that is still joinable ends the program, so the finished run is
    // joined first.
    if (_worker.joinable()) _worker.join(); // the previous run has posted its last event
    _worker = std::thread(std::move(task));
}

} // namespace qe
