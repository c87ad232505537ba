/*
 * Replays the recorded winning runs to see whether they still hold, and turns their stored results
 * into a per-world Markdown table. For the table, recordedResults reads the expected result out of
 * each replay file, worldRows groups these by world, formatTable prints the rows and
 * writeTableInto puts the text into the README. That path never plays the game, so the table shows
 * what was recorded; only checkRun plays a run.
 */
#include "tools/solver/RunsFolder.h"

#include "app/StageNumbers.h"
#include "tools/solver/Search.h"
#include "ui/LevelCompleteBanner.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace solver {

namespace {

constexpr double kFramesPerSecond = 60.0;
// The markers are found by exact text: after a change to either one, a README with the old pair
// gets a second table at its end.
const char* const kTableStart = "<!-- levelsolver table: start -->";
const char* const kTableEnd = "<!-- levelsolver table: end -->";

// Takes a copy because it sorts. {3, 1, 2} gives 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

bool threeStars(const desktop::RunResult& r) {
    return r.outcome == "completed" && LevelCompleteBanner::starsForCoins(r.coins, r.totalCoins) == 3;
}

} // namespace

std::string madeBySolver(bool stars) {
    if (stars) return "made by levelsolver (tools/solver); refresh with: levelsolver rerecord --stars";
    return "made by levelsolver (tools/solver), each input then centred in its window; refresh with: levelsolver "
           "rerecord (a new run), levelsolver polish (the inputs only)";
}

std::string runFile(const std::string& folder, int level, bool stars) {
    return folder + "/level" + std::to_string(level) + (stars ? ".stars.replay" : ".replay");
}

const char* runCheckName(RunCheck check) {
    switch (check) {
    case RunCheck::MATCHES: return "matches";
    case RunCheck::DRIFTED: return "drifted";
    case RunCheck::FAILS: return "fails";
    default: return "missing";
    }
}

RunCheck checkRun(const std::string& folder, int level, bool stars, const desktop::LevelRunSetup& setup,
                  desktop::RunResult& played, std::string& detail) {
    desktop::Replay replay;
    if (!desktop::loadReplay(runFile(folder, level, stars), replay, detail)) return RunCheck::MISSING;
    if (!replay.hasExpected) {
        detail = "no expected result";
        return RunCheck::MISSING;
    }
    if (!playInFreshProcess(replay, setup, played, detail)) return RunCheck::FAILS;
    // Tested before the comparison below, so a run that plays exactly as recorded still FAILS when
    // that result is no win.
    if (!winsLevel(played, stars)) {
        detail = "ends " + desktop::formatRunResult(played);
        return RunCheck::FAILS;
    }
    if (played != replay.expected) {
        detail = "ends " + desktop::formatRunResult(played) + ", recorded " + desktop::formatRunResult(replay.expected);
        return RunCheck::DRIFTED;
    }
    return RunCheck::MATCHES;
}

std::vector<WorldRow> worldRows(const std::map<int, desktop::RunResult>& results,
                                const std::map<int, desktop::RunResult>& starsResults) {
    std::vector<WorldRow> rows;
    for (int world = 1; world <= StageNumbers::WORLDS; ++world) {
        WorldRow row;
        row.world = world;
        row.levels = StageNumbers::STAGES_PER_WORLD;
        std::vector<double> lengths, left;
        for (int stage = 1; stage <= StageNumbers::STAGES_PER_WORLD; ++stage) {
            const int level = StageNumbers::levelFor(world, stage);
            auto it = results.find(level);
            auto stars = starsResults.find(level);
            // Either run can earn the stars, and a level counts once even if both do. This stands
            // before the skip below, so a level with only a three-star run raises threeStars but
            // not solved.
            if ((it != results.end() && threeStars(it->second)) ||
                (stars != starsResults.end() && threeStars(stars->second)))
                ++row.threeStars;
            if (it == results.end() || it->second.outcome != "completed") continue;
            const desktop::RunResult& r = it->second;
            ++row.solved;
            // 1830 frames give 30.5 seconds.
            lengths.push_back(r.frames / kFramesPerSecond);
            left.push_back(r.timeLeft);
        }
        row.medianSeconds = median(lengths);
        row.medianTimeLeft = median(left);
        rows.push_back(row);
    }
    return rows;
}

std::string formatTable(const std::vector<WorldRow>& rows) {
    std::ostringstream out;
    out << "| world | levels with a winning run | median run (s) | median time left (s) | three stars |\n";
    out << "|---|---|---|---|---|\n";
    out << std::fixed << std::setprecision(1);
    for (const WorldRow& row : rows) {
        out << "| " << row.world << " | " << row.solved << " of " << row.levels << " | ";
        if (row.solved > 0)
            out << row.medianSeconds << " | " << row.medianTimeLeft << " | ";
        else
            out << "- | - | ";
        out << row.threeStars << " |\n";
    }
    return out.str();
}

std::map<int, desktop::RunResult> recordedResults(const std::string& folder, bool stars) {
    std::map<int, desktop::RunResult> results;
    for (int level = 1; level <= StageNumbers::LEVELS; ++level) {
        desktop::Replay replay;
        std::string error;
        // A level whose file does not load or holds no expected result gets no entry, and the load
        // error is dropped.
        if (desktop::loadReplay(runFile(folder, level, stars), replay, error) && replay.hasExpected)
            results[level] = replay.expected;
    }
    return results;
}

bool writeTableInto(const std::string& readme, const std::string& table) {
    std::ifstream in(readme);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The end marker follows the table directly, so the table must end with a newline, as
    // formatTable's does.
    const std::string block = std::string(kTableStart) + "\n" + table + kTableEnd;
    const size_t a = s.find(kTableStart);
    const size_t b = s.find(kTableEnd);
    if (a != std::string::npos && b != std::string::npos && b > a) {
        // Replaces both markers and all between them: with a = 10, b = 50 and an end marker of 31
        // characters, 71 characters go.
        s.replace(a, b + std::string(kTableEnd).size() - a, block);
    } else {
        if (!s.empty() && s.back() != '\n') s += "\n";
        s += "\n" + block + "\n";
    }
    // Opening for writing empties the file, so the whole text must already be in s.
    std::ofstream out(readme);
    out << s;
    return static_cast<bool>(out);
}

} // namespace solver
