// The desktop program: the game in a window, or headless for scripted runs.
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/LevelRun.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"
#include "engine/2d/Director.h"
#include "engine/platform/RenderView.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef QB_DEFAULT_ASSETS
#define QB_DEFAULT_ASSETS "assets"
#endif

namespace {

// A replay plays as it was made, on the upgrade levels of a fresh install,
// and leaves the player's own progress alone.
class ScratchSaveFolder {
public:
    ScratchSaveFolder() = default;
    ~ScratchSaveFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    bool make() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) return false;
        _path = (base / ("quimbarra-replay-" + std::to_string(getpid()))).string();
        return desktop::freshSaveFolder(_path);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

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

} // namespace

int main(int argc, char** argv) {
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
    ScratchSaveFolder scratch;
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
            if (map.is_relative()) map = std::filesystem::path(options.replay).parent_path() / map;
            options.map = map.string();
        }
        if (!options.seedGiven) options.seed = replay.seed;
        if (options.dataDir.empty()) {
            if (!scratch.make()) {
                std::fprintf(stderr, "quimbarra: cannot make a save folder for the replay\n");
                return 2;
            }
            options.dataDir = scratch.path();
        }
    }
    // A map named on the command line is relative to the working directory, not to the resources.
    if (!options.map.empty()) options.map = std::filesystem::absolute(options.map).lexically_normal().string();
    desktop::prepareGame(options.assetsDir.empty() ? QB_DEFAULT_ASSETS : options.assetsDir, options.dataDir,
                         options.headless);
    if (options.demo) return runDemo(options);

    desktop::GameStart game(options.level, options.map);
    const desktop::Replay* played = options.replay.empty() ? nullptr : &replay;
    return options.headless ? desktop::runHeadless(options, game.launcher(), played)
                            : desktop::runWindowed(options, game.launcher(), played);
}
