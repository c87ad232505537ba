// The JVM test's own JNI library: lets the Java test program act as the
// engine's main thread (pump the main-thread queue, read what was
// dispatched there) and call the game's side of the bridge. It links
// libquimbarra.so and shares its singletons; it adds no game behaviour.

#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Device.h"
#include "platform/Native.h"
#include "platform/NativeCallbacks.h"

#include <jni.h>

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using qe::jni::JniHelper;

// The events that start subscribes to. An event whose name is missing here is never recorded, so
// takeEvents cannot show it.
const char* const kEvents[] = {
    Native::ADS_EVENT_BANNER_LOADED,           Native::ADS_EVENT_BANNER_FAILED,
    Native::ADS_EVENT_BANNER_CLICKED,          Native::ADS_EVENT_BANNER_EXPANDED,
    Native::ADS_EVENT_BANNER_COLLAPSED,        Native::ADS_EVENT_INTERSTITIAL_LOADED,
    Native::ADS_EVENT_INTERSTITIAL_FAILED,     Native::ADS_EVENT_INTERSTITIAL_SHOW,
    Native::ADS_EVENT_INTERSTITIAL_CLICKED,    Native::ADS_EVENT_INTERSTITIAL_DISMISSED,
    Native::ADS_EVENT_LOAD_FINISH_STATE,       Native::ADS_EVENT_ERROR_STATE,
    Native::ADS_EVENT_WATCH_FINISH_STATE,      Native::ADS_EVENT_REWARDEDVIDEO_LOADSUCCESS,
    Native::ADS_EVENT_REWARDEDVIDEO_LOADFAILURE, Native::ADS_EVENT_REWARDEDVIDEO_STARTED,
    Native::ADS_EVENT_REWARDEDVIDEO_PLAYBACKERROR, Native::ADS_EVENT_REWARDEDVIDEO_CLICKED,
    Native::ADS_EVENT_REWARDEDVIDEO_CLOSED,    Native::ADS_EVENT_REWARDEDVIDEO_COMPLETED,
    Native::IAP_EVENT_USER_CANCELLED,          Native::IAP_EVENT_PURCHASE_ERROR,
    Native::IAP_EVENT_SETUP_FINISHED,          Native::IAP_EVENT_PURCHASE_UPDATED,
    Native::IAP_EVENT_CONSUME_FINISHED,
};

// Set by start, before it adds the listeners, and compared in record. Whichever thread calls start
// counts as the main one.
std::thread::id gMainThread;
// One rendered line per dispatched event, in dispatch order: record appends and takeEvents empties
// it. No lock guards it.
std::vector<std::string> gEvents;  // main thread only

// Escapes only the quote and the backslash, so a"b becomes "a\"b". Every other byte is copied as
// it is, which leaves UTF-8 sequences whole.
void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// JSON with sorted keys, so that the test can compare texts.
std::string render(const qe::Value& value) {
    std::string out;
    switch (value.getType()) {
        case qe::Value::Type::BOOLEAN: return value.asBool() ? "true" : "false";
        case qe::Value::Type::INTEGER: return std::to_string(value.asInt());
        case qe::Value::Type::STRING: appendQuoted(out, value.asString()); return out;
        case qe::Value::Type::VECTOR: {
            out = "[";
            // A size above 1 means an item already follows the opening bracket, so the comma goes
            // before every item but the first: [1,2]. An empty vector gives [].
            for (const qe::Value& item : value.asValueVector()) out += (out.size() > 1 ? "," : "") + render(item);
            return out + "]";
        }
        case qe::Value::Type::MAP: {
            // Maps each key to a pointer at its item instead of a copy, so the items must stay in
            // place until the loop below has rendered them. std::map supplies the key order.
            std::map<std::string, const qe::Value*> sorted;
            for (const auto& [key, item] : value.asValueMap()) sorted[key] = &item;
            out = "{";
            for (const auto& [key, item] : sorted) {
                if (out.size() > 1) out += ",";
                appendQuoted(out, key);
                out += ":" + render(*item);
            }
            return out + "}";
        }
        // A type without a case above is shown as a question mark and its type number, so it turns
        // up in the compared text instead of passing for an empty value.
        default: return "?" + std::to_string(static_cast<int>(value.getType()));
    }
}

