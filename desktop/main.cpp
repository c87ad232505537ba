// The desktop program: the game in a window, or headless for scripted runs.
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/Options.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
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
    qe::FileUtils* files = qe::FileUtils::getInstance();
    files->setResourceRoot(options.assetsDir.empty() ? QB_DEFAULT_ASSETS : options.assetsDir);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    qe::installEngineServices();
    auto firstScene = [] { return desktop::createDemoScene(); };
    return options.headless ? desktop::runHeadless(options, firstScene) : desktop::runWindowed(options, firstScene);
}
