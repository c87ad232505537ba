/*
 * Checks each request before handing it to a hook or the system. A web page passes `isOpenableURL`
 * first, then goes to the installed launcher or, on the desktop without one, to `spawnDetached`,
 * which starts the program without a shell and leaves a thread to collect its exit. Hooks and the
 * screen flag live in one unlocked static state, hence the rule to stay on the main thread.
 */
#include "engine/platform/Device.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace qe {

namespace {

const char* const kURLOpener = "xdg-open";

struct DeviceState {
    bool keepScreenOn = false;
    Device::Vibrator vibrator;
    Device::Launcher launcher;
};

DeviceState& state() {
    // Built on first use, so a hook can be installed even while other statics are still being
    // initialised.
    static DeviceState s;
    return s;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    // Lowers the letters of `text` alone, so `prefix` must be given in lower case.
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// Whether execvp would find `program`: a path as it stands, a bare name on
// $PATH. Looked up before spawning because posix_spawnp need not report a
// program that cannot be run (POSIX lets the child exit with 127 instead,
// as under qemu-user).
bool runnable(const std::string& program) {
    auto executable = [](const std::string& path) {
        struct stat st;
        // A folder can pass the X_OK test too, so the regular-file test is needed to rule it out.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos) return executable(program);
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/bin:/usr/bin";
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry in $PATH means the current folder: "/a::/b" tries "/a", "." and "/b" in
        // turn.
        if (executable((dir.empty() ? "." : dir) + "/" + program)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

} // namespace

Platform Device::getPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#else
    return Platform::Linux;
#endif
}

void Device::setKeepScreenOn(bool on) {
    state().keepScreenOn = on;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Device::isKeepScreenOn() { return state().keepScreenOn; }

void Device::vibrate(float seconds) {
    if (state().vibrator && seconds > 0.0f) state().vibrator(seconds);
}

void Device::setVibrator(Vibrator vibrator) { state().vibrator = std::move(vibrator); }

bool Device::isOpenableURL(const std::string& url) {
    std::string rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "market://")) {
        rest = url.substr(9);
    } else {
        return false;
    }
    if (rest.empty() || rest[0] == '/') return false; // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        logDebug("device: refused to open '%s': only http and https addresses", url.c_str());
        return false;
    }
    const Launcher& launcher = state().launcher;
    std::vector<std::string> argv{kURLOpener, url};
#if defined(__ANDROID__)
    return launcher && launcher(argv); // the Java side opens pages; without its hook nothing can
#else
    return launcher ? launcher(argv) : spawnDetached(argv);
#endif
}

void Device::setURLLauncher(Launcher launcher) { state().launcher = std::move(launcher); }

bool Device::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    if (!runnable(argv[0])) {
        logDebug("device: cannot start '%s': no such program", argv[0].c_str());
        return false;
    }
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which outlive the spawn call. The list must end
    // in a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in `errno`.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        logDebug("device: cannot start '%s' (error %d)", argv[0].c_str(), rc);
        return false;
    }
    // Reap the child so it does not linger as a zombie.
    std::thread([pid] {
        // The thread has its own copy of `pid`, as the caller returns at once. True therefore
        // means the program started, not that it succeeded.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace qe
