/*
 * Turns each game moment into an event log report and, for some, also a progression event and a
 * step of a counter in the JSON document _counters. bump() and bumpLevel() change that document in
 * place and queue the whole of it for writing after each step. init() has to run first: until then
 * the document is an empty object without a path, so counts come back as 0 and nothing is saved.
 * The interstitial pacing shares the instance and compares a clock in seconds with a delay.
 */
#include "platform/GameEventLogs.h"

#include "app/StageNumbers.h"
#include "engine/platform/FileUtils.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/GameAnalytics.h"
#include "platform/Native.h"
#include "toolkit/TimerHelper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

namespace {

using GameAnalytics::ProgressionStatus;
using Params = std::map<std::string, std::string>;

// The result is cut at 63 characters, well above what the patterns used here need;
// "CompletedLevel_100" takes 18.
std::string withNumber(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

void progression(ProgressionStatus status, const std::string& name) {
    GameAnalytics::sdk()->addProgressionEvent(status, name);
}

void report(const std::string& name, const Params& params = {}) {
    Native::FirebaseAnalytics::reportEvent(name, params);
}

} // namespace

GameEventLogs* GameEventLogs::getInstance() {
    static GameEventLogs instance;
    return &instance;
}

// Starting the clock at the present time, not at 0, holds the first interstitial back for a full
// delay after the instance is made.
GameEventLogs::GameEventLogs() : _lastInterstitialTime(TimerHelper::getTimeInSecond()) { _counters.SetObject(); }

void GameEventLogs::resetInterstitialClock() { _lastInterstitialTime = TimerHelper::getTimeInSecond(); }

void GameEventLogs::init() {
    qe::FileUtils* files = qe::FileUtils::getInstance();
    _path = files->getWritablePath() + kCounterFile;
    if (files->isFileExist(_path)) {
        const std::string text = files->getStringFromFile(_path);
        if (!text.empty()) {
            rapidjson::Document doc;
            doc.Parse(text.c_str(), text.size());
            if (!doc.HasParseError()) {
                // Whatever parses is taken as it stands; counters missing from it are not added,
                // and bumping those gives 0. Swap moves the tree together with the allocator that
                // owns its memory, so nothing is copied and nothing dangles when doc goes away.
                _counters.Swap(doc);
                return;
            }
        }
    }
    buildFreshCounters();
    save();
}

void GameEventLogs::buildFreshCounters() {
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    // StringRef keeps only a pointer to the name. That works for the literals below; a name built
    // at run time would have to be copied with the allocator.
    auto group = [&](const char* name, std::initializer_list<const char*> members) {
        rapidjson::Value value(rapidjson::kObjectType);
        for (const char* m : members) value.AddMember(rapidjson::StringRef(m), 0, a);
        doc.AddMember(rapidjson::StringRef(name), value, a);
    };
    group("admob", {"interstitial_show_count"});
    group("unity", {"skip_count", "watch_count", "succed_count"});
    group("shop", {"open_count"});
    group("rate_app", {"open_count"});
    rapidjson::Value levels(rapidjson::kArrayType);
    // Ids start at 1, as stage arguments do. bumpLevel() looks for these ids, so a stage beyond
    // the last one is not counted.
    for (int n = 1; n <= StageNumbers::LEVELS; ++n) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("id", n, a);
        entry.AddMember("play_count", 0, a);
        entry.AddMember("try_again_count", 0, a);
        entry.AddMember("level_complete_count", 0, a);
        levels.PushBack(entry, a);
    }
    doc.AddMember("levels", levels, a);
    _counters.Swap(doc);
}

