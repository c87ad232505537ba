/*
 * Turns replays and run results into text and back, tells which buttons are down on a given frame,
 * and gathers a replay during play. Reading goes from loadReplay through parseReplay, which hands
 * the pieces of a line to helpers such as parseRunResult, padStateFromText and parseWhole; writing
 * goes from saveReplay through formatReplay. Replay::heldAt searches the span list by halves, so
 * parseReplay and ReplayRecorder::record must both leave it in growing frame order. The parsers
 * fill a local value and assign it at the end, so a failed read leaves the caller's object as it
 * was.
 */
#include "desktop/Replay.h"

#include "desktop/Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace desktop {

namespace {

// The place of a letter is the number of its bit in PadButton: 'J' at index 2 stands for 1u << 2.
// Changing the order here or there alone would change what saved replays mean.
const char kLetters[kPadButtonCount] = {'L', 'R', 'J', 'F', 'P', 'C'};
const char* const kOutcomes[] = {"completed", "died", "time-up", "running"};
const char* const kExpectWord = "expect";
constexpr int kMaxLevel = 100;

// Accepts a decimal number only if it fills the whole text and lies within both limits; `out` is
// written on success alone. strtol reports overflow through errno and never clears it, hence the
// reset before the call. "12x" fails because `end` stops at the 'x'.
bool parseWhole(const std::string& text, long minValue, long maxValue, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes the next two words, "lives 3" for instance, and wants the first to be `name`. The words
// are used up even on failure, so a caller has to give up then.
bool parseCount(std::istringstream& words, const char* name, long& value) {
    std::string word, number;
    if (!(words >> word >> number) || word != name) return false;
    return parseWhole(number, 0, std::numeric_limits<int>::max(), value);
}

} // namespace

bool RunResult::operator==(const RunResult& o) const {
    return outcome == o.outcome && coins == o.coins && totalCoins == o.totalCoins && lives == o.lives &&
           timeLeft == o.timeLeft && frames == o.frames;
}

std::string formatRunResult(const RunResult& r) {
    std::ostringstream out;
    out << r.outcome << " coins " << r.coins << "/" << r.totalCoins << " lives " << r.lives << " time " << r.timeLeft
        << " frames " << r.frames;
    return out.str();
}

bool parseRunResult(const std::string& text, RunResult& out) {
    std::istringstream words(text);
    RunResult r;
    std::string coinsWord, coins, extra;
    if (!(words >> r.outcome)) return false;
    bool known = false;
    for (const char* name : kOutcomes) known = known || r.outcome == name;
    if (!known || !(words >> coinsWord >> coins) || coinsWord != "coins") return false;
    // "4/19" splits at index 1 into "4" and "19". A second slash stays in the right half, where
    // parseWhole refuses it.
    const size_t slash = coins.find('/');
    long have = 0, total = 0, lives = 0, time = 0, frames = 0;
    if (slash == std::string::npos || !parseWhole(coins.substr(0, slash), 0, std::numeric_limits<int>::max(), have) ||
        !parseWhole(coins.substr(slash + 1), 0, std::numeric_limits<int>::max(), total))
        return false;
    if (!parseCount(words, "lives", lives) || !parseCount(words, "time", time) || !parseCount(words, "frames", frames))
        return false;
    if (words >> extra) return false;
    r.coins = static_cast<int>(have);
    r.totalCoins = static_cast<int>(total);
    r.lives = static_cast<int>(lives);
    r.timeLeft = static_cast<int>(time);
    r.frames = static_cast<int>(frames);
    out = r;
    return true;
}

// Goes through the bits from low to high, so 6 (bits 1 and 2) becomes "RJ". Bits above the known
// buttons are left out.
std::string padStateToText(PadState state) {
    std::string text;
    for (int i = 0; i < kPadButtonCount; ++i)
        if (state & (1u << i)) text += kLetters[i];
    return text.empty() ? "-" : text;
}

// Letters may come in any order and may repeat, since each one only sets its bit: "JR" and "RJJ"
// both give 6. A '-' among letters fails as an unknown letter.
bool padStateFromText(const std::string& text, PadState& state) {
    if (text == "-") {
        state = 0;
        return true;
    }
    if (text.empty()) return false;
    PadState s = 0;
    for (char c : text) {
        int index = -1;
        for (int i = 0; i < kPadButtonCount; ++i)
            if (kLetters[i] == c) index = i;
        if (index < 0) return false;
        s |= 1u << index;
    }
    state = s;
    return true;
}

// upper_bound finds the first span that starts after `frame`; the one before it is in force. With
// spans at 0, 40 and 52, frame 45 finds 52 and steps back to 40. `length` plays no part, so frames
// past the end still get the last span's buttons.
PadState Replay::heldAt(int frame) const {
    auto after = std::upper_bound(spans.begin(), spans.end(), frame,
                                  [](int f, const Span& span) { return f < span.frame; });
    return after == spans.begin() ? 0 : std::prev(after)->held;
}

// A set length wins. Without one, a last span starting at frame 300 gives 301, enough to play that
// span's first frame.
int Replay::lastFrame() const {
    if (length > 0) return length;
    return spans.empty() ? 0 : spans.back().frame + 1;
}

void Replay::expect(const RunResult& played) {
    hasExpected = true;
    expected = played;
    length = played.frames;
}

bool parseReplay(const std::string& text, Replay& out, std::string& error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so each message carries the line being read, and returns
    // false so that callers can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Trimming also drops the '\r' of files with Windows line ends.
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Handled before the two-word rule because an expected result has many words. The compared
        // prefix includes the space, so a bare "expect" falls through and is refused for its
        // missing second word.
        if (line.compare(0, std::string(kExpectWord).size() + 1, std::string(kExpectWord) + " ") == 0) {
            const std::string said = trim(line.substr(std::string(kExpectWord).size()));
            if (!parseRunResult(said, r.expected))
                return fail("expect wants 'OUTCOME coins C/T lives L time S frames F', not '" + said + "'");
            r.hasExpected = true;
            continue;
        }
        std::istringstream words(line);
        std::string first, second, extra;
        words >> first >> second;
        if (second.empty()) return fail("'" + line + "' wants two words");
        if (words >> extra) return fail("'" + line + "' has more than two words");
        long v = 0;
        // These words may stand anywhere, also between spans, and a repeated one replaces the
        // earlier value.
        if (first == "level") {
            if (!parseWhole(second, 1, kMaxLevel, v)) return fail("level wants 1 to 100, not '" + second + "'");
            r.level = static_cast<int>(v);
        } else if (first == "map") {
            r.map = second;
        } else if (first == "seed") {
            if (!parseWhole(second, 0, std::numeric_limits<uint32_t>::max(), v))
                return fail("seed wants a whole number from 0, not '" + second + "'");
            r.seed = static_cast<uint32_t>(v);
        } else if (first == "size") {
            if (!parseViewSize(second, r.width, r.height))
                return fail("size wants WIDTHxHEIGHT (64 to 8192 each), not '" + second + "'");
        } else if (first == "end") {
            // Zero is refused because a length of 0 means that none was given.
            if (!parseWhole(second, 1, std::numeric_limits<int>::max(), v))
                return fail("end wants a positive frame count, not '" + second + "'");
            r.length = static_cast<int>(v);
        } else {
            Replay::Span span;
            if (!parseWhole(first, 0, std::numeric_limits<int>::max(), v))
                return fail("'" + first + "' is neither a frame number nor a known word");
            span.frame = static_cast<int>(v);
            // An equal frame is refused too: two spans starting together would leave the first
            // without a frame of its own.
            if (!r.spans.empty() && span.frame <= r.spans.back().frame)
                return fail("frame " + first + " does not come after frame " + std::to_string(r.spans.back().frame));
            if (!padStateFromText(second, span.held))
                return fail("'" + second + "' is not a set of the buttons L R J F P C (or -)");
            r.spans.push_back(span);
        }
    }
    out = r;
    return true;
}

