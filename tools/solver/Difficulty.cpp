/*
 * Makes slightly mistimed copies of a winning run, picks out levels whose figures stand apart from
 * those of nearby levels, and writes and reads the figures as text. For a copy, the replay is
 * spread out to one button mask per frame, its presses and releases are moved into a second array,
 * and a recorder packs that into spans again. Writing and parsing share one order of eight fields,
 * so a change to one needs the same change in the other.
 */
#include "tools/solver/Difficulty.h"

#include "app/StageNumbers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace solver {

namespace {

using desktop::PadState;

constexpr PadState kJittered[] = {desktop::PAD_LEFT, desktop::PAD_RIGHT, desktop::PAD_JUMP, desktop::PAD_FIRE};

// Sorts its own copy. The list must not be empty, which harderThanNeighbours checks before
// calling. An even count averages the middle two: 0.2, 0.4, 0.6, 0.8 gives 0.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

} // namespace

// Level 2, copy 3 gives 2 * 7919 + 3 + 1 = 15842. Seeds of different levels cannot meet while copy
// numbers stay within 0 to 7918.
uint32_t jitterSeed(int level, int copy) { return static_cast<uint32_t>(level) * 7919u + static_cast<uint32_t>(copy) + 1u; }

desktop::Replay jitteredCopy(const desktop::Replay& run, uint32_t seed, int maxShift, bool onlyOne, int stretch) {
    const int frames = std::max(run.lastFrame(), run.length) + maxShift + 1;
    std::vector<PadState> held(static_cast<size_t>(frames), 0);
    for (int f = 0; f < frames; ++f) held[static_cast<size_t>(f)] = run.heldAt(f);
    // The draws use the engine's raw output, not a library distribution,
    // so that every standard library gives the same copies.
    std::mt19937 random(seed);
    // With maxShift 2 the raw number modulo 5 is 0 to 4, so the shift is -2 to 2. Adding, dropping
    // or reordering draws changes the copy a seed gives.
    auto draw = [&] { return static_cast<int>(random() % static_cast<uint32_t>(2 * maxShift + 1)) - maxShift; };
    // The stretch whose inputs move: [from, to).
    int from = 0, to = frames;
    if (stretch > 0) {
        const int length = std::max(run.length, run.lastFrame());
        // A run of 100 frames with a stretch of 30 draws a start from 0 to 70. A run no longer
        // than the stretch starts at 0 and uses up no draw.
        from = length > stretch ? static_cast<int>(random() % static_cast<uint32_t>(length - stretch + 1)) : 0;
        to = from + stretch;
    }
    auto inStretch = [&](int frame) { return frame >= from && frame < to; };
    // With onlyOne: the index of the press or release that moves, and by how much.
    int moving = -1, moved = 0, edge = 0;
    if (onlyOne && maxShift > 0) {
        int edges = 0;
        for (PadState button : kJittered)
            for (int f = 0; f < frames; ++f)
                if ((held[static_cast<size_t>(f)] & button) && (f == 0 || !(held[static_cast<size_t>(f - 1)] & button))) {
                    int end = f;
                    while (end < frames && (held[static_cast<size_t>(end)] & button)) ++end;
                    // Counts button by button, press before release, as the shift calls below
                    // number them; if the two orders differed, the drawn index would pick another
                    // input.
                    edges += (inStretch(f) ? 1 : 0) + (inStretch(end) ? 1 : 0);
                }
        if (edges > 0) moving = static_cast<int>(random() % static_cast<uint32_t>(edges));
        // Never 0: with maxShift 3, a raw 7 gives 7 % 3 + 1 = 2, and an odd next number turns it
        // into -2.
        moved = static_cast<int>(random() % static_cast<uint32_t>(maxShift)) + 1;
        if (random() % 2) moved = -moved;
    }
    auto shift = [&](int frame) {
        if (!inStretch(frame)) return 0;
        if (!onlyOne) return draw();
        return edge++ == moving ? moved : 0;
    };
    std::vector<PadState> out(held.size(), 0);
    for (size_t f = 0; f < held.size(); ++f) out[f] = held[f] & ~(kJittered[0] | kJittered[1] | kJittered[2] | kJittered[3]);
    for (PadState button : kJittered) {
        int lastRelease = 0;
        for (int f = 0; f < frames;) {
            if (!(held[static_cast<size_t>(f)] & button)) {
                ++f;
                continue;
            }
            int end = f;
            while (end < frames && (held[static_cast<size_t>(end)] & button)) ++end;
            // A press never moves before the last release (two presses would
            // merge into one) nor a release onto its press.
            if (lastRelease >= frames) break;
            // The break above keeps lastRelease at most frames - 1, since std::clamp needs a low
            // bound no higher than the high one.
            const int press = std::clamp(f + shift(f), lastRelease, frames - 1);
            // A button held to the end is never let go.
            const int pull = shift(end);
            // At least one frame of the press is left: pressed at 10 and let go at 11, shifts of
            // +2 and -2 give press 12 and release 13.
            const int release = end == frames ? frames : std::clamp(end + pull, press + 1, frames);
            for (int g = press; g < release; ++g) out[static_cast<size_t>(g)] |= button;
            // Keeps the button up for a frame between presses: after a release at 20 the next
            // press starts at 21 or later.
            lastRelease = release + 1;
            f = end;
        }
    }
    desktop::ReplayRecorder recorder;
    for (size_t f = 0; f < out.size(); ++f) recorder.record(static_cast<int>(f), out[f]);
    desktop::Replay copy = run;
    copy.spans = recorder.finish().spans;
    // The expected result belongs to the unmoved inputs, so it does not go with the copy.
    copy.hasExpected = false;
    copy.comments.clear();
    return copy;
}

