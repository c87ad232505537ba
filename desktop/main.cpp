// The desktop program: the game in a window, or headless for scripted runs.
#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"
#include "engine/2d/Director.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "level/GameLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef QB_DEFAULT_ASSETS
#define QB_DEFAULT_ASSETS "assets"
#endif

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
    }
    // A map named on the command line is relative to the working directory, not to the resources.
    if (!options.map.empty()) options.map = std::filesystem::absolute(options.map).lexically_normal().string();
    // Headless runs have no sound card to talk to; the same audio code runs on SDL's dummy driver.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    qe::FileUtils* files = qe::FileUtils::getInstance();
    // Before the application object exists: its configuration is read from the resources.
    files->setResourceRoot(options.assetsDir.empty() ? QB_DEFAULT_ASSETS : options.assetsDir);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    qe::installEngineServices();

    if (options.demo) {
        auto launch = [] {
            qe::Director* director = qe::Director::getInstance();
            director->setContentScaleFactor(2.f);
            director->getRenderView()->setDesignResolutionSize(480, 320, qe::ResolutionPolicy::FIXED_HEIGHT);
            director->runWithScene(desktop::createDemoScene());
            return true;
        };
        return options.headless ? desktop::runHeadless(options, launch) : desktop::runWindowed(options, launch);
    }
    auto app = std::make_unique<AppDelegate>();
    app->initGLContextAttrs();
    // A map file is played in the game scene, as level 1 unless a level is named.
    if (options.level == 0 && !options.map.empty()) options.level = 1;
    if (options.level != 0) SplashScene::setFirstLevel(options.level);
    GameLayer::setMapFileOverride(options.map);
    auto launch = [&app] { return app->applicationDidFinishLaunching(); };
    return options.headless ? desktop::runHeadless(options, launch, options.replay.empty() ? nullptr : &replay)
                            : desktop::runWindowed(options, launch);
}
