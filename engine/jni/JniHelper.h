#pragma once
// The engine's door to a Java virtual machine: the VM handed to JNI_OnLoad,
// an environment for any thread (attached on first use, detached when the
// thread ends), classes found through the class loader of the library's own
// Java side, static calls by class path and method name, and strings
// converted through UTF-16 (JNI's "modified UTF-8" is not UTF-8).
//
// Every call leaves no Java exception pending: one raised by a lookup or by
// the called method is described, cleared and turned into the zero result.

#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qe {
namespace jni {

// A Java object passed as an argument: the reference (not owned) and its JNI type.
struct JavaObject {
    jobject object = nullptr;
    const char* signature = "Ljava/lang/Object;";
};

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference; released by releaseMethodInfo
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // From JNI_OnLoad, on the thread that loads the library: keeps the VM and
    // the class loader that found `anchorClassPath` (slash form). A native
    // thread's own lookup would use the system loader, which on Android does
    // not know the application's classes.
    static void setJavaVM(JavaVM* vm, const char* anchorClassPath);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread on first use;
    // null when no VM is known or attaching fails.
    static JNIEnv* getEnv();

    // A local reference to the class (slash form), or null with nothing pending.
    static jclass findClass(JNIEnv* env, const std::string& classPath);
    // Fills `info` (its class a local reference) or returns false with nothing pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath, const std::string& method,
                                    const std::string& signature);
    static void releaseMethodInfo(JniMethodInfo& info);

    // Strings both ways through UTF-16: characters outside the BMP and
    // embedded zeros survive. A null jstring reads as "". Invalid UTF-8 or a
    // lone surrogate becomes U+FFFD.
    static std::string jstring2string(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);

    // True (after describing and clearing it) when an exception was pending.
    static bool clearException(JNIEnv* env);

    // Static calls whose JNI signature follows from the argument types
    // (bool Z, int I, int64_t J, std::string String, JavaObject its own).
    template <typename... Args>
    static void callStaticVoidMethod(const std::string& classPath, const std::string& method, const Args&... args);
    template <typename... Args>
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& method, const Args&... args);
    template <typename... Args>
    static int callStaticIntMethod(const std::string& classPath, const std::string& method, const Args&... args);
    template <typename... Args>
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& method,
                                              const Args&... args);

    template <typename... Args>
    static std::string signatureOf(const char* result, const Args&... args) {
        std::string sig = "(";
        (sig.append(typeOf(args)), ...);
        return sig + ")" + result;
    }

private:
    // Local references made for the arguments of one call, freed after it.
    class Arguments {
    public:
        explicit Arguments(JNIEnv* env) : _env(env) {}
        ~Arguments();
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;
        jvalue convert(bool v);
        jvalue convert(int v);
        jvalue convert(int64_t v);
        jvalue convert(const std::string& v);
        jvalue convert(const char* v) { return convert(std::string(v ? v : "")); }
        jvalue convert(const JavaObject& v);

    private:
        JNIEnv* _env;
        std::vector<jobject> _locals;
    };

    static const char* typeOf(bool) { return "Z"; }
    static const char* typeOf(int) { return "I"; }
    static const char* typeOf(int64_t) { return "J"; }
    static const char* typeOf(const std::string&) { return "Ljava/lang/String;"; }
    static const char* typeOf(const char*) { return "Ljava/lang/String;"; }
    static const char* typeOf(const JavaObject& v) { return v.signature; }

    // Looks the method up and calls `body(env, class, method, values)` with
    // the converted arguments; then clears any exception. False when the
    // method was not found or the call raised an exception.
    template <typename Body, typename... Args>
    static bool invoke(const char* result, const std::string& classPath, const std::string& method, Body&& body,
                       const Args&... args);
};

template <typename Body, typename... Args>
bool JniHelper::invoke(const char* result, const std::string& classPath, const std::string& method, Body&& body,
                       const Args&... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, method, signatureOf(result, args...))) return false;
    bool ok = true;
    {
        Arguments locals(info.env);
        jvalue values[sizeof...(Args) + 1] = {locals.convert(args)..., jvalue{}};
        body(info.env, info.classID, info.methodID, values);
        ok = !clearException(info.env);
    }
    releaseMethodInfo(info);
    return ok;
}

template <typename... Args>
void JniHelper::callStaticVoidMethod(const std::string& classPath, const std::string& method, const Args&... args) {
    invoke("V", classPath, method,
           [](JNIEnv* env, jclass c, jmethodID m, const jvalue* v) { env->CallStaticVoidMethodA(c, m, v); }, args...);
}

template <typename... Args>
bool JniHelper::callStaticBooleanMethod(const std::string& classPath, const std::string& method, const Args&... args) {
    jboolean value = JNI_FALSE;
    bool ok = invoke(
        "Z", classPath, method,
        [&value](JNIEnv* env, jclass c, jmethodID m, const jvalue* v) { value = env->CallStaticBooleanMethodA(c, m, v); },
        args...);
    return ok && value == JNI_TRUE;
}

template <typename... Args>
int JniHelper::callStaticIntMethod(const std::string& classPath, const std::string& method, const Args&... args) {
    jint value = 0;
    bool ok = invoke(
        "I", classPath, method,
        [&value](JNIEnv* env, jclass c, jmethodID m, const jvalue* v) { value = env->CallStaticIntMethodA(c, m, v); },
        args...);
    return ok ? static_cast<int>(value) : 0;
}

template <typename... Args>
std::string JniHelper::callStaticStringMethod(const std::string& classPath, const std::string& method,
                                              const Args&... args) {
    std::string value;
    invoke(
        "Ljava/lang/String;", classPath, method,
        [&value](JNIEnv* env, jclass c, jmethodID m, const jvalue* v) {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(c, m, v));
            if (env->ExceptionCheck() || !text) return;
            value = jstring2string(env, text);
            env->DeleteLocalRef(text);
        },
        args...);
    return value;
}

} // namespace jni
} // namespace qe
