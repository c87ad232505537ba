/*
 * Turns the command-line arguments into an Options value or a single error message. The arguments
 * are read from left to right, with small parsers checking each value's form and range, and
 * reading stops at the first error. Conflicts between options are looked for only after a clean
 * read, so they do not depend on the order of the arguments. Helpers that return a string give the
 * error message, with empty meaning success; those that return bool leave the wording to their
 * caller.
 */
#include "desktop/Options.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace desktop {

namespace {

// These limits are repeated as plain numbers in the --size error message, which has to change with
// them.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Accepts the text only when strtol consumes all of it: "12" passes, "12x" stops at the x and
// fails. The range is checked on the long, before the cast to int could cut it. On failure `out`
// keeps its value.
bool parseInt(const std::string& text, int minValue, int maxValue, int& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first colon, so the file name may hold colons itself: "120:shot.png" gives frame
// 120 and shot.png. An empty file name is refused. The file is stored before the frame is checked,
// so `out` is only of use when this returns true.
bool parseScreenshotAt(const std::string& text, ScreenshotAt& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return parseInt(text.substr(0, colon), 1, std::numeric_limits<int>::max(), out.frame);
}

bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan", which are no usable coordinates; isfinite refuses them.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// FRAME:REST with a positive frame.
bool splitFrame(const std::string& text, int& frame, std::string& rest) {
    // What follows the first colon may be empty: "30:" succeeds with an empty rest, and the
    // callers refuse that themselves.
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    rest = text.substr(colon + 1);
    return parseInt(text.substr(0, colon), 1, std::numeric_limits<int>::max(), frame);
}

// "30:240,160" gives frame 30 and the point 240, 160. A third number fails too, since everything
// after the first comma has to be one float. The tap may be partly filled when an error is
// returned.
std::string parseTap(const std::string& text, TapAt& tap) {
    std::string point;
    if (!splitFrame(text, tap.frame, point))
        return "--tap wants FRAME:X,Y with a positive frame, not '" + text + "'";
    auto comma = point.find(',');
    if (comma == std::string::npos || !parseFloat(point.substr(0, comma), tap.x) ||
        !parseFloat(point.substr(comma + 1), tap.y))
        return "--tap wants FRAME:X,Y with X and Y in design points, not '" + text + "'";
    return "";
}

std::string parseKey(const std::string& text, KeyAt& key) {
    if (!splitFrame(text, key.frame, key.name))
        return "--key wants FRAME:NAME with a positive frame, not '" + text + "'";
    // The name is resolved while parsing, so a misspelt key stops the program at start-up and not
    // at its frame. An empty name goes the same way as an unknown one.
    key.key = key.name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(key.name.c_str());
    if (key.key == SDLK_UNKNOWN)
        return "--key: unknown key name '" + key.name + "' (names as SDL writes them: Left, Return, Escape, Space, P)";
    return "";
}

// Options that only one of the two runs understands.
std::string checkCombination(const Options& o) {
    // The tests run from top to bottom and only the first conflict is told. With --headless,
    // --record and --replay together, the message is the one about --headless.
    if (o.headless && !o.record.empty()) return "--record is for the window version (drop --headless)";
    if (!o.record.empty() && !o.replay.empty()) return "--record and --replay do not go together";
    if (!o.headless && o.untilEnd) return "--until-end is for headless runs (add --headless)";
    if (!o.headless && !o.screenshotsAt.empty()) return "--screenshot-at is for headless runs (add --headless)";
    if (!o.headless && !o.taps.empty()) return "--tap is for headless runs (add --headless)";
    if (!o.headless && !o.keys.empty()) return "--key is for headless runs (add --headless)";
    if (o.demo && (o.untilEnd || !o.replay.empty() || !o.map.empty()))
        return "--demo plays no level (drop --until-end, --replay and --map)";
    return "";
}

} // namespace

// Splits at the first lower-case x: "960x640" gives 960 and 640, while "960x640x2" fails on its
// second half. Both sides are parsed into locals first, so a bad height does not leave the caller
// with a new width.
bool parseViewSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseInt(text.substr(0, x), kMinSide, kMaxSide, w) || !parseInt(text.substr(x + 1), kMinSide, kMaxSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Each `break` in the chain below leaves this loop, not just its branch, so the arguments
    // after an error are not read. An option given twice keeps its last value, except
    // --screenshot-at, --tap and --key, which add to their lists.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves the shared index past it, so the loop does
        // not read the value as an option. It does not look at the value's form: after --map, even
        // a word with dashes is the file name. `a` refers to the string itself, so it still names
        // the option once the index has moved.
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
            if (!parseViewSize(v, o.width, o.height)) {
                result.error = "--size wants WIDTHxHEIGHT (64 to 8192 each), not '" + v + "'";
                break;
            }
            o.sizeGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!parseInt(v, 1, std::numeric_limits<int>::max(), o.frames)) {
                result.error = "--frames wants a positive whole number, not '" + v + "'";
                break;
            }
            o.framesGiven = true;
        } else if (a == "--until-end") {
            o.untilEnd = true;
        } else if (a == "--replay") {
            if (!value(o.replay)) break;
        } else if (a == "--record") {
            if (!value(o.record)) break;
        } else if (a == "--map") {
            if (!value(o.map)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            int seed = 0;
            if (!parseInt(v, 0, std::numeric_limits<int>::max(), seed)) {
                result.error = "--seed wants a whole number from 0, not '" + v + "'";
                break;
            }
            // The parse has already limited the seed to 0 and up, so the cast to unsigned does not
            // change its value.
            o.seed = static_cast<unsigned>(seed);
            o.seedGiven = true;
        } else if (a == "--screenshot-at") {
            if (!value(v)) break;
            ScreenshotAt shot;
            if (!parseScreenshotAt(v, shot)) {
                result.error = "--screenshot-at wants FRAME:FILE with a positive frame, not '" + v + "'";
                break;
            }
            o.screenshotsAt.push_back(shot);
        } else if (a == "--tap") {
            if (!value(v)) break;
            TapAt tap;
            // The helper's message goes straight into the result: empty means the tap was good,
            // anything else ends the loop with the error in place.
            result.error = parseTap(v, tap);
            if (!result.error.empty()) break;
            o.taps.push_back(tap);
        } else if (a == "--key") {
            if (!value(v)) break;
            KeyAt key;
            result.error = parseKey(v, key);
            if (!result.error.empty()) break;
            o.keys.push_back(key);
        } else if (a == "--print-scenes") {
            o.printScenes = true;
        } else if (a == "--level") {
            if (!value(v)) break;
            // Level 0 is refused here although GameStart accepts it: there it means the title,
            // which the command line gets by leaving --level out.
            if (!parseInt(v, 1, 100, o.level)) {
                result.error = "--level wants a level number from 1 to 100, not '" + v + "'";
                break;
            }
            o.levelGiven = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--ads") {
            if (!value(v)) break;
            if (v == "none") o.ads = AdsMode::NONE;
            else if (v == "test") o.ads = AdsMode::TEST;
            else if (v == "fail") o.ads = AdsMode::FAIL;
            else {
                result.error = "--ads wants none, test or fail, not '" + v + "'";
                break;
            }
        } else if (a == "--billing") {
            if (!value(v)) break;
            if (v == "none") o.billing = BillingMode::NONE;
            else if (v == "sandbox") o.billing = BillingMode::SANDBOX;
            else if (v == "fail") o.billing = BillingMode::FAIL;
            else {
                result.error = "--billing wants none, sandbox or fail, not '" + v + "'";
                break;
            }
        } else if (a == "--report-url" || a == "--update-url") {
            if (!value(v)) break;
            // The address is checked before it is stored, and the message names whichever of the
            // two options was typed.
            result.error = checkServiceUrl(a, v);
            if (!result.error.empty()) break;
            (a == "--report-url" ? o.reportUrl : o.updateUrl) = v;
        } else if (a == "--ca-bundle") {
            if (!value(o.caBundle)) break;
        } else {
            result.error = "unknown option '" + a + "'";
            break;
        }
    }
    // An error from the loop is kept, since the options read up to that point may be incomplete
    // and could report a conflict that is beside the point.
    if (result.error.empty()) result.error = checkCombination(o);
    return result;
}