// Keeps the list's own order, unlike the sorted keys in render. An empty list gives [].
std::string purchasesJson() {
    std::string out = "[";
    for (const Native::Purchase& p : Native::IAPHelper::getInstance()->purchases)
        out += (out.size() > 1 ? "," : "") + p.toJSONString();
    return out + "]";
}

// Builds one line of the event name, the payload and the thread, for example "name true main",
// with the purchase list added for two of the events. The payload is cast without a check, so each
// event in kEvents has to carry a qe::Value or null; null is written as "-".
void record(qe::EventCustom* event) {
    std::string line = event->getEventName() + " ";
    auto* payload = static_cast<const qe::Value*>(event->getUserData());
    line += payload ? render(*payload) : "-";
    // The whole comparison is evaluated before the append, so a dispatch from any thread but the
    // one that called start is marked "other".
    line += std::this_thread::get_id() == gMainThread ? " main" : " other";
    // What the purchase events' listeners find in the list at that moment.
    if (event->getEventName() == Native::IAP_EVENT_PURCHASE_UPDATED ||
        event->getEventName() == Native::IAP_EVENT_CONSUME_FINISHED)
        line += " purchases=" + purchasesJson();
    gEvents.push_back(line);
}

// The first two keys are answered from the device's own flags and would hide a parameter of the
// same name. A parameter that is not found gives "?", which keeps it apart from one that is
// present but empty.
std::string deviceState(const std::string& key) {
    Native::Device* device = Native::Device::getInstance();
    if (key == "limit_ad_tracking") return device->limitAdTracking ? "true" : "false";
    if (key == "received") return device->parametersReceived ? "true" : "false";
    const std::string* value = device->getParam(key);
    return value ? *value : "?";
}

// A missing argument reads as an empty string. The operations that parse numbers need theirs
// given, because std::stoi and std::stoll throw on empty text.
std::string arg(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : ""; }

