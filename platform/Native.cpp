#include "platform/Native.h"

#include "engine/platform/Device.h"
#include "platform/NativeServices.h"

namespace Native {

void rateApp() { services()->rateApp(); }

void doInitNativeOnGameStart() { services()->doInitNativeOnGameStart(); }

void openApp(const std::string& packageId) { qe::Device::openURL("market://details?id=" + packageId); }

void openPublisherStore(const std::string& publisherName) {
    qe::Device::openURL("market://search?q=pub:" + publisherName);
}

void initJNI() {}
void initNative() {}
void showGame() {}
void showExitAd() {}

void FirebaseAnalytics::reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    services()->reportEvent(name, parameters);
}

void FirebaseAnalytics::setUserId(const std::string& userId) { services()->setUserId(userId); }

void Leaderboard::reportScore(const std::string& leaderboardId, int64_t score) {
    services()->leaderboardReportScore(leaderboardId, score);
}

void Leaderboard::showLeaderboard() { services()->leaderboardShow(); }

} // namespace Native