// rfind with position 0 is a starts-with test. Each prefix ends in a colon or slash, so the host
// name must end there: localhost:8080 matches, localhost.test does not. A bare host with no port
// or slash after it is refused as well.
bool isLoopbackHttp(const std::string& url) {
    for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"}) {
        if (url.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::string checkServiceUrl(const std::string& option, const std::string& url) {
    // The scheme alone is 8 characters long, so the size test asks for at least one character
    // after it.
    if (url.rfind("https://", 0) == 0 && url.size() > 8) return "";
    if (isLoopbackHttp(url)) return "";
    return option + " wants an https:// address, or http:// to 127.0.0.1 or localhost, not '" + url + "'";
}

// The ranges and defaults in this text are typed by hand, such as levels 1 to 100 and the default
// size, so a change to the parser or to the Options defaults has to be repeated here.
std::string usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --size WxH          window (or headless frame) size in pixels, default 960x640\n"
           "  --level N           open level N (1 to 100) instead of the title\n"
           "  --map FILE          play this map file (TMX) instead of a level\n"
           "  --seed N            the level's random seed (default 1)\n"
           "  --demo              show the engine's demo scene instead of the game\n"
           "  --headless          run without a window\n"
           "  --frames N          headless: frames to run (default 120)\n"
           "  --screenshot FILE   headless: write the last frame as PNG; in the window F12 writes the frame\n"
           "                      shown to FILE, numbered (shot.png: shot-1.png, shot-2.png ...)\n"
           "  --screenshot-at N:FILE  headless: write frame N as PNG (repeatable)\n"
           "  --replay FILE       hold the buttons the replay file gives, frame by frame (in the window\n"
           "                      or headless), at its view size unless --size is given, with a fresh\n"
           "                      save folder unless --data-dir is given\n"
           "  --tap N:X,Y         headless: a touch (down and up) at design point X,Y (origin bottom-left)\n"
           "                      before frame N (repeatable)\n"
           "  --key N:NAME        headless: the key NAME (Left, Return, Escape, Space, P ...) held during\n"
           "                      frame N (repeatable)\n"
           "  --print-scenes      print 'scene: NAME' each time another scene runs\n"
           "  --until-end         headless: run until the level is completed, lost or out of time\n"
           "                      (--frames then is the limit, one hour of frames without it; a replay\n"
           "                      ends 10 s after its last frame, exit 1 when not as its expect line)\n"
           "  --record FILE       window: write a replay of the buttons you held (keys, controller) in\n"
           "                      the first level attempt on exit; the mouse is off in that attempt\n"
           "  --assets DIR        resource directory (default: the build's assets)\n"
           "  --data-dir DIR      where saved progress is kept\n"
           "  --ads MODE          none (default: no ad ever loads), test (\"Test ad\" cards and banner),\n"
           "                      fail (every ad load fails)\n"
           "  --billing MODE      none (default: nothing to buy), sandbox (test purchases, no money\n"
           "                      charged), fail (every purchase fails)\n"
           "  --report-url URL    first-opening report to URL (the app id is appended)\n"
           "  --update-url URL    content-update manifest address\n"
           "  --ca-bundle FILE    trusted roots (PEM) for https instead of the system's\n"
           "  --help              this text\n"
           "Keys: arrows or A/D move, Space/W/Up jump, J/X/Ctrl throw, Esc/P pause (and continue on the\n"
           "pause panel), Enter closes the tutorial picture; game controllers too. In menus and pop-ups:\n"
           "arrows (d-pad, stick) move the focus, Enter/Space (A) press, Esc (B) backs out. F12 in the\n"
           "window saves the frame (--screenshot).\n"
           "A headless level run ends with a line 'result: OUTCOME coins C/T lives L time S frames F'.\n";
}

} // namespace desktop
