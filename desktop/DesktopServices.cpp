/*
 * Answers the game's requests for ads, purchases, analytics and device data on a Linux computer,
 * reporting results through Native::Callbacks. The ad and billing modes are fixed at construction,
 * and each ad or purchase request branches on them. Ad loads wait in the scheduler under a key,
 * banner and show requests answer within the call, and a sandbox purchase waits for the player's
 * choice in a pop-up. Scheduled work is registered with this object as its target, which lets the
 * destructor drop it all at once. Analytics calls build one JSON line each and hand it to the
 * background writer.
 */
#include "desktop/DesktopServices.h"

#include "app/GameConfigure.h"
#include "desktop/TestAdCard.h"
#include "desktop/TestPurchasePopUp.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/ui/Label.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativePurchase.h"
#include "toolkit/PopUpPanel.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

namespace desktop {

namespace {

const char* const kBannerName = "DesktopTestBanner";
const char* const kBannerKey = "DesktopServices::banner";
const char* const kPackage = "com.kelvanto.quimbarra.free";
const char* const kStoreScheme = "market://";
const char* const kLoadFailure = "no fill: the desktop's ads are set to fail";
constexpr int kBannerZOrder = 99999990;
constexpr float kBannerHeightPx = 100.f;

qe::Scheduler* scheduler() { return qe::Director::getInstance()->getScheduler(); }

// Wall-clock time, so it can jump when the computer's clock is set; good for stamps, not for
// measuring durations.
int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Values go between "&" and "=": neither may appear inside one.
std::string clean(std::string value) {
    // Each separator becomes one space: "a=b&c" turns into "a b c".
    for (char& c : value)
        if (c == '&' || c == '=') c = ' ';
    return value;
}

std::string environment(const char* name) {
    // getenv() gives null for an unset variable, which a std::string cannot be built from. Unset
    // and empty look the same to callers, so both fall through to their next source.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "en_GB.UTF-8" → language "en", country "GB", locale "en_GB".
void localeParts(std::string& language, std::string& country, std::string& locale) {
    // LC_ALL overrides LANG, as in the C library.
    std::string lang = environment("LC_ALL");
    if (lang.empty()) lang = environment("LANG");
    locale = lang.substr(0, lang.find('.'));
    // The encoding is cut off first, so "C.UTF-8" arrives here as "C" and also becomes "en_US":
    // the plain C locale names no language.
    if (locale.empty() || locale == "C" || locale == "POSIX") locale = "en_US";
    const size_t cut = locale.find('_');
    // With no underscore, cut is npos and the whole string is the language: "eo" gives language
    // "eo" and an empty country.
    language = locale.substr(0, cut);
    country = cut == std::string::npos ? "" : locale.substr(cut + 1);
}

// Tries TZ, then the first line of /etc/timezone, then the C library's abbreviation. The form
// depends on the source: a zone name such as "Europe/Paris" from the file, but "CET" from the last
// step.
std::string timezoneName() {
    std::string zone = environment("TZ");
    if (!zone.empty()) return zone;
    std::ifstream file("/etc/timezone");
    // A file that cannot be opened leaves zone empty, which leads on to the next source.
    std::getline(file, zone);
    if (!zone.empty()) return zone;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_zone ? local.tm_zone : "UTC";
}

// Online when an interface other than the loopback is up and running.
bool networkUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool online = false;
    for (ifaddrs* entry = list; entry && !online; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // ifa_addr may be null for an interface without an address; such an entry does not count.
        online = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The loop ends early only through its condition, so the list is freed on every path after a
    // successful getifaddrs().
    freeifaddrs(list);
    return online;
}

} // namespace

DesktopServices::DesktopServices(AdsMode ads, BillingMode billing) : _ads(ads), _billing(billing) {
    // The launcher is a static hook, held from here until the destructor clears it.
    qe::Device::setURLLauncher(openOnDesktop);
}

DesktopServices::~DesktopServices() {
    qe::Device::setURLLauncher(nullptr);
    // The banner update captures this object, so it must leave the scheduler before the object
    // goes.
    scheduler()->unscheduleAllForTarget(this);
}

bool DesktopServices::openOnDesktop(const std::vector<std::string>& argv) {
    // This computer has no store app: the address is said, not opened.
    if (argv.size() == 2 && argv[1].compare(0, std::strlen(kStoreScheme), kStoreScheme) == 0) {
        std::printf("store: %s (no store on this computer)\n", argv[1].c_str());
        // Standard output is usually buffered in full when piped; flushing lets a reader see the
        // line at once.
        std::fflush(stdout);
        return true;
    }
    return qe::Device::spawnDetached(argv);
}

void DesktopServices::rateApp() { qe::Device::openURL(std::string(kStoreScheme) + "details?id=" + kPackage); }

void DesktopServices::doInitNativeOnGameStart() {
    // FAIL also reports a finished setup; its failures come later, with each purchase or consume.
    if (_billing != BillingMode::NONE) Native::Callbacks::onIapSetupFinished();
}

void DesktopServices::later(const std::string& key, void (*callback)()) {
    // The key is the guard: a second load request within the waiting time adds nothing, and one
    // callback answers both.
    if (scheduler()->isScheduled(key, this)) return;
    scheduler()->schedule([callback](float) { callback(); }, this, 0.f, 0, kLoadSeconds, false, key);
}

void DesktopServices::setBannerVisible(bool visible) {
    if (_ads == AdsMode::NONE) return;
    if (_ads == AdsMode::FAIL) {
        // _bannerVisible stays false here, so every further request to show the banner reports a
        // failure again.
        if (visible) Native::Callbacks::onBannerFailed();
        return;
    }
    if (visible == _bannerVisible) return;
    // Set before the callback, so code that onBannerLoaded() runs sees the new state in
    // isBannerVisible().
    _bannerVisible = visible;
    if (visible) {
        Native::Callbacks::onBannerLoaded();
        keepBannerOnScreen();
        // Checked every frame because a new scene comes without the strip.
        scheduler()->scheduleUpdate(this, 0, false, [this](float) { keepBannerOnScreen(); });
    } else {
        // Were the update left running, the next frame would put the strip back.
        scheduler()->unscheduleUpdate(this);
        if (qe::Scene* scene = qe::Director::getInstance()->getRunningScene())
            if (qe::Node* strip = scene->getChildByName(kBannerName)) strip->removeFromParent();
    }
}

// A scene change takes the strip along: the next scene gets its own.
void DesktopServices::keepBannerOnScreen() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    // The strip is looked up by name in the running scene rather than kept as a pointer, which
    // could outlive its scene. On most frames it is found and nothing more happens.
    if (!scene || scene->getChildByName(kBannerName)) return;
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    // The height is fixed in pixels and converted to scene units: a scale factor of 2 gives 100 /
    // 2 = 50 units.
    const float height = kBannerHeightPx / qe::Director::getInstance()->getContentScaleFactor();
    qe::LayerColor* strip = qe::LayerColor::create(qe::Color4B(40, 40, 40, 230), win.width, height);
    strip->setName(kBannerName);
    if (qe::Label* label = PopUpPanel::createLabel(TestAdCard::kMark)) {
        label->setPosition(win.width * 0.5f, height * 0.5f);
        strip->addChild(label);
    }
    scene->addChild(strip, kBannerZOrder);
}

void DesktopServices::loadInterstitialAd() {
    // Both outcomes share one key, and with ads set to NONE no callback comes at all.
    if (_ads == AdsMode::TEST) later("DesktopServices::interstitial", Native::Callbacks::onInterstitialLoaded);
    if (_ads == AdsMode::FAIL) later("DesktopServices::interstitial", Native::Callbacks::onInterstitialFailed);
}

void DesktopServices::showInterstitialAd() {
    if (_ads != AdsMode::TEST) return;
    if (!TestAdCard::show(TestAdCard::Kind::INTERSTITIAL, kInterstitialUnit)) {
        Native::Callbacks::onInterstitialFailed();
        return;
    }
    // Reported only once the card is up; a card that could not be shown has already been answered
    // as a failure.
    Native::Callbacks::onInterstitialShown();
}

void DesktopServices::loadRewardedVideoAd() {
    // This key differs from the interstitial's, so both kinds of ad can be loading at the same
    // time.
    if (_ads == AdsMode::TEST)
        later("DesktopServices::rewarded", [] { Native::Callbacks::onRewardedVideoLoadSuccess(kRewardedUnit); });
    if (_ads == AdsMode::FAIL)
        later("DesktopServices::rewarded",
              [] { Native::Callbacks::onRewardedVideoLoadFailure(kRewardedUnit, kNoFillError, kLoadFailure); });
}

void DesktopServices::showRewardedVideoAd() {
    if (_ads != AdsMode::TEST) return;
    if (!TestAdCard::show(TestAdCard::Kind::REWARDED_VIDEO, kRewardedUnit)) {
        Native::Callbacks::onRewardedVideoPlaybackError(kRewardedUnit, -1, "no screen to show the ad on");
        return;
    }
    Native::Callbacks::onRewardedVideoStarted();
}

void DesktopServices::appendAnalytics(const std::string& line) {
    // Off the main thread: no frame waits on the disk.
    BackgroundFileWriter::getInstance()->appendLine(qe::FileUtils::getInstance()->getWritablePath() + kAnalyticsFile,
                                                    line);
}

namespace {
// {"time": milliseconds since the epoch, then the given members}.
template <typename Fill>
std::string jsonLine(Fill&& fill) {
    // The fill function runs inside the open object and must write whole key and value pairs. The
    // writer adds no whitespace and escapes line breaks in strings, so a record stays on one line:
    // {"time":1700000000000,"userId":"u1"}.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(nowMillis());
    fill(writer);
    writer.EndObject();
    return buffer.GetString();
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key, const std::string& value) {
    writer.Key(key);
    // The explicit size keeps a value whole even if it contains a zero byte.
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}
} // namespace

void DesktopServices::reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    appendAnalytics(jsonLine([&](auto& writer) {
        writeString(writer, "event", name);
        // Parameters get their own object, so one named "time" or "event" cannot clash with the
        // outer members. An empty map still writes "params":{}.
        writer.Key("params");
        writer.StartObject();
        for (const auto& [key, value] : parameters) writeString(writer, key.c_str(), value);
        writer.EndObject();
    }));
}

