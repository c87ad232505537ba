#pragma once
// How hard a level is, measured: the share of jittered copies of its winning
// run that still win, and the effort the solver needs to find a winning run
// at all. A copy moves each press and each release of a button by a few
// frames, as an unsteady thumb would. A replay never corrects itself, so
// drift over a whole run adds up and mostly measures the level's length:
// a copy moves the inputs of one stretch of the run only, so that every
// level is judged on stretches of the same length. A second kind of copy
// moves one press or release only, which says how many of the run's inputs
// must be exact; and the solver's moves count per second of play, since
// their total grows with the level's length too. The figures go to a text
// table that `difficultyplot` draws.

#include "desktop/Replay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// A copy of `run` whose every press and release of left, right, jump and
// fire is moved by up to `maxShift` frames either way, drawn from `seed`
// (the same seed, the same copy, on every machine); with `stretch` > 0 only
// those within a stretch of that many frames, placed by the seed, move; with
// `onlyOne`, one of them, drawn too, moves by 1 to `maxShift` frames and the
// rest stay. The tutorial picture's close taps and the pause button stay
// where they were, and a button held to the end is never let go.
desktop::Replay jitteredCopy(const desktop::Replay& run, uint32_t seed, int maxShift, bool onlyOne = false,
                             int stretch = 0);

// The seed of copy `copy` of level `level`'s run.
uint32_t jitterSeed(int level, int copy);

struct LevelDifficulty {
    int level = 0;
    int copies = 0;          // copies with every input of a stretch jittered
    int wins = 0;            // of those, completing the level
    int oneCopies = 0;       // copies with one input jittered
    int oneWins = 0;
    int effortMoves = 0;     // moves the solver tried until it won (or gave up)
    int effortFrames = 0;    // frames of play of the run it found (or of the committed run)
    bool effortSolved = false;
    double winShare() const { return copies > 0 ? double(wins) / copies : 0; }
    double oneWinShare() const { return oneCopies > 0 ? double(oneWins) / oneCopies : 0; }
    double movesPerSecond() const { return effortFrames > 0 ? effortMoves * 60.0 / effortFrames : effortMoves; }
};

// Levels far harder than the others of their world around them (up to
// `reach` stages on either side): their share of winning copies (either
// kind) is at least `gap` below the neighbours' median, or the solver needed
// `effortFactor` times their median of moves per second of play.
std::vector<int> harderThanNeighbours(const std::vector<LevelDifficulty>& levels, int reach = 2, double gap = 0.3,
                                      double effortFactor = 3);

// One line per level: "level copies wins oneCopies oneWins moves frames solved",
// with a header comment.
std::string formatDifficulty(const std::vector<LevelDifficulty>& levels);
[[nodiscard]] bool parseDifficulty(const std::string& text, std::vector<LevelDifficulty>& out, std::string& error);
// The figures file read and parsed; false with why ("cannot be read" or the parse error).
[[nodiscard]] bool loadDifficulty(const std::string& path, std::vector<LevelDifficulty>& out, std::string& error);

} // namespace solver
