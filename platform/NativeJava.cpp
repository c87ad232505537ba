/*
 * Carries out the bridge's operations by calling static Java methods through the engine's JNI
 * helper. useJavaServices must run first: it hands over the VM and installs the one JavaServices
 * object, which services() then returns to the game's platform classes. Most operations are a
 * single call, while reportEvent builds a Java map by hand. The two list functions convert between
 * Java lists and string vectors, and all three release the local references they create, except a
 * list that is returned.
 */
#include "platform/NativeJava.h"

#include "app/GameConstants.h"
#include "engine/jni/JniHelper.h"

namespace Native {

namespace {

using qe::jni::JniHelper;

const char* const kDeviceHelper = "com/kelvanto/NativeInterface/Device/DeviceHelper";
const char* const kIAPHelper = "com/kelvanto/NativeInterface/IAP/IAPHelper";

// Installed by address and not owned by the services layer, so it has static storage and stays
// valid while the game runs.
JavaServices gJavaServices;

} // namespace

void useJavaServices(JavaVM* vm) {
    // The VM goes in before the services are installed, so services() does not hand out an object
    // whose calls have no VM yet.
    JniHelper::setJavaVM(vm, JAVA_CLASS_ACTIVITY_MANAGER);
    setServices(&gJavaServices);
}

void JavaServices::doInitNativeOnGameStart() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_ACTIVITY_MANAGER, "doInitNativeOnGameStart");
}

void JavaServices::rateApp() { JniHelper::callStaticVoidMethod(JAVA_CLASS_ACTIVITY_MANAGER, "rateApp"); }

// Not one of the Services operations: it calls the activity whichever services are installed, and
// so relies on the VM given to useJavaServices.
bool openURLInJava(const std::string& url) {
    return JniHelper::callStaticBooleanMethod(JAVA_CLASS_ACTIVITY_MANAGER, "openURL", url);
}

void JavaServices::leaderboardReportScore(const std::string& leaderboardId, int64_t score) {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_ACTIVITY_MANAGER, "leaderboard_reportScore", leaderboardId, score);
}

void JavaServices::leaderboardShow() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_ACTIVITY_MANAGER, "leaderboard_showLeaderBoard");
}

bool JavaServices::isBannerVisible() {
    return JniHelper::callStaticBooleanMethod(JAVA_CLASS_APPLOVIN_HELPER, "isBannerVisible");
}

void JavaServices::setBannerVisible(bool visible) {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_APPLOVIN_HELPER, "setBannerVisible", visible);
}

void JavaServices::loadInterstitialAd() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_APPLOVIN_HELPER, "loadInterstitialAd");
}

void JavaServices::showInterstitialAd() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_APPLOVIN_HELPER, "showInterstitialAd");
}

void JavaServices::loadRewardedVideoAd() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_APPLOVIN_HELPER, "loadRewardedVideoAd");
}

void JavaServices::showRewardedVideoAd() {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_APPLOVIN_HELPER, "showRewardedVideoAd");
}

void JavaServices::reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    // Without parameters the Java method that takes just the name is called, and no map is built.
    if (parameters.empty()) {
        JniHelper::callStaticVoidMethod(JAVA_CLASS_FIREBASE_ANALYTICS_HELPER, "reportEvent", name);
        return;
    }
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return;
    jclass mapClass = JniHelper::findClass(env, "java/util/HashMap");
    if (!mapClass) return;
    jmethodID init = env->GetMethodID(mapClass, "<init>", "(I)V");
    jmethodID put = env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // The size is the HashMap's initial capacity, not a limit. Without both method ids no map is
    // created.
    jobject map = init && put ? env->NewObject(mapClass, init, static_cast<jint>(parameters.size())) : nullptr;
    // The exception check comes first so that a pending Java exception is cleared even when map is
    // null; further JNI calls must not run with one pending.
    if (JniHelper::clearException(env) || !map) {
        env->DeleteLocalRef(mapClass);
        return;
    }
    bool filled = true;
    for (const auto& [key, value] : parameters) {
        jstring jkey = JniHelper::newString(env, key);
        jstring jvalue = JniHelper::newString(env, value);
        // HashMap.put returns the value the key had before, here null as a std::map has no
        // duplicate keys; a returned object would be one more local reference to release.
        jobject previous = env->CallObjectMethod(map, put, jkey, jvalue);
        if (previous) env->DeleteLocalRef(previous);
        // Released in every round, so the number of local references does not grow with the number
        // of parameters. JNI allows DeleteLocalRef while an exception is pending, so this may come
        // before the check.
        if (jkey) env->DeleteLocalRef(jkey);
        if (jvalue) env->DeleteLocalRef(jvalue);
        if (JniHelper::clearException(env)) {
            filled = false;
            break;
        }
    }
    // An event is sent with all its parameters or not at all. The map travels with its exact class
    // signature because JNI finds a method by its declared parameter types.
    if (filled)
        JniHelper::callStaticVoidMethod(JAVA_CLASS_FIREBASE_ANALYTICS_HELPER, "reportEvent", name,
                                        qe::jni::JavaObject{map, "Ljava/util/HashMap;"});
    env->DeleteLocalRef(map);
    env->DeleteLocalRef(mapClass);
}