// The game's side of every call in the table, and the state the callbacks change.
std::string call(const std::string& op, const std::vector<std::string>& a) {
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    // Built anew on each call because the entries capture this call's arguments and ads pointer by
    // reference. Only the entry looked up at the end runs. Operations with nothing to report
    // return an empty string.
    const std::map<std::string, std::function<std::string()>> ops = {
        {"doInitNativeOnGameStart", [] { Native::doInitNativeOnGameStart(); return ""; }},
        {"rateApp", [] { Native::rateApp(); return ""; }},
        {"reportScore", [&] { Native::Leaderboard::reportScore(arg(a, 0), std::stoll(arg(a, 1))); return ""; }},
        {"showLeaderboard", [] { Native::Leaderboard::showLeaderboard(); return ""; }},
        {"openURL", [&] { return qe::Device::openURL(arg(a, 0)) ? "true" : "false"; }},
        {"openApp", [&] { Native::openApp(arg(a, 0)); return ""; }},
        {"isBannerVisible", [&] { return ads->isBannerVisible() ? "true" : "false"; }},
        {"setBannerVisible", [&] { ads->setBannerVisible(arg(a, 0) == "true"); return ""; }},
        {"loadInterstitialAd", [&] { ads->loadInterstitialAd(); return ""; }},
        {"showInterstitialAd", [&] { ads->showInterstitialAd(); return ""; }},
        {"loadRewardedVideoAd", [&] { ads->loadRewardedVideoAd(); return ""; }},
        {"showRewardedVideoAd", [&] { ads->showRewardedVideoAd(); return ""; }},
        {"reportEvent", [&] {
             std::map<std::string, std::string> params;
             // Keys and values alternate after the event name. With name, k1, v1, k2 the loop
             // stores k1=v1 and stops at i = 3, so a key without a value is dropped. A repeated
             // key keeps its last value.
             for (size_t i = 1; i + 1 < a.size(); i += 2) params[a[i]] = a[i + 1];
             Native::FirebaseAnalytics::reportEvent(arg(a, 0), params);
             return "";
         }},
        {"setUserId", [&] { Native::FirebaseAnalytics::setUserId(arg(a, 0)); return ""; }},
        {"isOnline", [] { return Native::Device::isOnline() ? "true" : "false"; }},
        {"isInstalledApp", [&] { return Native::Device::isInstalledApp(arg(a, 0)) ? "true" : "false"; }},
        {"getAllParams", [] { Native::Device::getAllparams(); return ""; }},
        {"copyToClipBoard", [&] { Native::Device::copyToClipBoard(arg(a, 0)); return ""; }},
        {"schedule", [&] { Native::Device::schedule(arg(a, 0), std::stoi(arg(a, 1)), std::stoi(arg(a, 2))); return ""; }},
        {"unSchedule", [&] { Native::Device::unSchedule(std::stoi(arg(a, 0))); return ""; }},
        {"purchaseItem", [&] { Native::IAPHelper::purchaseItem(arg(a, 0)); return ""; }},
        {"consumeAsync", [&] { Native::IAPHelper::consumeAsync(arg(a, 0)); return ""; }},
        {"configureAds", [&] {
             ads->configure(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3) == "true", arg(a, 4) == "true");
             return "";
         }},
        {"setProductIds", [&] { Native::IAPHelper::getInstance()->productIds = a; return ""; }},
        {"readyFlags", [&] {
             // The interstitial flag comes first, as in "true,false". The std::string is needed
             // because two plain literals cannot be joined with +.
             return std::string(ads->isInterstitialReady() ? "true" : "false") + "," +
                    (ads->isRewardedVideoReady() ? "true" : "false");
         }},
        {"clearReadyFlags", [&] { ads->setInterstitialReady(false); ads->setRewardedVideoReady(false); return ""; }},
        {"device", [&] { return deviceState(arg(a, 0)); }},
        {"purchases", [] { return purchasesJson(); }},
        {"clearPurchases", [] { Native::IAPHelper::getInstance()->purchases.clear(); return ""; }},
        {"callMissingClass", [] {
             return JniHelper::callStaticBooleanMethod("com/kelvanto/NativeInterface/NoSuchClass", "isOnline") ? "true"
                                                                                                            : "false";
         }},
        {"callMissingMethod", [] {
             return std::to_string(
                 JniHelper::callStaticIntMethod("com/kelvanto/NativeInterface/Device/DeviceHelper", "noSuchMethod"));
         }},
        {"exceptionPending", [] {
             // Only looks and does not clear the exception. Pending exceptions belong to a thread,
             // so one raised through callOnNativeThread is not seen by a later check from the
             // calling thread. Without an environment the answer is "false".
             JNIEnv* env = JniHelper::getEnv();
             return env && env->ExceptionCheck() ? "true" : "false";
         }},
    };
    auto it = ops.find(op);
    // A misspelt operation comes back as text that the Java side can see, not as an empty result
    // that looks like success.
    if (it == ops.end()) return "unknown op " + op;
    return it->second();
}

std::vector<std::string> strings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    // A null array is treated as having no arguments.
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(JniHelper::jstring2string(env, item));
        // Frees each local reference within the loop, so a long array does not fill the JVM's
        // local reference table. A null element still takes its place in the result, which keeps
        // later arguments at their index.
        if (item) env->DeleteLocalRef(item);
    }
    return out;
}

} // namespace

