#pragma once
// Device services the game asks for: keep the screen on, vibrate, open a web
// page, which platform this is. Main thread only. The platform-specific work
// goes through replaceable hooks (the Android build installs its own; tests
// install recorders), so the checks around them run everywhere.

#include <functional>
#include <string>
#include <vector>

namespace qe {

enum class Platform { Android, iPhone, iPad, Linux };

class Device {
public:
    static Platform getPlatform();

    // Desktop: disables or re-enables the screen saver.
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();

    // Desktop: nothing, unless a vibrator is installed.
    static void vibrate(float seconds);
    using Vibrator = std::function<void(float seconds)>;
    static void setVibrator(Vibrator vibrator);

    // Only absolute http, https and store ("market://", which the phone's
    // store app opens) URLs without spaces or control characters are passed
    // on; anything else returns false without launching.
    static bool openURL(const std::string& url);
    static bool isOpenableURL(const std::string& url);

    // Receives the program and its arguments (never a shell command line);
    // true when it started. The default spawns xdg-open with the URL as its one argument.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void setURLLauncher(Launcher launcher);
    static bool spawnDetached(const std::vector<std::string>& argv);
};

} // namespace qe
