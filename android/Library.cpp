// The library's JNI entry points: the VM handed over at load time, and the
// native methods of the Java side's com/kelvanto/NativeInterface classes.
// Each copies its Java arguments and hands them to the bridge's callbacks,
// which do the rest on the engine's main thread.

#include "engine/jni/JniHelper.h"
#include "engine/platform/Device.h"
#include "platform/NativeApplovinAds.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativeIAPHelper.h"
#include "platform/NativeJava.h"

#include <jni.h>

#include <string>
#include <vector>

namespace quimbarra {
const char* libraryName();
}

namespace {
using qe::jni::JniHelper;
using namespace Native;

// A jstring argument is a local reference, valid only on this thread and until the native method
// returns. Work handed to another thread needs the std::string made here.
std::string text(JNIEnv* env, jstring value) { return JniHelper::jstring2string(env, value); }
} // namespace

// The VM can find a native method by its symbol name, with the dots of package and class written
// as underscores. `Device_DeviceHelper_getAllParamsCallback` therefore stands for method
// getAllParamsCallback of com.kelvanto.NativeInterface.Device.DeviceHelper. Renaming a class,
// package or method on one side alone breaks the link, which shows up as an UnsatisfiedLinkError
// at the call, not when building. extern "C" keeps C++ from altering the name.
#define QB_JNI(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_kelvanto_NativeInterface_##name

// C linkage gives this a plain symbol, so it can be looked up by name without a Java class.
extern "C" JNIEXPORT const char* quimbarra_library_name() { return quimbarra::libraryName(); }

// The VM calls this once while loading the library, before Java code can use the native methods
// below.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Comes first because the launcher installed next reaches Java through openURLInJava. That
    // launcher accepts exactly two arguments, a program name it ignores and the address, and
    // reports false for any other count.
    useJavaServices(vm);
    // The phone has no opener program: the activity opens addresses. The
    // engine has refused what is not one before the launcher is asked.
    qe::Device::setURLLauncher(
        [](const std::vector<std::string>& argv) { return argv.size() == 2 && openURLInJava(argv[1]); });
    // Tells the VM which JNI version the library needs; a value the VM does not support makes the
    // load fail.
    return JNI_VERSION_1_6;
}

// Banner.
QB_JNI(void, Ads_Applovin_banner_BannerListener_nativeOnBannerLoaded)(JNIEnv*, jclass) { Callbacks::onBannerLoaded(); }
// The Java signature carries no error code or message, so the bridge learns only that the load
// failed.
QB_JNI(void, Ads_Applovin_banner_BannerListener_nativeOnBannerFailed)(JNIEnv*, jclass) { Callbacks::onBannerFailed(); }
QB_JNI(void, Ads_Applovin_banner_BannerListener_nativeOnBannerClicked)(JNIEnv*, jclass) {
    Callbacks::onBannerClicked();
}
QB_JNI(void, Ads_Applovin_banner_BannerListener_nativeOnBannerExpanded)(JNIEnv*, jclass) {
    Callbacks::onBannerExpanded();
}
QB_JNI(void, Ads_Applovin_banner_BannerListener_nativeOnBannerCollapsed)(JNIEnv*, jclass) {
    Callbacks::onBannerCollapsed();
}

// Interstitials.
QB_JNI(void, Ads_Applovin_interstitial_InterstitialListener_nativeOnInterstitialLoaded)(JNIEnv*, jclass) {
    Callbacks::onInterstitialLoaded();
}
// As with the banner, no reason is passed on; the rewarded-video failures below do bring a code
// and a message.
QB_JNI(void, Ads_Applovin_interstitial_InterstitialListener_nativeOnInterstitialFailed)(JNIEnv*, jclass) {
    Callbacks::onInterstitialFailed();
}
QB_JNI(void, Ads_Applovin_interstitial_InterstitialListener_nativeOnInterstitialShown)(JNIEnv*, jclass) {
    Callbacks::onInterstitialShown();
}
QB_JNI(void, Ads_Applovin_interstitial_InterstitialListener_nativeOnInterstitialClicked)(JNIEnv*, jclass) {
    Callbacks::onInterstitialClicked();
}
QB_JNI(void, Ads_Applovin_interstitial_InterstitialListener_nativeOnInterstitialDismissed)(JNIEnv*, jclass) {
    Callbacks::onInterstitialDismissed();
}