void DesktopServices::setUserId(const std::string& userId) {
    appendAnalytics(jsonLine([&](auto& writer) { writeString(writer, "userId", userId); }));
}

void DesktopServices::leaderboardReportScore(const std::string& leaderboardId, int64_t score) {
    appendAnalytics(jsonLine([&](auto& writer) {
        writeString(writer, "leaderboard", leaderboardId);
        writer.Key("score");
        writer.Int64(score);
    }));
}

bool DesktopServices::isOnline() { return networkUp(); }

std::string DesktopServices::deviceParams() {
    utsname system{};
    uname(&system);
    char host[256] = {};
    // A truncated name may come without a terminator; the last byte is left out of the call and
    // stays zero from the initialisation.
    gethostname(host, sizeof host - 1);
    std::string language, country, locale;
    localeParts(language, country, locale);
    qe::Size frame = qe::Director::getInstance()->getWinSizeInPixels();
    // The view's frame size replaces the director's pixel size whenever a view exists.
    if (qe::RenderView* view = qe::Director::getInstance()->getRenderView()) frame = view->getFrameSize();
    // Only what follows the last space is sent: "Build 1.2.3" gives "1.2.3". With no space,
    // rfind() returns npos, and npos + 1 wraps to 0, which keeps the whole string.
    const std::string version = GameConfigure::getInstance()->buildVersion;
    const std::vector<std::pair<const char*, std::string>> params = {
        {"deviceName", host},
        {"bundle_id", kPackage},
        {"platform", "Linux"},
        {"app_version", version.substr(version.rfind(' ') + 1)},
        {"app_version_code", ""},
        {"os_version", system.release},
        {"device", system.nodename},
        {"device_manufacturer", ""},
        {"device_model", system.machine},
        {"device_brand", ""},
        {"device_product", system.sysname},
        {"source_app_store", "desktop"},
        {"screen_width", std::to_string(static_cast<int>(frame.width))},
        {"screen_height", std::to_string(static_cast<int>(frame.height))},
        {"language", language},
        {"country", country},
        {"os_version_release", system.version},
        {"build_id", ""},
        {"carrier", ""},
        {"connection_type", networkUp() ? "ethernet" : "none"},
        {"timezone", timezoneName()},
        {"locale", locale},
        {"advertising_id", ""},
        {"oaid", ""},
        {"imei", ""},
        {"limit_ad_tracking", "1"},
    };
    std::string text;
    for (const auto& [key, value] : params) text += (text.empty() ? "" : "&") + std::string(key) + "=" + clean(value);
    return text;
}