// Without init() there is no file to write to. The document becomes text here, on the calling
// thread, so the worker never reads _counters while it changes.
void GameEventLogs::save() {
    if (_path.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    _counters.Accept(writer);
    BackgroundFileWriter::getInstance()->replace(_path, std::string(buffer.GetString(), buffer.GetSize()));
}

namespace {
// Steps whole numbers only: 4 becomes 5 and 5 is returned, while a missing member, a string or a
// fraction stays as it is and gives 0. The callers take 0 as "nothing changed" and skip the save.
int64_t bumpMember(rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(member);
    if (it == object.MemberEnd() || !it->value.IsInt64()) return 0;
    it->value.SetInt64(it->value.GetInt64() + 1);
    return it->value.GetInt64();
}
} // namespace

int64_t GameEventLogs::bump(const char* group, const char* member) {
    if (!_counters.IsObject()) return 0;
    auto it = _counters.FindMember(group);
    if (it == _counters.MemberEnd()) return 0;
    int64_t value = bumpMember(it->value, member);
    if (value) save();
    return value;
}

// Finds the stage by its id and not by its place in the array, so the order of the entries does
// not matter. The first entry with the id is the one that counts.
int64_t GameEventLogs::bumpLevel(int stage, const char* member) {
    if (!_counters.IsObject()) return 0;
    auto levels = _counters.FindMember("levels");
    if (levels == _counters.MemberEnd() || !levels->value.IsArray()) return 0;
    for (auto& entry : levels->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto id = entry.FindMember("id");
        if (id == entry.MemberEnd() || !id->value.IsInt() || id->value.GetInt() != stage) continue;
        int64_t value = bumpMember(entry, member);
        if (value) save();
        return value;
    }
    return 0;
}

bool GameEventLogs::canShowInterstitial() const {
    if (!AdsRemoteConfig::getInstance()->isAdsEnabled()) return false;
    // Signed 64-bit on both sides: if the clock is set back, the elapsed time is negative and
    // stays below the delay instead of wrapping to a huge number. With a delay of 60 and the last
    // ad at 1000, 1059 is too early and 1060 is enough.
    const int64_t elapsed = int64_t(TimerHelper::getTimeInSecond()) - _lastInterstitialTime;
    return elapsed >= int64_t(_interstitialDelay);
}

void GameEventLogs::checkAndShowInterstitial() {
    if (!Native::Device::isOnline() || !canShowInterstitial()) return;
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    if (!ads->isInterstitialReady()) {
        // The clock is left alone here, so the next result moment can show the ad as soon as it
        // has loaded.
        ads->loadInterstitialAd();
        return;
    }
    bump("admob", "interstitial_show_count");
    // Restarted before the ad is shown, so the time it stays on screen counts towards the delay.
    _lastInterstitialTime = TimerHelper::getTimeInSecond();
    ads->showInterstitialAd();
}

// The count is read after the step: the first start of stage 7 reports StartLevel_7 with
// play_count 1. A stage without an entry reports 0, but its events still go out.
void GameEventLogs::beginLevel(int stage) {
    const int64_t count = bumpLevel(stage, "play_count");
    progression(ProgressionStatus::Start, withNumber("Level %d", stage));
    report(withNumber("StartLevel_%d", stage), {{"play_count", std::to_string(count)}});
}

// Choosing to try again marks the attempt as failed, under the same "Level" name as its start, so
// that the two can be matched.
void GameEventLogs::tryAgainFromStartLevel(int stage) {
    const int64_t count = bumpLevel(stage, "try_again_count");
    progression(ProgressionStatus::Fail, withNumber("Level %d", stage));
    report(withNumber("TryAgain_%d", stage), {{"play_count", std::to_string(count)}});
}

void GameEventLogs::completedLevel(int stage) {
    bumpLevel(stage, "level_complete_count");
    progression(ProgressionStatus::Complete, withNumber("Level %d", stage));
    report(withNumber("CompletedLevel_%d", stage));
}

// Goes to the event log alone, so a level left this way has a Start but neither a Complete nor a
// Fail from this call.
void GameEventLogs::backHomeFromLevel(int stage) { report(withNumber("BackHomeFromLevel_%d", stage)); }

// The leaderboard report that goes with it is for iPhone and iPad builds only.
void GameEventLogs::unlockedLevel(int stage) { report(withNumber("UnlockedLevel_%d", stage)); }

// Purchases borrow the progression statuses: Start here, then Complete or Fail under the same name
// with the product id. No local counter is kept.
void GameEventLogs::beginPurchase(const std::string& productId) {
    progression(ProgressionStatus::Start, "Purchase " + productId);
    report("BeginPurchase_" + productId);
}

void GameEventLogs::finishedPurchase(const std::string& productId) {
    progression(ProgressionStatus::Complete, "Purchase " + productId);
    report("FinishedPurchase_" + productId);
}

void GameEventLogs::userCancelledPurchase(const std::string& productId) {
    progression(ProgressionStatus::Fail, "Purchase " + productId);
    report("UserCancelledPurchase_" + productId);
}

// Counts starts, so watch_count includes the videos that are skipped later.
void GameEventLogs::beginWatchRewardedVideo() {
    bump("unity", "watch_count");
    progression(ProgressionStatus::Start, "WatchRewardVideo");
    report("beginWatchRewardedVideo");
}

void GameEventLogs::finishedWatchRewardedVideo() {
    // The key has to match buildFreshCounters() and the files already stored, since bump() ignores
    // a member it cannot find.
    bump("unity", "succed_count");
    progression(ProgressionStatus::Complete, "WatchRewardVideo");
    report("finishedWatchRewardedVideo");
}

void GameEventLogs::skippedWatchRewardedVideo() {
    bump("unity", "skip_count");
    progression(ProgressionStatus::Fail, "WatchRewardVideo");
    report("skippedWatchRewardedVideo");
}

void GameEventLogs::openShop() { report("openShop"); }
void GameEventLogs::leaveShop() { report("leaveShop"); }

void GameEventLogs::upgradeBoostItemInShop(const std::string& kindName, int fromLevel, int toLevel, bool isMaxLevel) {
    report("upgradeBoostItemInShop", {{"boost_name", kindName},
                                      {"from_level", std::to_string(fromLevel)},
                                      {"to_level", std::to_string(toLevel)},
                                      {"is_max_level", isMaxLevel ? "true" : "false"}});
}

void GameEventLogs::enterPause() { report("enterPause"); }
void GameEventLogs::leavePause() { report("leavePause"); }

void GameEventLogs::openRateApp() {
    const int64_t count = bump("rate_app", "open_count");
    report("openRateApp", {{"open_count", std::to_string(count)}});
}

// The event names of these two answers differ from the method names; searches of the event log
// need the strings given here.
void GameEventLogs::rateAppPopUpGotoRateApp() { report("GoToRateAndReviewApp"); }
void GameEventLogs::rateAppPopUpUserDecideLater() { report("DecideGoToRateAndReviewAppLater"); }
void GameEventLogs::touchRateAppButtonAtTitle() { report("touchRateAppButtonAtTitle"); }
void GameEventLogs::touchRateAppButtonAtSelectWorld() { report("touchRateAppButtonAtSelectWorld"); }
void GameEventLogs::openFacebookPage() { report("openFacebookPage"); }
void GameEventLogs::openFacebookShareAtSelectStage() { report("openFacebookShareAtSelectStage"); }
