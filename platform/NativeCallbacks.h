#pragma once
// The callbacks of the platform's services, callable from any thread: the
// JNI methods of the Java side call them, and so do the desktop's stand-ins.
// Each copies its arguments, updates the ad-ready flags at once, and queues
// the rest on the engine's main-thread queue, where the events are
// dispatched in the order listed.
//
// Payloads are qe::Value maps (NativeAdsStates.h), deleted after the dispatch.

#include <string>
#include <vector>

namespace qe {
class EventCustom;
}

namespace Native {

// Event names.
inline constexpr const char* ADS_EVENT_BANNER_LOADED = "ADS_EVENT_CUSTOM_BANNER_LOADED";
inline constexpr const char* ADS_EVENT_BANNER_FAILED = "ADS_EVENT_CUSTOM_BANNER_FAILED";
inline constexpr const char* ADS_EVENT_BANNER_CLICKED = "ADS_EVENT_CUSTOM_BANNER_CLICKED";
inline constexpr const char* ADS_EVENT_BANNER_EXPANDED = "ADS_EVENT_CUSTOM_BANNER_EXPANDED";
inline constexpr const char* ADS_EVENT_BANNER_COLLAPSED = "ADS_EVENT_CUSTOM_BANNER_COLLAPSED";
inline constexpr const char* ADS_EVENT_INTERSTITIAL_LOADED = "ADS_EVENT_CUSTOM_INTERSTITIAL_LOADED";
inline constexpr const char* ADS_EVENT_INTERSTITIAL_FAILED = "ADS_EVENT_CUSTOM_INTERSTITIAL_FAILED";
inline constexpr const char* ADS_EVENT_INTERSTITIAL_SHOW = "ADS_EVENT_CUSTOM_INTERSTITIAL_SHOW";
inline constexpr const char* ADS_EVENT_INTERSTITIAL_CLICKED = "ADS_EVENT_CUSTOM_INTERSTITIAL_CLICKED";
inline constexpr const char* ADS_EVENT_INTERSTITIAL_DISMISSED = "ADS_EVENT_CUSTOM_INTERSTITIAL_DISMISSED";
inline constexpr const char* ADS_EVENT_LOAD_FINISH_STATE = "ADS_EVENT_CUSTOM_LOAD_FINISH_STATE";
inline constexpr const char* ADS_EVENT_ERROR_STATE = "ADS_EVENT_CUSTOM_ERROR_STATE";
inline constexpr const char* ADS_EVENT_WATCH_FINISH_STATE = "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_LOADSUCCESS = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADSUCCESS";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_LOADFAILURE = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADFAILURE";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_STARTED = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_STARTED";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_PLAYBACKERROR = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_PLAYBACKERROR";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_CLICKED = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_CLICKED";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_CLOSED = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_CLOSED";
inline constexpr const char* ADS_EVENT_REWARDEDVIDEO_COMPLETED = "ADS_EVENT_CUSTOM_REWARDEDVIDEO_COMPLETED";
inline constexpr const char* IAP_EVENT_USER_CANCELLED = "EVENT_CUSTOM_IAPHELPER_ONUSERCANCELLEDPURCHASEFLOW";
inline constexpr const char* IAP_EVENT_PURCHASE_ERROR = "EVENT_CUSTOM_IAPHELPER_ONPURCHASEERROR";
inline constexpr const char* IAP_EVENT_SETUP_FINISHED = "EVENT_CUSTOM_IAPHELPER_ONIAPSETUPFINISHED";
inline constexpr const char* IAP_EVENT_PURCHASE_UPDATED = "EVENT_CUSTOM_IAPHELPER_ONIAPPURCHASEUPDATED";
inline constexpr const char* IAP_EVENT_CONSUME_FINISHED = "EVENT_CUSTOM_IAPHELPER_ONCONSUMEFINISHED";

// The consume answer's payload: false when it is not a map; a token that
// is missing or not a string reads as empty, a result as false.
bool readConsumeFinished(const qe::EventCustom* event, std::string& purchaseToken, bool& result);

namespace Callbacks {

void onBannerLoaded();
void onBannerFailed();
void onBannerClicked();
void onBannerExpanded();
void onBannerCollapsed();

void onInterstitialLoaded();
void onInterstitialFailed();
void onInterstitialShown();
void onInterstitialClicked();
void onInterstitialDismissed();

void onRewardedVideoLoadSuccess(const std::string& adUnitId);
void onRewardedVideoLoadFailure(const std::string& adUnitId, int errorCode, const std::string& errorMessage);
// Pauses all audio on the main thread.
void onRewardedVideoStarted();
void onRewardedVideoPlaybackError(const std::string& adUnitId, int errorCode, const std::string& errorMessage);
void onRewardedVideoClicked();
// Resumes all audio on the main thread.
void onRewardedVideoClosed();
// `adUnitIds` is a comma-separated list ("" for none).
void onRewardedVideoCompleted(const std::string& adUnitIds, const std::string& label, int amount);

// The "key=value&…" text of the device parameters.
void onAllParams(const std::string& params);

void onUserCancelledPurchaseFlow();
void onPurchaseError();
void onIapSetupFinished();
// The purchases' JSON texts.
void onIapPurchaseUpdated(const std::vector<std::string>& purchases);
void onConsumeFinished(const std::string& purchaseToken, bool result);

} // namespace Callbacks
} // namespace Native
