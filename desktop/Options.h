#pragma once
// Command-line options of the desktop program.

#include <string>
#include <vector>

namespace desktop {

// A frame to capture during a headless run.
struct ScreenshotAt {
    int frame = 0;  // after this many frames of the run (1 = the first)
    std::string file;
};

// A scripted touch of a headless run: down and up before the frame runs.
struct TapAt {
    int frame = 0;       // 1 = the first frame of the run
    float x = 0.f, y = 0.f;  // design points, origin at the bottom-left
};

// A scripted key of a headless run: pressed before the frame, released before the next.
struct KeyAt {
    int frame = 0;
    int key = 0;  // the SDL keycode
    std::string name;
};

// What stands in for the phone's ad network and billing service (desktop/DesktopServices.h).
enum class AdsMode { NONE, TEST, FAIL };
enum class BillingMode { NONE, SANDBOX, FAIL };

struct Options {
    int width = 960;
    int height = 640;
    // --size was given (it then wins over a replay's own size).
    bool sizeGiven = false;
    bool headless = false;
    // Headless: frames to run before stopping (counted from launch).
    int frames = 120;
    // --frames was given (with --until-end it is then the limit).
    bool framesGiven = false;
    // Headless: run until the level is decided (completed, died, time up).
    bool untilEnd = false;
    // What the player holds, frame by frame (desktop/Replay.h), headless or in the window.
    std::string replay;
    // Headless: frames to capture on the way.
    std::vector<ScreenshotAt> screenshotsAt;
    // Headless: touches and keys, by frame.
    std::vector<TapAt> taps;
    std::vector<KeyAt> keys;
    // Prints "scene: NAME" whenever another scene runs (headless or in the window).
    bool printScenes = false;
    // Window: where the replay of what the player did is written on exit.
    std::string record;
    // The level's random seed.
    unsigned seed = 1;
    bool seedGiven = false;
    // Headless: where the last frame goes as PNG (none when empty).
    std::string screenshot;
    // The resource root; the build's generated assets by default.
    std::string assetsDir;
    // The writable directory for saves; the XDG data directory by default.
    std::string dataDir;
    // A level to open straight away (1 to 100) instead of the title; 0 = not given.
    int level = 0;
    bool levelGiven = false;
    // A map file played instead of the level's own ("" for none).
    std::string map;
    AdsMode ads = AdsMode::NONE;
    BillingMode billing = BillingMode::NONE;
    // The first-opening report's base address (the app id follows it) and the
    // content update's manifest address, instead of the build's; plain http
    // only to 127.0.0.1 or localhost.
    std::string reportUrl;
    std::string updateUrl;
    // A PEM file of trusted roots for https, instead of the system's.
    std::string caBundle;
    // The engine's own demo scene instead of the game.
    bool demo = false;
    bool showHelp = false;
};

struct ParseResult {
    Options options;
    // Empty when the command line was understood.
    std::string error;
};

// "WIDTHxHEIGHT", 64 to 8192 pixels each; false leaves the sides alone.
[[nodiscard]] bool parseViewSize(const std::string& text, int& width, int& height);

// "" when `url` is https, or http to 127.0.0.1 or localhost; else why not.
[[nodiscard]] std::string checkServiceUrl(const std::string& option, const std::string& url);
// True for http:// to 127.0.0.1 or localhost.
[[nodiscard]] bool isLoopbackHttp(const std::string& url);

[[nodiscard]] ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

} // namespace desktop
