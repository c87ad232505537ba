#include "engine/network/AssetsManager.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/Sha256.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qe {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxManifestBytes = 1u << 20;
constexpr size_t kMaxAssetBytes = 64u << 20;
constexpr long kAssetTotalTimeoutMs = 120000;
constexpr const char* kPartSuffix = ".part";
constexpr float kFullPercent = 100.0f;

AssetsManager::Config& sharedConfig() {
    static AssetsManager::Config config;
    return config;
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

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

// Streams one file to a ".part" beside its place, hashing as it arrives, and
// renames it into place only when the digest matches. Worker thread.
bool downloadAsset(const std::string& name, const Manifest& remote, const std::string& storage,
                   const HttpSettings& settings, const std::atomic<bool>& cancel, std::string& error) {
    std::string relative = safeAssetPath(name);
    if (relative.empty()) {
        error = "refused unsafe file name '" + name + "'";
        return false;
    }
    const std::string& expected = remote.assets.at(name);
    std::string target = storage + relative;
    if (Sha256::ofFile(target) == expected) return true; // left by an earlier, interrupted run

    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    std::string part = target + kPartSuffix;
    FILE* file = ec ? nullptr : std::fopen(part.c_str(), "wb");
    if (!file) {
        error = "cannot write " + part;
        return false;
    }
    Sha256 hash;
    BodySink sink = [&](const char* data, size_t size) {
        hash.update(data, size);
        return std::fwrite(data, 1, size, file) == size;
    };
    TransferRequest request;
    request.url = assetURL(remote.packageUrl, relative);
    TransferResult result = performTransfer(request, settings, sink, &cancel);
    bool closed = std::fclose(file) == 0;
    std::string digest = hash.finishHex();

    if (!result.completed) {
        error = request.url + ": " + result.error;
    } else if (result.code != 200) {
        error = request.url + ": HTTP status " + std::to_string(result.code);
    } else if (!closed) {
        error = "cannot write " + part;
    } else if (digest != expected) {
        error = request.url + ": SHA-256 " + digest + ", manifest says " + expected;
    } else if (std::rename(part.c_str(), target.c_str()) != 0) {
        error = "cannot move " + part + " into place";
    } else {
        return true;
    }
    std::remove(part.c_str());
    return false;
}

bool writeFileAtomically(const std::string& path, const std::string& data) {
    std::string part = path + kPartSuffix;
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
}

} // namespace

// Lets closures posted by the worker find the manager, or learn it is gone.
struct AssetsManager::Link {
    AssetsManager* manager = nullptr;
};

void AssetsManager::setConfig(const Config& config) { sharedConfig() = config; }

const AssetsManager::Config& AssetsManager::getConfig() { return sharedConfig(); }

HttpSettings AssetsManager::defaultHttpSettings() {
    HttpSettings settings;
    settings.maxResponseBytes = kMaxAssetBytes;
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
    std::error_code ec;
    fs::create_directories(_storage, ec);
    loadLocalManifest(manifestPath);
    if (_localInStorage && _config.prependSearchPath) _config.prependSearchPath(_storage);
}

AssetsManager::~AssetsManager() {
    _link->manager = nullptr;
    _cancel.store(true);
    if (_worker.joinable()) _worker.join();
}

void AssetsManager::loadLocalManifest(const std::string& manifestPath) {
    std::string shippedPath = _config.resolvePath ? _config.resolvePath(manifestPath) : manifestPath;
    std::string cachedPath = _storage + _manifestFileName;
    Manifest shipped, cached;
    std::string raw, error;
    bool hasShipped = !shippedPath.empty() && shippedPath != cachedPath && Manifest::load(shippedPath, shipped, raw, error);
    if (!hasShipped && !shippedPath.empty()) logDebug("update: %s", error.c_str());
    std::error_code ec;
    bool hasCached = fs::exists(cachedPath, ec) && Manifest::load(cachedPath, cached, raw, error);
    if (hasCached && (!hasShipped || compareVersions(cached.version, shipped.version) >= 0)) {
        _local = std::move(cached);
        _hasLocal = _localInStorage = true;
    } else if (hasShipped) {
        // The program shipped newer content than the last update: the old files would shadow it.
        if (hasCached) purgeStorage(cached);
        _local = std::move(shipped);
        _hasLocal = true;
    }
}

void AssetsManager::purgeStorage(const Manifest& stale) {
    std::error_code ec;
    for (const auto& entry : stale.assets) {
        std::string relative = safeAssetPath(entry.first);
        if (!relative.empty()) fs::remove(_storage + relative, ec);
    }
    fs::remove(_storage + _manifestFileName, ec);
}

