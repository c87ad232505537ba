// The desktop program: the game in a window, or headless for scripted runs.
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopServices.h"
#include "desktop/LevelRun.h"
#include "desktop/NetworkSettings.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"
#include "desktop/ScratchFolder.h"
#include "desktop/StopSignals.h"
#include "engine/2d/Director.h"
#include "engine/platform/RenderView.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef QB_DEFAULT_ASSETS
// Used when the options name no resource folder; a build can define its own path instead.
#define QB_DEFAULT_ASSETS "assets"
#endif

namespace {

// The resource folder must at least be a folder with something in it;
// what the game then misses inside it is named as it is loaded.
std::string checkAssetsFolder(const std::string& folder) {
    // With an error_code the filesystem calls report a failure instead of throwing, so a bad path
    // ends in a message and not in an exception.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return "the resource folder " + folder + " does not exist";
    if (!std::filesystem::is_directory(folder, error)) return "the resource folder " + folder + " is not a folder";
    // An iterator equal to the end means an empty folder or one that could not be opened; the
    // error tells the two apart.
    if (std::filesystem::directory_iterator(folder, error) == std::filesystem::directory_iterator())
        return error ? "the resource folder " + folder + " cannot be read: " + error.message()
                     : "the resource folder " + folder + " is empty";
    return "";
}

std::string checkMapFile(const std::string& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return "the map " + file + " does not exist";
    std::ifstream in(file, std::ios::binary);
    // Opening can succeed on a folder and fail only at the first read, so one byte is peeked at.
    // An empty file is turned away here too.
    if (!in || in.peek() == std::ifstream::traits_type::eof())
        return "the map " + file + (std::filesystem::is_directory(file, error) ? " is a folder" : " cannot be read");
    return "";
}

// Without this check a wrong trust file would only show as every https
// request failing, unexplained.
std::string checkCaBundle(const std::string& file) {
    // No bundle was asked for, so there is nothing to complain about.
    if (file.empty()) return "";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return "--ca-bundle: " + file + " is not a file";
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("-----BEGIN CERTIFICATE-----", 0) == 0) return "";
    return "--ca-bundle: " + file + (in.bad() ? " cannot be read" : " holds no PEM certificate");
}

// Hands the scene's set-up to the runner as a callback, because it uses the director's render
// view, which must exist by the time the callback runs.
int runDemo(const desktop::Options& options) {
    auto launch = [] {
        qe::Director* director = qe::Director::getInstance();
        director->setContentScaleFactor(2.f);
        director->getRenderView()->setDesignResolutionSize(480, 320, qe::ResolutionPolicy::FIXED_HEIGHT);
        director->runWithScene(desktop::createDemoScene());
        return true;
    };
    return options.headless ? desktop::runHeadless(options, launch) : desktop::runWindowed(options, launch);
}

// Turns the command line into a run and returns the exit status: 2 when the options, the replay or
// a needed file cannot be used, 0 after the help, otherwise the runner's own code. The scratch
// folder belongs to the caller, so it outlives the services and the game created here.
int run(int argc, char** argv, desktop::ScratchFolder& scratch) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quimbarra: %s\n%s", parsed.error.c_str(), desktop::usage("quimbarra").c_str());
        return 2;
    }
    desktop::Options& options = parsed.options;
    if (options.showHelp) {
        std::printf("%s", desktop::usage("quimbarra").c_str());
        return 0;
    }
    desktop::Replay replay;
    if (!options.replay.empty()) {
        std::string error;
        if (!desktop::loadReplay(options.replay, replay, error)) {
            std::fprintf(stderr, "quimbarra: %s\n", error.c_str());
            return 2;
        }
        // What the replay was made on, unless the command line says otherwise.
        if (!options.levelGiven && replay.level > 0) options.level = replay.level;
        if (options.map.empty() && !replay.map.empty()) {
            std::filesystem::path map(replay.map);
            // A relative map is looked up beside the replay file, wherever the program was
            // started: runs/a.replay naming maps/b gives runs/maps/b.
            if (map.is_relative()) map = std::filesystem::path(options.replay).parent_path() / map;
            options.map = map.string();
        }
        if (!options.seedGiven) options.seed = replay.seed;
        // What is in view decides what moves: the replay plays at the size it was made at.
        if (!options.sizeGiven && replay.hasSize()) {
            options.width = replay.width;
            options.height = replay.height;
        }
        // Without a folder named on the command line, a replay keeps its data in the scratch
        // folder, apart from the saves of ordinary runs.
        if (options.dataDir.empty()) {
            if (!scratch.make(error)) {
                std::fprintf(stderr, "quimbarra: %s\n", error.c_str());
                return 2;
            }
            options.dataDir = scratch.path();
        }
    }
    const std::string assets = options.assetsDir.empty() ? QB_DEFAULT_ASSETS : options.assetsDir;
    // The first complaint is the one printed: each later check runs only while the text is still
    // empty. All of them come before prepareGame(), so a bad path stops the program before any
    // game set-up.
    std::string unusable = checkCaBundle(options.caBundle);
    if (unusable.empty()) unusable = checkAssetsFolder(assets);
    // A map named on the command line is relative to the working directory, not to the resources.
    if (!options.map.empty()) {
        options.map = std::filesystem::absolute(options.map).lexically_normal().string();
        if (unusable.empty()) unusable = checkMapFile(options.map);
    }
    if (!unusable.empty()) {
        std::fprintf(stderr, "quimbarra: %s\n", unusable.c_str());
        return 2;
    }
    desktop::prepareGame(assets, options.dataDir, options.headless);
    // A local of run(), so it lasts through the demo or the game and goes when run() returns.
    desktop::NetworkSettings network(options);
    if (options.demo) return runDemo(options);

    desktop::DesktopServices services(options.ads, options.billing);
    // The pointer is to a local, so it has to be taken back below before run() returns. The demo
    // has already returned and runs without these services.
    Native::setServices(&services);

    desktop::GameStart game(options.level, options.map);
    // Null tells the runner that there is no replay to play.
    const desktop::Replay* played = options.replay.empty() ? nullptr : &replay;
    const int code = options.headless ? desktop::runHeadless(options, game.launcher(), played)
                                      : desktop::runWindowed(options, game.launcher(), played);
    Native::setServices(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    desktop::catchStopSignals();
    int status = 0;
    {
        // The inner block destroys the scratch folder before endByStopSignal(), which may end the
        // process by a signal, and then no destructor would run.
        desktop::ScratchFolder scratch;
        status = run(argc, argv, scratch);
    }
    desktop::endByStopSignal();
    return status;
}