bool loadReplay(const std::string& path, Replay& out, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // An empty file passes: it gives a replay with default values and no spans.
    if (!parseReplay(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Writes the optional words only when they are set, in a form parseReplay reads; the seed is
// always written, even at its default.
std::string formatReplay(const Replay& replay) {
    std::ostringstream out;
    out << "# quimbarra replay: FRAME BUTTONS (L left, R right, J jump, F fire, P pause, C close, - none)\n";
    for (const std::string& comment : replay.comments) out << "# " << comment << "\n";
    if (replay.level > 0) out << "level " << replay.level << "\n";
    if (!replay.map.empty()) out << "map " << replay.map << "\n";
    out << "seed " << replay.seed << "\n";
    if (replay.hasSize()) out << "size " << replay.width << "x" << replay.height << "\n";
    for (const Replay::Span& span : replay.spans) out << span.frame << " " << padStateToText(span.held) << "\n";
    if (replay.length > 0) out << "end " << replay.length << "\n";
    if (replay.hasExpected) out << kExpectWord << " " << formatRunResult(replay.expected) << "\n";
    return out.str();
}

bool saveReplay(const std::string& path, const Replay& replay) {
    std::ofstream file(path);
    if (!file) return false;
    file << formatReplay(replay);
    return static_cast<bool>(file);
}

// Call it with growing frames, since nothing here sorts the spans. Frames below 0 are ignored.
void ReplayRecorder::record(int frame, PadState held) {
    if (frame < 0) return;
    // Before the first span nothing counts as held, so leading empty frames add no span. States 0,
    // 2, 2, 0 on frames 0 to 3 leave two spans, {1, 2} and {3, 0}, and _frames at 4.
    if (_replay.spans.empty() ? held != 0 : held != _replay.spans.back().held) _replay.spans.push_back({frame, held});
    if (frame + 1 > _frames) _frames = frame + 1;
}

// Works on a copy, so recording can go on afterwards. A length set through header() is replaced
// here.
Replay ReplayRecorder::finish() const {
    Replay r = _replay;
    r.length = _frames;
    return r;
}

} // namespace desktop