void AssetsManager::checkUpdate() {
    if (_state == State::CHECKING || _state == State::UPDATING) return;
    if (!_hasLocal) {
        emit(AssetsManagerEvent::EventCode::ERROR_NO_LOCAL_MANIFEST);
        return;
    }
    startCheck();
}

void AssetsManager::update() {
    switch (_state) {
    case State::UNCHECKED:
        _updateAfterCheck = true;
        checkUpdate();
        break;
    case State::NEED_UPDATE:
    case State::FAIL_TO_UPDATE: {
        std::vector<std::string> changed;
        for (const auto& [name, digest] : _remote.assets) {
            auto local = _local.assets.find(name);
            if (local == _local.assets.end() || local->second != digest) changed.push_back(name);
        }
        startDownloads(std::move(changed));
        break;
    }
    default:
        break;
    }
}

void AssetsManager::downloadFailedAssets() {
    if (_state != State::FAIL_TO_UPDATE || _failed.empty()) return;
    startDownloads(_failed);
}

void AssetsManager::startCheck() {
    _state = State::CHECKING;
    HttpSettings settings = _config.http;
    settings.maxResponseBytes = std::min(settings.maxResponseBytes, kMaxManifestBytes);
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
    bool thenUpdate = _updateAfterCheck;
    _updateAfterCheck = false;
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
    _remote = std::move(remote);
    _remoteRaw = raw;
    if (compareVersions(_remote.version, _local.version) > 0) {
        _state = State::NEED_UPDATE;
        emit(Code::NEW_VERSION_FOUND, {}, _remote.version);
        if (thenUpdate && _state == State::NEED_UPDATE) update();
    } else {
        _state = State::UP_TO_DATE;
        emit(Code::ALREADY_UP_TO_DATE, {}, _local.version);
    }
}

void AssetsManager::startDownloads(std::vector<std::string> names) {
    _state = State::UPDATING;
    _failed.clear();
    HttpSettings settings = _config.http;
    std::string manifestPath = _storage + _manifestFileName;
    runWorker([this, names, settings, manifestPath, remote = _remote, raw = _remoteRaw, storage = _storage] {
        std::vector<std::string> failed;
        for (size_t i = 0; i < names.size() && !_cancel.load(); ++i) {
            FileResult result;
            result.name = names[i];
            result.ok = downloadAsset(names[i], remote, storage, settings, _cancel, result.error);
            if (!result.ok) failed.push_back(names[i]);
            size_t total = names.size();
            post([result, i, total](AssetsManager* self) { self->onFileDone(result, i + 1, total); });
        }
        std::string manifestError;
        if (failed.empty() && !writeFileAtomically(manifestPath, raw)) manifestError = "cannot write " + manifestPath;
        post([failed, manifestError](AssetsManager* self) { self->onDownloadsDone(failed, manifestError); });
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
    emit(Code::UPDATE_PROGRESSION, result.name, {}, kFullPercent * static_cast<float>(done) / static_cast<float>(total));
}

void AssetsManager::onDownloadsDone(std::vector<std::string> failed, const std::string& manifestError) {
    using Code = AssetsManagerEvent::EventCode;
    if (!failed.empty() || !manifestError.empty()) {
        _failed = std::move(failed);
        _state = State::FAIL_TO_UPDATE;
        emit(Code::UPDATE_FAILED, {}, manifestError.empty() ? std::to_string(_failed.size()) + " files failed" : manifestError);
        return;
    }
    _local = _remote;
    _localInStorage = true;
    _state = State::UP_TO_DATE;
    if (_config.prependSearchPath) _config.prependSearchPath(_storage);
    emit(Code::UPDATE_FINISHED, {}, _local.version);
}

void AssetsManager::emit(AssetsManagerEvent::EventCode code, const std::string& assetId, const std::string& message,
                         float percent) {
    if (!_callback) return;
    AssetsManagerEvent event(this, code, assetId, message, percent);
    // The callback may release the last reference or start the next step.
    retain();
    EventCallback callback = _callback;
    callback(&event);
    release();
}

void AssetsManager::post(std::function<void(AssetsManager*)> fn) {
    if (!_config.queue) return;
    std::shared_ptr<Link> link = _link;
    _config.queue->post([link, fn] {
        if (link->manager) fn(link->manager);
    });
}

void AssetsManager::runWorker(std::function<void()> task) {
    if (_worker.joinable()) _worker.join(); // the previous run has posted its last event
    _worker = std::thread(std::move(task));
}

} // namespace qe