void JavaServices::setUserId(const std::string& userId) {
    JniHelper::callStaticVoidMethod(JAVA_CLASS_FIREBASE_ANALYTICS_HELPER, "setUserId", userId);
}

bool JavaServices::isOnline() { return JniHelper::callStaticBooleanMethod(kDeviceHelper, "isOnline"); }

bool JavaServices::isInstalledApp(const std::string& packageId) {
    return JniHelper::callStaticBooleanMethod(kDeviceHelper, "isInstalledApp", packageId);
}

void JavaServices::getAllParams() { JniHelper::callStaticVoidMethod(kDeviceHelper, "getAllParams"); }

void JavaServices::copyToClipBoard(const std::string& text) {
    JniHelper::callStaticVoidMethod(kDeviceHelper, "copyToClipBoard", text);
}

void JavaServices::schedule(const std::string& text, int a, int b) {
    JniHelper::callStaticVoidMethod(kDeviceHelper, "schedule", text, a, b);
}

void JavaServices::unSchedule(int id) { JniHelper::callStaticVoidMethod(kDeviceHelper, "unSchedule", id); }

void JavaServices::purchaseItem(const std::string& productId) {
    JniHelper::callStaticVoidMethod(kIAPHelper, "purchaseItem", productId);
}

void JavaServices::consumeAsync(const std::string& purchaseToken) {
    JniHelper::callStaticVoidMethod(kIAPHelper, "consumeAsync", purchaseToken);
}

void arrayListStringToStdVectorString(JNIEnv* env, jobject list, std::vector<std::string>& out) {
    if (!env || !list) return;
    // The methods are looked up on the object's own class, so any list with these two methods will
    // do, not just ArrayList.
    jclass listClass = env->GetObjectClass(list);
    jmethodID size = env->GetMethodID(listClass, "size", "()I");
    jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
    jclass stringClass = env->FindClass("java/lang/String");
    if (JniHelper::clearException(env) || !size || !get || !stringClass) {
        if (stringClass) env->DeleteLocalRef(stringClass);
        env->DeleteLocalRef(listClass);
        return;
    }
    jint count = env->CallIntMethod(list, size);
    // If size() throws, its result means nothing; zero skips the loop and still reaches the
    // releases below.
    if (JniHelper::clearException(env)) count = 0;
    for (jint i = 0; i < count; ++i) {
        jobject item = env->CallObjectMethod(list, get, i);
        // A throwing get() ends the reading but keeps what was appended: if index 2 of 5 fails,
        // out has gained at most two strings.
        if (JniHelper::clearException(env)) break;
        // The null test is needed because IsInstanceOf answers true for a null reference.
        if (item && env->IsInstanceOf(item, stringClass))
            out.push_back(JniHelper::jstring2string(env, static_cast<jstring>(item)));
        if (item) env->DeleteLocalRef(item);
    }
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(listClass);
}

// Returns null when the list cannot be created. The result is a local reference, so it is the
// caller's to release or to return to Java, and it is not valid on another thread.
jobject stdVectorStringToArrayListString(JNIEnv* env, const std::vector<std::string>& strings) {
    if (!env) return nullptr;
    jclass listClass = env->FindClass("java/util/ArrayList");
    jmethodID init = listClass ? env->GetMethodID(listClass, "<init>", "()V") : nullptr;
    jmethodID add = listClass ? env->GetMethodID(listClass, "add", "(Ljava/lang/Object;)Z") : nullptr;
    jobject list = init && add ? env->NewObject(listClass, init) : nullptr;
    if (JniHelper::clearException(env) || !list) {
        if (listClass) env->DeleteLocalRef(listClass);
        return nullptr;
    }
    for (const std::string& text : strings) {
        jstring item = JniHelper::newString(env, text);
        env->CallBooleanMethod(list, add, item);
        if (item) env->DeleteLocalRef(item);
        // A failed add stops the filling, yet the list is still returned with the strings added so
        // far, unlike the event map, which is dropped.
        if (JniHelper::clearException(env)) break;
    }
    env->DeleteLocalRef(listClass);
    return list;
}

} // namespace Native
