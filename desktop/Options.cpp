#include "desktop/Options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace desktop {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

bool parseInt(const std::string& text, int minValue, int maxValue, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), kMinSide, kMaxSide, w) && parseInt(text.substr(x + 1), kMinSide, kMaxSide, h);
}

} // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--size") {
            if (!value(v)) break;
            if (!parseSize(v, o.width, o.height)) {
                result.error = "--size wants WIDTHxHEIGHT (64 to 8192 each), not '" + v + "'";
                break;
            }
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!parseInt(v, 1, std::numeric_limits<int>::max(), o.frames)) {
                result.error = "--frames wants a positive whole number, not '" + v + "'";
                break;
            }
        } else if (a == "--level") {
            if (!value(v)) break;
            if (!parseInt(v, 1, 100, o.level)) {
                result.error = "--level wants a level number from 1 to 100, not '" + v + "'";
                break;
            }
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else {
            result.error = "unknown option '" + a + "'";
            break;
        }
    }
    return result;
}

std::string usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --size WxH          window (or headless frame) size in pixels, default 960x640\n"
           "  --level N           open level N (1 to 100) instead of the world map\n"
           "  --demo              show the engine's demo scene instead of the game\n"
           "  --headless          run without a window\n"
           "  --frames N          headless: frames to run (default 120)\n"
           "  --screenshot FILE   headless: write the last frame as PNG\n"
           "  --assets DIR        resource directory (default: the build's assets)\n"
           "  --data-dir DIR      where saved progress is kept\n"
           "  --help              this text\n";
}

} // namespace desktop
