#pragma once
// The game's only door to the platform's services (ads, billing, analytics,
// rating, store pages, device queries). The calls go to the services in use
// (NativeServices.h): the Java side on a phone, stand-ins on the desktop.
// Their answers come back later as custom events on the main thread
// (NativeCallbacks.h).

#include "platform/NativeAdsStates.h"
#include "platform/NativeApplovinAds.h"
#include "platform/NativeDevice.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "platform/NativeIAPHelper.h"
#include "platform/NativeLeaderboard.h"
#include "platform/NativePurchase.h"
#include "platform/NativeSkuDetails.h"

#include <string>

namespace Native {

// Opens the store's rating flow.
void rateApp();
// Lets the Java side start its services; once at start-up.
void doInitNativeOnGameStart();
// The store page of a package ("market://details?id=…").
void openApp(const std::string& packageId);
// The store's list of a publisher's apps ("market://search?q=pub:…").
void openPublisherStore(const std::string& publisherName);

// Kept for the start-up code that calls them; the Java side needs nothing here.
void initJNI();
void initNative();
void showGame();
void showExitAd();

} // namespace Native
