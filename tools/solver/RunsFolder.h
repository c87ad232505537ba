#pragma once
// The committed winning runs, content/runs/levelN.replay: where they are,
// whether each still plays as recorded, and the per-world table of the
// README made from them.

#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <map>
#include <string>
#include <vector>

namespace solver {

// levelN.replay wins the level; levelN.stars.replay wins it with every coin.
std::string runFile(const std::string& folder, int level, bool stars = false);

// The comment line every run the solver writes carries: who made it and the
// command that makes it again.
std::string madeBySolver(bool stars);

enum class RunCheck {
    MATCHES,  // completes the level with exactly the recorded result
    DRIFTED,  // completes it, with another result
    FAILS,    // does not complete it (or cannot be played)
    MISSING,  // no run, no readable run, or one without a recorded result
};
const char* runCheckName(RunCheck check);

// Plays the committed run of the level in a fresh process; `played` is what
// it gave (when it could be played).
// A three-star run that completes without every coin FAILS.
RunCheck checkRun(const std::string& folder, int level, bool stars, const desktop::LevelRunSetup& setup,
                  desktop::RunResult& played, std::string& detail);

// One line of the table: the levels of a world that have a winning run.
struct WorldRow {
    int world = 0;
    int levels = 0;             // levels of the world in the table
    int solved = 0;             // of those, with a completing run
    double medianSeconds = 0;   // length of the winning run
    double medianTimeLeft = 0;  // seconds
    int threeStars = 0;         // levels with a run that collects every coin
};

// The rows from the recorded results of the levels' runs (level -> result),
// the winning ones and the three-star ones.
std::vector<WorldRow> worldRows(const std::map<int, desktop::RunResult>& results,
                                const std::map<int, desktop::RunResult>& starsResults = {});
// The table as Markdown.
std::string formatTable(const std::vector<WorldRow>& rows);
// The recorded results of the committed runs that have one.
std::map<int, desktop::RunResult> recordedResults(const std::string& folder, bool stars = false);

// Puts `table` between the README's markers (adding them at the end when
// missing); false when the file cannot be read or written.
bool writeTableInto(const std::string& readme, const std::string& table);

} // namespace solver