// Call it once, on the thread that will pump, before the events of interest are dispatched.
// Nothing here removes the listeners again.
extern "C" JNIEXPORT void JNICALL Java_quimbarra_jnitest_Engine_start(JNIEnv*, jclass) {
    gMainThread = std::this_thread::get_id();
    qe::EventDispatcher* dispatcher = qe::Director::getInstance()->getEventDispatcher();
    for (const char* name : kEvents) dispatcher->addCustomEventListener(name, record);
}

extern "C" JNIEXPORT jint JNICALL Java_quimbarra_jnitest_Engine_pump(JNIEnv*, jclass) {
    qe::Scheduler* scheduler = qe::Director::getInstance()->getScheduler();
    // Read before update, which is what runs the queue. The result is therefore the number waiting
    // when the pump began, without work queued after that point.
    const size_t pending = scheduler->getMainThreadQueue()->pendingCount();
    scheduler->update(1.f / 60.f);
    return static_cast<jint>(pending);
}

// Hands over the lines gathered since the last call and clears them, so each is returned once.
// With no events the array is empty, not null.
extern "C" JNIEXPORT jobjectArray JNICALL Java_quimbarra_jnitest_Engine_takeEvents(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(gEvents.size()), stringClass, nullptr);
    for (size_t i = 0; i < gEvents.size(); ++i) {
        jstring line = JniHelper::newString(env, gEvents[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
        // The array now holds its own reference to the string, so the local one can go before the
        // next is made.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    gEvents.clear();
    return out;
}

extern "C" JNIEXPORT jstring JNICALL Java_quimbarra_jnitest_Engine_call(JNIEnv* env, jclass, jstring op,
                                                                        jobjectArray args) {
    return JniHelper::newString(env, call(JniHelper::jstring2string(env, op), strings(env, args)));
}

// The same call from a thread the JVM has never seen: attached on first use
// (its own class lookups would miss the application's classes), detached when it ends.
extern "C" JNIEXPORT jstring JNICALL Java_quimbarra_jnitest_Engine_callOnNativeThread(JNIEnv* env, jclass, jstring op,
                                                                                      jobjectArray args) {
    // Both conversions happen on the calling thread, because a JNIEnv and its local references are
    // valid only on the thread they belong to. The worker gets plain C++ copies.
    const std::string name = JniHelper::jstring2string(env, op);
    const std::vector<std::string> values = strings(env, args);
    std::string result;
    std::thread worker([&] { result = call(name, values); });
    // The worker uses these locals by reference, so it must end before they are read or destroyed.
    // The caller is blocked meanwhile, so the operation must not wait for a pump from this thread.
    worker.join();
    return JniHelper::newString(env, result);
}

// A Java string through the conversions both ways.
extern "C" JNIEXPORT jstring JNICALL Java_quimbarra_jnitest_Engine_echo(JNIEnv* env, jclass, jstring text) {
    return JniHelper::newString(env, JniHelper::jstring2string(env, text));
}

// The UTF-8 bytes native code received, in hex.
extern "C" JNIEXPORT jstring JNICALL Java_quimbarra_jnitest_Engine_utf8Hex(JNIEnv* env, jclass, jstring text) {
    std::string bytes = JniHelper::jstring2string(env, text);
    std::string hex;
    char digits[3];
    // The bytes have to be unsigned: a signed 0xc3 would widen to ffffffc3 and be cut to "ff" by
    // the three-character buffer. As it stands, é gives c3a9.
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return JniHelper::newString(env, hex);
}

// Native code's own UTF-8 bytes (hex) as a Java string.
extern "C" JNIEXPORT jstring JNICALL Java_quimbarra_jnitest_Engine_fromUtf8Hex(JNIEnv* env, jclass, jstring hex) {
    std::string digits = JniHelper::jstring2string(env, hex);
    std::string bytes;
    // Two digits make one byte, so c3a9 becomes the two bytes of é. A single digit left at the end
    // is ignored, and std::stoi throws on a pair that does not start with a hex digit.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return JniHelper::newString(env, bytes);
}
