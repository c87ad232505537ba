#pragma once
// Drives the engine's update manager at start-up: checks for new content
// once per launch (retrying while offline on a growing interval), downloads
// it into "update" in the writable directory, and re-downloads failed files
// up to four times per streak of failures. Main thread only; the transfers
// and file writes are the update manager's, on its worker.

#include "engine/network/AssetsManager.h"

#include <string>

class HotUpdateHelper {
public:
    static constexpr const char* kManifestName = "project.manifest";
    static constexpr const char* kStorageFolder = "update";
    static constexpr float kOfflineRetryStep = 10.0f;
    static constexpr float kMaxRetryInterval = 60.0f;
    static constexpr int kMaxRetriesPerStreak = 4;

    static HotUpdateHelper* getInstance();

    // Creates the update manager on the shipped manifest (anew when called again).
    void init();
    void process(float dt);
    void scheduleCheckUpdate(float delay);
    void stopScheduleCheckUpdate();
    void onAssetsManagerEventCallback(qe::AssetsManagerEvent* event);

    // Replaces the manifest's address of the newest manifest (the desktop's --update-url).
    void setRemoteManifestUrl(const std::string& url) { _remoteManifestUrl = url; }

    bool isUpdateDone() const { return _updateDone; }
    // The last event the update manager sent (diagnostics, tests); false before the first.
    bool getLastEvent(qe::AssetsManagerEvent::EventCode& code) const {
        code = _lastEvent;
        return _hasEvent;
    }
    qe::AssetsManager* getAssetsManager() const { return _manager; }
    static int getFailedCount();
    // Tests: drops the manager and starts over.
    void reset();

    HotUpdateHelper(const HotUpdateHelper&) = delete;
    HotUpdateHelper& operator=(const HotUpdateHelper&) = delete;

private:
    HotUpdateHelper() = default;
    ~HotUpdateHelper();

    bool _updateDone = false;
    float _retryInterval = 0.f;
    std::string _scheduleKey;
    qe::AssetsManager* _manager = nullptr;
    std::string _remoteManifestUrl;
    bool _hasEvent = false;
    qe::AssetsManagerEvent::EventCode _lastEvent = qe::AssetsManagerEvent::EventCode::ERROR_NO_LOCAL_MANIFEST;
};