std::vector<int> harderThanNeighbours(const std::vector<LevelDifficulty>& levels, int reach, double gap,
                                      double effortFactor) {
    std::map<int, const LevelDifficulty*> byLevel;
    for (const LevelDifficulty& d : levels) byLevel[d.level] = &d;
    std::vector<int> harder;
    for (const auto& [level, own] : byLevel) {
        const int world = StageNumbers::worldForLevel(level);
        std::vector<double> around, aroundOne, aroundMoves;
        for (int other = level - reach; other <= level + reach; ++other) {
            // The count check must come before the lookups below, as operator[] would insert a
            // null pointer for an absent level.
            if (other == level || !byLevel.count(other) || StageNumbers::worldForLevel(other) != world) continue;
            around.push_back(byLevel[other]->winShare());
            aroundOne.push_back(byLevel[other]->oneWinShare());
            aroundMoves.push_back(byLevel[other]->movesPerSecond());
        }
        if (around.empty()) continue;
        // A share without copies is 0 and would look like constant failure, hence the checks on
        // the counts. Neighbours at 0.7, 0.8, 0.8 and 0.9 have the median 0.8, so with gap 0.3 a
        // share of 0.4 is reported and 0.6 is not.
        if ((own->copies > 0 && own->winShare() <= median(around) - gap) ||
            (own->oneCopies > 0 && own->oneWinShare() <= median(aroundOne) - gap) ||
            own->movesPerSecond() >= effortFactor * median(aroundMoves))
            harder.push_back(level);
    }
    return harder;
}

std::string formatDifficulty(const std::vector<LevelDifficulty>& levels) {
    std::ostringstream out;
    out << "# levelsolver difficulty: level, copies with every input of a stretch jittered, of those winning, copies "
           "with one input jittered, of those winning, solver moves, frames of play of its run, solved (1) or gave "
           "up (0)\n";
    for (const LevelDifficulty& d : levels)
        out << d.level << ' ' << d.copies << ' ' << d.wins << ' ' << d.oneCopies << ' ' << d.oneWins << ' '
            << d.effortMoves << ' ' << d.effortFrames << ' ' << (d.effortSolved ? 1 : 0) << '\n';
    return out.str();
}

// Stops at the first bad line, leaving the levels before it in out. Text with no figures is no
// error and gives an empty list.
bool parseDifficulty(const std::string& text, std::vector<LevelDifficulty>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        LevelDifficulty d;
        int solved = -1;
        std::string rest;
        if (!(fields >> d.level >> d.copies >> d.wins >> d.oneCopies >> d.oneWins >> d.effortMoves >> d.effortFrames >>
              solved) ||
            (fields >> rest) || d.level < 1 || d.level > StageNumbers::LEVELS || d.copies < 0 || d.wins < 0 ||
            d.wins > d.copies || d.oneCopies < 0 || d.oneWins < 0 || d.oneWins > d.oneCopies || d.effortMoves < 0 ||
            d.effortFrames < 0 || (solved != 0 && solved != 1)) {
            error = "line " + std::to_string(number) + ": not 'level copies wins oneCopies oneWins moves frames solved': " + line;
            return false;
        }
        d.effortSolved = solved == 1;
        out.push_back(d);
    }
    return true;
}

bool loadDifficulty(const std::string& path, std::vector<LevelDifficulty>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseDifficulty(text.str(), out, error);
}

} // namespace solver