// Rewarded videos.
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoLoadSuccess)(JNIEnv* env, jclass,
                                                                                            jstring adUnitId) {
    Callbacks::onRewardedVideoLoadSuccess(text(env, adUnitId));
}
// jint is a signed 32-bit integer and goes through unchanged; both strings are copied before the
// callback starts.
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoLoadFailure)(
    JNIEnv* env, jclass, jstring adUnitId, jint errorCode, jstring errorMessage) {
    Callbacks::onRewardedVideoLoadFailure(text(env, adUnitId), errorCode, text(env, errorMessage));
}
// Started, clicked and closed arrive without an ad unit id, unlike the load, playback-error and
// completed events, so these calls alone do not tell which unit they concern.
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoStarted)(JNIEnv*, jclass) {
    Callbacks::onRewardedVideoStarted();
}
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoPlaybackError)(
    JNIEnv* env, jclass, jstring adUnitId, jint errorCode, jstring errorMessage) {
    Callbacks::onRewardedVideoPlaybackError(text(env, adUnitId), errorCode, text(env, errorMessage));
}
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoClicked)(JNIEnv*, jclass) {
    Callbacks::onRewardedVideoClicked();
}
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoClosed)(JNIEnv*, jclass) {
    Callbacks::onRewardedVideoClosed();
}
// `adUnitIds` is one Java string despite the plural and is forwarded whole, without being split
// here.
QB_JNI(void, Ads_Applovin_rewardvideo_RewardVideoListener_nativeOnRewardedVideoCompleted)(
    JNIEnv* env, jclass, jstring adUnitIds, jstring label, jint amount) {
    Callbacks::onRewardedVideoCompleted(text(env, adUnitIds), text(env, label), amount);
}

// The ids and banner flags the Java side's ad adapter reads.
QB_JNI(jstring, Ads_Applovin_ApplovinAds_nativeGetBannerAdUnitID)(JNIEnv* env, jclass) {
    // The new Java string is a local reference that passes to the Java caller on return, so
    // nothing is released here. The two getters below work the same way.
    return JniHelper::newString(env, ApplovinAds::getInstance()->getBannerAdUnitID());
}
QB_JNI(jstring, Ads_Applovin_ApplovinAds_nativeGetInterstitialAdUnitID)(JNIEnv* env, jclass) {
    return JniHelper::newString(env, ApplovinAds::getInstance()->getInterstitialAdUnitID());
}
QB_JNI(jstring, Ads_Applovin_ApplovinAds_nativeGetRewardedVideoAdUnitID)(JNIEnv* env, jclass) {
    return JniHelper::newString(env, ApplovinAds::getInstance()->getRewardedVideoAdUnitID());
}
QB_JNI(jboolean, Ads_Applovin_ApplovinAds_nativeGetIsAutoShowBanner)(JNIEnv*, jclass) {
    // jboolean is an unsigned byte in JNI, so the C++ bool is mapped to its two named values
    // explicitly.
    return ApplovinAds::getInstance()->getIsAutoShowBanner() ? JNI_TRUE : JNI_FALSE;
}
QB_JNI(jboolean, Ads_Applovin_ApplovinAds_nativeGetIsBannerAtTop)(JNIEnv*, jclass) {
    return ApplovinAds::getInstance()->getIsBannerAtTop() ? JNI_TRUE : JNI_FALSE;
}

// Device parameters.
QB_JNI(void, Device_DeviceHelper_getAllParamsCallback)(JNIEnv* env, jclass, jstring params) {
    // The parameters arrive as one string and are not parsed at this point.
    Callbacks::onAllParams(text(env, params));
}

// Billing.
QB_JNI(void, IAP_IAPHelper_onUserCancelledPurchaseFlow)(JNIEnv*, jclass) { Callbacks::onUserCancelledPurchaseFlow(); }
QB_JNI(void, IAP_IAPHelper_onPurchaseError)(JNIEnv*, jclass) { Callbacks::onPurchaseError(); }
QB_JNI(void, IAP_IAPHelper_onIapSetupFinished)(JNIEnv*, jclass) { Callbacks::onIapSetupFinished(); }
QB_JNI(void, IAP_IAPHelper_onIapPurchaseUpdated)(JNIEnv* env, jclass, jobject purchases) {
    // JNI has no type of its own for an ArrayList, hence the plain jobject. The elements are
    // copied into native strings because the reference ends with this call.
    std::vector<std::string> copies;
    arrayListStringToStdVectorString(env, purchases, copies);
    Callbacks::onIapPurchaseUpdated(copies);
}
// Comparing with JNI_TRUE, which is 1, turns the Java byte into a real bool: 0 gives false and 1
// gives true.
QB_JNI(void, IAP_IAPHelper_onConsumeFinished)(JNIEnv* env, jclass, jstring purchaseToken, jboolean result) {
    Callbacks::onConsumeFinished(text(env, purchaseToken), result == JNI_TRUE);
}
// Read from a Java thread: the ids are fixed at start-up, before the Java side asks.
QB_JNI(jstring, IAP_IAPHelper_getSkuListAsJSONString)(JNIEnv* env, jclass) {
    // Sending the list as one JSON string avoids building a Java array element by element.
    return JniHelper::newString(env, IAPHelper::getInstance()->getSkuListAsJSONString());
}
