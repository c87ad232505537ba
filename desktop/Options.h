#pragma once
// Command-line options of the desktop program.

#include <string>
#include <vector>

namespace desktop {

struct Options {
    int width = 960;
    int height = 640;
    bool headless = false;
    // Headless: frames to run before stopping.
    int frames = 120;
    // Headless: where the last frame goes as PNG (none when empty).
    std::string screenshot;
    // The resource root; the build's generated assets by default.
    std::string assetsDir;
    // The writable directory for saves; the XDG data directory by default.
    std::string dataDir;
    // A level to open straight away (1 to 100) instead of the world map; 0 = not given.
    int level = 0;
    // The engine's own demo scene instead of the game.
    bool demo = false;
    bool showHelp = false;
};

struct ParseResult {
    Options options;
    // Empty when the command line was understood.
    std::string error;
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

} // namespace desktop
