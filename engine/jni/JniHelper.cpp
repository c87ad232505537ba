/*
 * Keeps the process-wide VM and class loader and builds lookups, string conversion and argument
 * conversion on them. setJavaVM has to run first: getEnv returns null until a VM is stored, and
 * findClass uses the plain JNI lookup until a loader is. A static call then goes from
 * getStaticMethodInfo, through getEnv and findClass, to the method ID, while Arguments turns each
 * value into a jvalue and frees the strings it made. Failed lookups are logged, cleared and
 * returned as null or false, so callers test results and not exceptions.
 */
#include "engine/jni/JniHelper.h"

#include "engine/base/Log.h"

#include <atomic>

namespace qe {
namespace jni {

namespace {

// Atomic because getEnv may read it from any thread, as does the detaching at a thread's end.
std::atomic<JavaVM*> gVM{nullptr};
// Global references, set once on the loading thread before any other thread asks.
jobject gClassLoader = nullptr;
// A method ID is not an object reference, so it needs no global reference of its own.
jmethodID gLoadClass = nullptr;

// Detaches, when the thread ends, a thread this helper attached.
struct Attachment {
    // Stays false on threads that Java started or other code attached; detaching those here would
    // take the environment away from their owner.
    bool attached = false;
    ~Attachment() {
        JavaVM* vm = gVM.load();
        if (attached && vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment tAttachment;

// ClassLoader.loadClass wants dots where FindClass wants slashes: "java/lang/String" becomes
// "java.lang.String".
std::string dotted(const std::string& classPath) {
    std::string name = classPath;
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

// The loader of the anchor class, else the loading thread's context loader.
jobject findLoader(JNIEnv* env, const char* anchorClassPath) {
    jclass anchor = anchorClassPath ? env->FindClass(anchorClassPath) : nullptr;
    // A failed FindClass leaves an exception pending, and most JNI functions must not be called
    // until it is cleared.
    JniHelper::clearException(env);
    jobject loader = nullptr;
    if (anchor) {
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader =
            classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        if (getLoader) loader = env->CallObjectMethod(anchor, getLoader);
        JniHelper::clearException(env);
        if (classClass) env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(anchor);
    } else {
        qe::logDebug("jni: anchor class %s not found; using the thread's context class loader",
                     anchorClassPath ? anchorClassPath : "(none)");
    }
    // Reached without an anchor class, and also when the anchor's getClassLoader gave null or
    // threw.
    if (!loader) {
        jclass threadClass = env->FindClass("java/lang/Thread");
        jmethodID current =
            threadClass ? env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;") : nullptr;
        jmethodID context =
            threadClass ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
        if (thread && context) loader = env->CallObjectMethod(thread, context);
        JniHelper::clearException(env);
        if (thread) env->DeleteLocalRef(thread);
        if (threadClass) env->DeleteLocalRef(threadClass);
    }
    return loader;
}

// Expects a code point up to 0x10FFFF that is not a surrogate, which utf16ToUtf8 ensures. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

void JniHelper::setJavaVM(JavaVM* vm, const char* anchorClassPath) {
    // Stored first because getEnv on the next line reads it.
    gVM.store(vm);
    JNIEnv* env = getEnv();
    if (!env) return;
    jobject loader = findLoader(env, anchorClassPath);
    if (!loader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    clearException(env);
    if (loadClass) {
        if (gClassLoader) env->DeleteGlobalRef(gClassLoader);
        // The local reference is valid only on this thread and until the native call returns;
        // other threads need a global one. A repeated call replaces the earlier loader.
        gClassLoader = env->NewGlobalRef(loader);
        gLoadClass = loadClass;
    }
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(loader);
}

JavaVM* JniHelper::getJavaVM() { return gVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread is worth attaching; another status, such as an unsupported JNI
    // version, would not be cured by it.
    if (status != JNI_EDETACHED) {
        qe::logDebug("jni: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    JNIEnv* attachedEnv = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr) != JNI_OK) {
        qe::logDebug("jni: cannot attach the thread");
        return nullptr;
    }
    // Set only after a successful attach, so the thread's end undoes exactly what was done here.
    // Later calls on this thread return early with JNI_OK.
    tAttachment.attached = true;
    return attachedEnv;
}

// The caller owns the returned local reference. On a thread attached from native code it would
// otherwise last until the thread detaches.
jclass JniHelper::findClass(JNIEnv* env, const std::string& classPath) {
    if (!env) return nullptr;
    jclass found = nullptr;
    if (gClassLoader && gLoadClass) {
        jstring name = newString(env, dotted(classPath));
        if (name) {
            found = static_cast<jclass>(env->CallObjectMethod(gClassLoader, gLoadClass, name));
            env->DeleteLocalRef(name);
        }
    } else {
        found = env->FindClass(classPath.c_str());
    }
    // The exception check stands first so that it runs even when the result is null; the other
    // order would skip the clearing.
    if (clearException(env) || !found) {
        qe::logDebug("jni: class %s not found", classPath.c_str());
        return nullptr;
    }
    return found;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath, const std::string& method,
                                    const std::string& signature) {
    // Emptied up front, so after any failure the fields are null and releaseMethodInfo has nothing
    // to delete.
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass found = findClass(env, classPath);
    if (!found) return false;
    // This lookup can run the class's static initialiser, so an exception here may come from Java
    // code and not just from a missing method.
    jmethodID id = env->GetStaticMethodID(found, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        qe::logDebug("jni: static method %s.%s%s not found", classPath.c_str(), method.c_str(), signature.c_str());
        env->DeleteLocalRef(found);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = id;
    return true;
}

void JniHelper::releaseMethodInfo(JniMethodInfo& info) {
    if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
    // Clearing the fields makes a second release do nothing.
    info = JniMethodInfo{};
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::u16string JniHelper::utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        size_t extra = 0;
        char32_t c = 0;
        // The smallest value this length may encode. It rejects overlong forms: C0 80 decodes to
        // 0, below 0x80, and becomes U+FFFD.
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        bool valid = true;
        // On a break, taken counts the lead and the good continuation bytes. For E2 82 41 it stops
        // at 2, giving one U+FFFD, and 41 is then read afresh as "A".
        for (; taken <= extra; ++taken) {
            if (i + taken >= n || (s[i + taken] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (s[i + taken] & 0x3F);
        }
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
            i += taken;  // the lead and the continuation bytes that belonged to it
            continue;
        }
        i += taken;
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // The bounds test precedes the look at the next unit, so a high surrogate at the very end
        // falls through to the replacement. D83D DE00 joins to U+1F600, and the extra step skips
        // the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies the units into our buffer, so there is no pinned Java memory to release afterwards.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return "";
    return utf16ToUtf8(units);
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    // The length is passed explicitly, as the units need no terminator. Empty text gives an empty
    // Java string, not null.
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env)) return nullptr;
    return text;
}

JniHelper::Arguments::~Arguments() {
    // Frees the strings right after the call instead of letting them pile up on a long-lived
    // native thread.
    for (jobject local : _locals) _env->DeleteLocalRef(local);
}

jvalue JniHelper::Arguments::convert(bool v) {
    jvalue value{};
    value.z = v ? JNI_TRUE : JNI_FALSE;
    return value;
}

jvalue JniHelper::Arguments::convert(int v) {
    jvalue value{};
    value.i = static_cast<jint>(v);
    return value;
}

jvalue JniHelper::Arguments::convert(int64_t v) {
    jvalue value{};
    value.j = static_cast<jlong>(v);
    return value;
}

jvalue JniHelper::Arguments::convert(const std::string& v) {
    jvalue value{};
    jstring text = newString(_env, v);
    // When the string could not be made, the exception is already cleared and the Java method is
    // called with null for this argument.
    if (text) _locals.push_back(text);
    value.l = text;
    return value;
}

jvalue JniHelper::Arguments::convert(const JavaObject& v) {
    jvalue value{};
    // Not added to _locals: the reference stays the caller's, and deleting it here would break
    // later use.
    value.l = v.object;
    return value;
}

} // namespace jni
} // namespace qe
