/*
 * Takes one content update from check to download. init() builds a fresh manager and hooks its
 * events, process() starts the check or, while offline, sets a timer that calls it again, and the
 * event callback carries the update on from there. init() has to come before process(), which does
 * nothing without a manager.
 */
#include "platform/HotUpdateHelper.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "platform/Native.h"

#include <algorithm>
#include <cstdio>

namespace {

int gFailedCount = 0;

qe::Scheduler* scheduler() { return qe::Director::getInstance()->getScheduler(); }

} // namespace

HotUpdateHelper* HotUpdateHelper::getInstance() {
    static HotUpdateHelper instance;
    return &instance;
}

HotUpdateHelper::~HotUpdateHelper() { qe::releaseAndNull(_manager); }

int HotUpdateHelper::getFailedCount() { return gFailedCount; }

void HotUpdateHelper::reset() {
    stopScheduleCheckUpdate();
    // _remoteManifestUrl is left alone, so an address set before init() survives the reset that
    // init() starts with.
    qe::releaseAndNull(_manager);
    _updateDone = false;
    _retryInterval = 0.f;
    _hasEvent = false;
    gFailedCount = 0;
}

void HotUpdateHelper::init() {
    reset();
    const std::string storage = qe::FileUtils::getInstance()->getWritablePath() + kStorageFolder;
    _manager = qe::AssetsManager::create(kManifestName, storage);
    // Our own reference, given back by releaseAndNull() in reset() or the destructor.
    _manager->retain();
    if (!_remoteManifestUrl.empty()) _manager->setRemoteManifestUrl(_remoteManifestUrl);
    _manager->setEventCallback([this](qe::AssetsManagerEvent* event) { onAssetsManagerEventCallback(event); });
    char key[64];
    std::snprintf(key, sizeof key, "%p@helper", static_cast<void*>(this));
    _scheduleKey = key;
}

void HotUpdateHelper::process(float) {
    if (!_manager) return;
    if (!Native::Device::isOnline()) {
        scheduleCheckUpdate(kOfflineRetryStep);
        return;
    }
    stopScheduleCheckUpdate();
    _manager->checkUpdate();
}

void HotUpdateHelper::scheduleCheckUpdate(float delay) {
    // With a step of 10 the waits run 10, 20, 30 and so on up to 60, then stay there.
    _retryInterval = std::min(_retryInterval + delay, kMaxRetryInterval);
    stopScheduleCheckUpdate();
    scheduler()->schedule([this](float dt) { process(dt); }, this, _retryInterval, false, _scheduleKey);
}

void HotUpdateHelper::stopScheduleCheckUpdate() {
    if (scheduler()->isScheduled(_scheduleKey, this)) scheduler()->unschedule(_scheduleKey, this);
}

void HotUpdateHelper::onAssetsManagerEventCallback(qe::AssetsManagerEvent* event) {
    using Code = qe::AssetsManagerEvent::EventCode;
    _hasEvent = true;
    _lastEvent = event->getEventCode();
    switch (event->getEventCode()) {
    case Code::NEW_VERSION_FOUND: event->getAssetsManager()->update(); break;
    case Code::ERROR_NO_LOCAL_MANIFEST:
    case Code::ALREADY_UP_TO_DATE:
    // Done means nothing is left to wait for: a missing local manifest counts as much as a
    // finished download.
    case Code::UPDATE_FINISHED: _updateDone = true; break;
    case Code::UPDATE_FAILED:
        // Failures 1 to 4 download the failed files again; the fifth starts no download and sets
        // the count back to 0.
        if (++gFailedCount <= kMaxRetriesPerStreak) {
            event->getAssetsManager()->downloadFailedAssets();
        } else {
            gFailedCount = 0;
        }
        break;
    default: break;
    }
}
