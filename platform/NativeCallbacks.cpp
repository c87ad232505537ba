/*
 * Carries the services' answers over to the game. Each callback changes the ad flags on the thread
 * it was called on, then queues a closure that owns its data; on the main thread that closure
 * updates game objects and dispatches the events. Where an event with a payload and a plain one
 * belong together, the payload goes first, so a listener of the plain event can rely on details
 * already delivered.
 */
#include "platform/NativeCallbacks.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventPayload.h"
#include "platform/NativeAdsStates.h"
#include "platform/NativeApplovinAds.h"
#include "platform/NativeDevice.h"
#include "platform/NativeIAPHelper.h"
#include "platform/NativeText.h"

#include <functional>
#include <memory>
#include <utility>

namespace Native {

namespace {
const char* const kTokenKey = "purchaseToken";
// The key is written by onConsumeFinished() and read by readConsumeFinished(), so its exact
// spelling is what ties the two together.
const char* const kResultKey = "comsumeResult";
} // namespace

bool readConsumeFinished(const qe::EventCustom* event, std::string& purchaseToken, bool& result) {
    const qe::ValueMap* fields = qe::payloadMap(event);
    // On this path both outputs keep the values the caller gave them.
    if (!fields) return false;
    auto token = fields->find(kTokenKey);
    auto consumed = fields->find(kResultKey);
    // The kind is checked before the text is read, so a number under this key gives an empty
    // token, not its digits.
    purchaseToken = token != fields->end() && token->second.getType() == qe::Value::Type::STRING
                        ? token->second.asString()
                        : std::string();
    result = consumed != fields->end() && consumed->second.getType() == qe::Value::Type::BOOLEAN &&
             consumed->second.asBool();
    return true;
}

namespace Callbacks {

namespace {

// The work runs after the callback has returned, so it must capture by value and never by
// reference.
void onMainThread(std::function<void()> work) {
    qe::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// Takes ownership of the payload and deletes it on return; a listener must copy what it wants to
// keep.
void dispatch(const char* name, qe::Value* payload = nullptr) {
    std::unique_ptr<qe::Value> owned(payload);
    qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, owned.get());
}

void dispatchLater(const char* name) {
    // Only the pointer is captured, not the text, so the name must outlive the queue, as the
    // string constants in the header do.
    onMainThread([name] { dispatch(name); });
}

ApplovinAds* ads() { return ApplovinAds::getInstance(); }

// "a,b" gives two ids, "" none.
std::vector<std::string> splitIds(const std::string& text) {
    return text.empty() ? std::vector<std::string>() : splitAt(text, ',');
}

} // namespace

void onBannerLoaded() { dispatchLater(ADS_EVENT_BANNER_LOADED); }
void onBannerFailed() { dispatchLater(ADS_EVENT_BANNER_FAILED); }
void onBannerClicked() { dispatchLater(ADS_EVENT_BANNER_CLICKED); }
void onBannerExpanded() { dispatchLater(ADS_EVENT_BANNER_EXPANDED); }
void onBannerCollapsed() { dispatchLater(ADS_EVENT_BANNER_COLLAPSED); }

void onInterstitialLoaded() {
    // Set before the event is queued, so a listener that shows the ad at once passes the ready
    // check.
    ads()->setInterstitialReady(true);
    dispatchLater(ADS_EVENT_INTERSTITIAL_LOADED);
}

void onInterstitialFailed() {
    ads()->setInterstitialReady(false);
    dispatchLater(ADS_EVENT_INTERSTITIAL_FAILED);
}

void onInterstitialShown() {
    // showInterstitialAd() has already cleared the flag for a show it started; clearing again does
    // no harm.
    ads()->setInterstitialReady(false);
    dispatchLater(ADS_EVENT_INTERSTITIAL_SHOW);
}

void onInterstitialClicked() { dispatchLater(ADS_EVENT_INTERSTITIAL_CLICKED); }

void onInterstitialDismissed() {
    ads()->setInterstitialReady(false);
    dispatchLater(ADS_EVENT_INTERSTITIAL_DISMISSED);
}

void onRewardedVideoLoadSuccess(const std::string& adUnitId) {
    ads()->setRewardedVideoReady(true);
    // The record is copied into the closure, and its payload is built only when the closure runs
    // on the main thread.
    onMainThread([state = AdsLoadState{true, adUnitId}] {
        dispatch(ADS_EVENT_LOAD_FINISH_STATE, state.getUserData());
        dispatch(ADS_EVENT_REWARDEDVIDEO_LOADSUCCESS);
    });
}

void onRewardedVideoLoadFailure(const std::string& adUnitId, int errorCode, const std::string& errorMessage) {
    ads()->setRewardedVideoReady(false);
    // The initialisers follow the field order of the struct, code first, which differs from the
    // parameter order.
    onMainThread([state = AdsErrorState{errorCode, adUnitId, errorMessage}] {
        dispatch(ADS_EVENT_ERROR_STATE, state.getUserData());
        dispatch(ADS_EVENT_REWARDEDVIDEO_LOADFAILURE);
    });
}

void onRewardedVideoStarted() {
    ads()->setRewardedVideoReady(false);
    onMainThread([] {
        // Audio stops before the listeners hear of the start.
        qe::AudioEngine::pauseAll();
        dispatch(ADS_EVENT_REWARDEDVIDEO_STARTED);
    });
}

void onRewardedVideoPlaybackError(const std::string& adUnitId, int errorCode, const std::string& errorMessage) {
    ads()->setRewardedVideoReady(false);
    onMainThread([state = AdsErrorState{errorCode, adUnitId, errorMessage}] {
        dispatch(ADS_EVENT_ERROR_STATE, state.getUserData());
        // A failed playback also ends the watch: the finish record has isError true, isCompleted
        // false and amount 0, and goes out between the error details and the plain event.
        AdsWatchFinishState finish;
        finish.isError = true;
        dispatch(ADS_EVENT_WATCH_FINISH_STATE, finish.getUserData());
        dispatch(ADS_EVENT_REWARDEDVIDEO_PLAYBACKERROR);
    });
}

void onRewardedVideoClicked() { dispatchLater(ADS_EVENT_REWARDEDVIDEO_CLICKED); }

void onRewardedVideoClosed() {
    ads()->setRewardedVideoReady(false);
    onMainThread([] {
        // Audio is running again by the time the listeners are called.
        qe::AudioEngine::resumeAll();
        dispatch(ADS_EVENT_REWARDEDVIDEO_CLOSED);
    });
}

void onRewardedVideoCompleted(const std::string& adUnitIds, const std::string& label, int amount) {
    ads()->setRewardedVideoReady(false);
    AdsWatchFinishState state;
    state.isCompleted = true;
    state.amount = amount;
    state.label = label;
    // "a,b" becomes two ids here, on the calling thread, so the closure carries the finished
    // record.
    state.adUnitIds = splitIds(adUnitIds);
    onMainThread([state = std::move(state)] {
        dispatch(ADS_EVENT_WATCH_FINISH_STATE, state.getUserData());
        dispatch(ADS_EVENT_REWARDEDVIDEO_COMPLETED);
    });
}

void onAllParams(const std::string& params) {
    // The capture is evaluated at once, so parsing happens on the calling thread and only applying
    // the pairs waits for the main thread.
    onMainThread([pairs = Device::parseParams(params)] { Device::getInstance()->applyParams(pairs); });
}

void onUserCancelledPurchaseFlow() { dispatchLater(IAP_EVENT_USER_CANCELLED); }
void onPurchaseError() { dispatchLater(IAP_EVENT_PURCHASE_ERROR); }
void onIapSetupFinished() { dispatchLater(IAP_EVENT_SETUP_FINISHED); }

void onIapPurchaseUpdated(const std::vector<std::string>& purchases) {
    onMainThread([purchases] {
        // Merged before the dispatch, so listeners that ask IAPHelper find the new purchases
        // there.
        IAPHelper::getInstance()->mergePurchases(purchases);
        dispatch(IAP_EVENT_PURCHASE_UPDATED);
    });
}

void onConsumeFinished(const std::string& purchaseToken, bool result) {
    onMainThread([purchaseToken, result] {
        qe::ValueMap payload;
        payload[kTokenKey] = qe::Value(purchaseToken);
        payload[kResultKey] = qe::Value(result);
        dispatch(IAP_EVENT_CONSUME_FINISHED, new qe::Value(std::move(payload)));
        // Comes after the dispatch, so the token is cleared only once the listeners have handled
        // the answer. This happens for a false result too.
        IAPHelper::getInstance()->clearPurchaseToken(purchaseToken);
    });
}

} // namespace Callbacks
} // namespace Native
