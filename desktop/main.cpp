// The desktop program: the game in a window, or headless for scripted runs.
#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/Options.h"
#include "engine/2d/Director.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"

#include <cstdio>
#include <cstdlib>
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
    const desktop::Options& options = parsed.options;
    if (options.showHelp) {
        std::printf("%s", desktop::usage("quimbarra").c_str());
        return 0;
    }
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
    if (options.level != 0) SplashScene::setFirstLevel(options.level);
    auto launch = [&app] { return app->applicationDidFinishLaunching(); };
    return options.headless ? desktop::runHeadless(options, launch) : desktop::runWindowed(options, launch);
}
