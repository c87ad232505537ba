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

std::string runFile(const std::string& folder, int level);

// The comment line every run the solver writes carries.
extern const char* const kMadeBySolver;

enum class RunCheck {
    MATCHES,  // completes the level with exactly the recorded result
    DRIFTED,  // completes it, with another result
    FAILS,    // does not complete it (or cannot be played)
    MISSING,  // no run, no readable run, or one without a recorded result
};
const char* runCheckName(RunCheck check);

// Plays the committed run of the level in a fresh process; `played` is what
// it gave (when it could be played).
RunCheck checkRun(const std::string& folder, int level, const desktop::LevelRunSetup& setup,
                  desktop::RunResult& played, std::string& detail);

// One line of the table: the levels of a world that have a winning run.
struct WorldRow {
    int world = 0;
    int levels = 0;             // levels of the world in the table
    int solved = 0;             // of those, with a completing run
    double medianSeconds = 0;   // length of the winning run
    double medianTimeLeft = 0;  // seconds
    int threeStars = 0;         // runs that collect every coin
};

// The rows from the recorded results of the levels (level -> result).
std::vector<WorldRow> worldRows(const std::map<int, desktop::RunResult>& results);
// The table as Markdown.
std::string formatTable(const std::vector<WorldRow>& rows);
// The recorded results of the committed runs that have one.
std::map<int, desktop::RunResult> recordedResults(const std::string& folder);

// Puts `table` between the README's markers (adding them at the end when
// missing); false when the file cannot be read or written.
bool writeTableInto(const std::string& readme, const std::string& table);

} // namespace solver
