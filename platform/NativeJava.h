#pragma once
// The Java side behind the bridge: the services that call the static
// methods of the application's com/kelvanto/NativeInterface classes through
// the engine's JNI helper, and the Java list conversions of the callbacks.

#include "platform/NativeServices.h"

#include <jni.h>

#include <string>
#include <vector>

namespace Native {

class JavaServices : public Services {
public:
    void doInitNativeOnGameStart() override;
    void rateApp() override;
    void leaderboardReportScore(const std::string& leaderboardId, int64_t score) override;
    void leaderboardShow() override;

    bool isBannerVisible() override;
    void setBannerVisible(bool visible) override;
    void loadInterstitialAd() override;
    void showInterstitialAd() override;
    void loadRewardedVideoAd() override;
    void showRewardedVideoAd() override;

    void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void setUserId(const std::string& userId) override;

    bool isOnline() override;
    bool isInstalledApp(const std::string& packageId) override;
    void getAllParams() override;
    void copyToClipBoard(const std::string& text) override;
    void schedule(const std::string& text, int a, int b) override;
    void unSchedule(int id) override;

    void purchaseItem(const std::string& productId) override;
    void consumeAsync(const std::string& purchaseToken) override;
};

// From JNI_OnLoad: the engine's JNI helper gets the VM, and the Java side
// becomes the services in use.
void useJavaServices(JavaVM* vm);

// Opens an address the engine has already checked in the app that handles
// it (browser, store), through the activity; true when one was started.
bool openURLInJava(const std::string& url);

// Appends the strings of a java.util.List (its "size" and "get"); null
// items and items that are not strings are skipped.
void arrayListStringToStdVectorString(JNIEnv* env, jobject list, std::vector<std::string>& out);
// A new java.util.ArrayList (a local reference) holding the strings.
jobject stdVectorStringToArrayListString(JNIEnv* env, const std::vector<std::string>& strings);

} // namespace Native