void DesktopServices::getAllParams() { Native::Callbacks::onAllParams(deviceParams()); }

void DesktopServices::copyToClipBoard(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem; without that the text is dropped.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void DesktopServices::purchaseItem(const std::string& productId) {
    if (_billing != BillingMode::SANDBOX) {
        Native::Callbacks::onPurchaseError();
        return;
    }
    TestPurchasePopUp* question = TestPurchasePopUp::show(productId);
    if (!question) {
        Native::Callbacks::onPurchaseError();
        return;
    }
    // productId is copied because the caller's reference may be gone when the button is pressed.
    // The captured this means these services must still exist then.
    question->onBuy = [this, productId] { grantPurchase(productId); };
    question->onCancel = [] { Native::Callbacks::onUserCancelledPurchaseFlow(); };
}

void DesktopServices::grantPurchase(const std::string& productId) {
    // Counted first, so the first order of a run is "TEST.1".
    ++_purchaseCount;
    Native::Purchase purchase;
    purchase.orderId = "TEST." + std::to_string(_purchaseCount);
    purchase.packageName = kPackage;
    purchase.productId = productId;
    purchase.purchaseTime = std::to_string(nowMillis());
    // A store's tokens are never handed out twice, in this run or another.
    purchase.purchaseToken = "sandbox-token-" + purchase.purchaseTime + "-" + std::to_string(_purchaseCount);
    // Recorded before the callback, since a listener may consume the purchase from inside it and
    // would otherwise be refused.
    _unconsumed.insert(purchase.purchaseToken);
    Native::Callbacks::onIapPurchaseUpdated({purchase.toJSONString()});
}

void DesktopServices::consumeAsync(const std::string& purchaseToken) {
    // erase() returns 1 only while the token is outstanding, so consuming it a second time reports
    // false. The set lives in memory, and a token from an earlier run is unknown here.
    const bool known = _billing == BillingMode::SANDBOX && _unconsumed.erase(purchaseToken) == 1;
    Native::Callbacks::onConsumeFinished(purchaseToken, known);
}

} // namespace desktop
