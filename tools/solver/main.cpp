// levelsolver: finds a winning run for each level with the real game code and
// keeps it as content/runs/levelN.replay; checks and refreshes those runs;
// writes the README's table of them.
#include "app/StageNumbers.h"
#include "desktop/Replay.h"
#include "tools/solver/Difficulty.h"
#include "tools/solver/Polish.h"
#include "tools/solver/RunsFolder.h"
#include "tools/solver/Search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef QB_DEFAULT_ASSETS
#define QB_DEFAULT_ASSETS "assets"
#endif
#ifndef QB_SOURCE_DIR
#define QB_SOURCE_DIR "."
#endif

namespace {

// Filled once by parseArgs and read-only afterwards. Each forked worker sees its own copy, so
// nothing a worker changes comes back through it.
struct Args {
    std::string mode;
    std::vector<int> levels;
    std::string runs = std::string(QB_SOURCE_DIR) + "/content/runs";
    std::string readme = std::string(QB_SOURCE_DIR) + "/README.md";
    std::string assets = QB_DEFAULT_ASSETS;
    // Stays empty until parseArgs picks a folder under the system's temporary one. main deletes
    // this folder with all its contents at the end, and that holds for a folder given with
    // --scratch too.
    std::string scratch;
    std::string map;
    std::string out;
    std::string effortFrom;  // difficulty: figures whose solver effort is taken instead of searching again
    int jobs = 4;
    int copies = 40;  // difficulty: jittered copies per level, of each kind
    int shift = 1;     // difficulty: frames each press or release moves at most
    int stretch = 300;  // difficulty: frames of the run whose inputs a drifting copy moves
    int oneShift = 3;  // difficulty: frames the one moved press or release moves at most
    bool stars = false;  // the three-star runs instead of the winning ones
    solver::PolishLimits polish;
    solver::SearchLimits limits;
};

const char* const kUsage =
    "Usage: levelsolver MODE [options] [LEVEL...]\n"
    "Modes:\n"
    "  solve [LEVEL...]   search a winning run for the levels (all when none) and write\n"
    "                     RUNS/levelN.replay for each level solved\n"
    "  rerecord           play every committed run; search again the levels whose run is\n"
    "                     missing, drifts or fails, and print which levels were re-recorded\n"
    "  check              play every committed run and say whether it still matches\n"
    "  polish [LEVEL...]  move each press and release of the committed runs by up to\n"
    "                     --reach frames to where the run also wins with it --margin\n"
    "                     frames either way, and write them back (solve and rerecord do\n"
    "                     this to the winning runs they find)\n"
    "  table              write the per-world table of the runs into the README\n"
    "  solve-map FILE     search a winning run for a map file, written to --out\n"
    "  difficulty [LEVEL...]  per level: how many jittered copies of its winning run still\n"
    "                     win (--copies with every press and release of a stretch moved, as\n"
    "                     many with one moved), and the moves the solver needs to win it (and\n"
    "                     per second of play); --out FILE keeps the figures for difficultyplot\n"
    "Options:\n"
    "  --stars            solve, rerecord, check, solve-map: three-star runs (every coin the level\n"
    "                     counts, then the goal in time), RUNS/levelN.stars.replay\n"
    "  --runs DIR         the runs folder (default: the source tree's content/runs)\n"
    "  --readme FILE      the README the table goes into (default: the source tree's)\n"
    "  --assets DIR       the game's resources (default: the build's assets)\n"
    "  --scratch DIR      where the save folders of the runs go (default: a temporary folder)\n"
    "  --jobs N           processes playing at once (default 4): one level each, or several\n"
    "                     per level when there are fewer levels than jobs\n"
    "  --seconds S        give up on a level after S seconds (default 900)\n"
    "  --tries N          give up on a level after N moves tried (default 40000)\n"
    "  --leg-tries N      --stars: moves one coin-to-coin leg may try (default 1500)\n"
    "  --copies N         difficulty: jittered copies per level, of each kind (default 40)\n"
    "  --shift F          difficulty: each press and release moves up to F frames (default 1)\n"
    "  --stretch F        difficulty: only those within a stretch of F frames of the run, placed\n"
    "                     at random per copy (default 300, five seconds; 0: the whole run)\n"
    "  --one-shift F      difficulty: in the copies that move one press or release, it moves\n"
    "                     1 to F frames (default 3)\n"
    "  --reach F          polish: frames an input may move (default 4)\n"
    "  --margin F         polish: frames either way it should still win at (default 2)\n"
    "  --effort-from FILE difficulty: the solver's moves from earlier figures (they do not\n"
    "                     depend on the committed run) instead of searching each level again\n"
    "  --out FILE         solve-map: the replay to write; difficulty: the figures\n";

// Takes the text only when the whole of it is a decimal number from low to high; out keeps its old
// value otherwise, so a default survives a refused option. For example "12x" stops strtol at the x
// and is refused. Empty text needs its own test, because strtol leaves end on the terminating zero
// there. errno is cleared first since strtol sets it on overflow but does not reset it.
bool parseNumber(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// Fills a from the command line. The mode is stored unchecked, and main refuses one it does not
// know. Each option either takes its value and continues or falls through the remaining tests to
// the error at the bottom, so a missing or out-of-range value ends there as well.
bool parseArgs(int argc, char** argv, Args& a, std::string& error) {
    if (argc < 2) {
        error = "no mode given";
        return false;
    }
    a.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        // A copy, because value() moves i on to the option's value. With "--jobs 0" the 0 is
        // consumed and refused, and the error still names --jobs.
        const std::string arg = argv[i];
        // Consumes the next argument as the option's value. When the option is the last word it
        // returns false and leaves i and out alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int n = 0;
        if (arg == "--runs" && value(a.runs)) continue;
        if (arg == "--readme" && value(a.readme)) continue;
        if (arg == "--assets" && value(a.assets)) continue;
        if (arg == "--scratch" && value(a.scratch)) continue;
        if (arg == "--out" && value(a.out)) continue;
        if (arg == "--effort-from" && value(a.effortFrom)) continue;
        if (arg == "--stars") {
            // Both are set together: stars picks which run files are read and written and how they
            // are checked, while everyCoin changes the goal of the search.
            a.stars = a.limits.everyCoin = true;
            continue;
        }
        if (arg == "--jobs" && value(v) && parseNumber(v, 1, 64, a.jobs)) continue;
        if (arg == "--seconds" && value(v) && parseNumber(v, 1, 86400, n)) {
            a.limits.maxSeconds = n;
            continue;
        }
        if (arg == "--tries" && value(v) && parseNumber(v, 1, 10000000, a.limits.maxTries)) continue;
        if (arg == "--leg-tries" && value(v) && parseNumber(v, 1, 10000000, a.limits.legTries)) continue;
        if (arg == "--copies" && value(v) && parseNumber(v, 1, 1000, a.copies)) continue;
        if (arg == "--shift" && value(v) && parseNumber(v, 0, 60, a.shift)) continue;
        if (arg == "--stretch" && value(v) && parseNumber(v, 0, 1000000, a.stretch)) continue;
        if (arg == "--reach" && value(v) && parseNumber(v, 0, 60, a.polish.reach)) continue;
        if (arg == "--margin" && value(v) && parseNumber(v, 0, 60, a.polish.margin)) continue;
        if (arg == "--one-shift" && value(v) && parseNumber(v, 1, 60, a.oneShift)) continue;
        // Tested before the level numbers, so a map file whose name is just "12" still counts as
        // the map. rfind with position 0 is a starts-with test, which keeps unknown options out.
        // Once a map is set, a further plain word has to be a level number.
        if (a.mode == "solve-map" && a.map.empty() && arg.rfind("--", 0) != 0) {
            a.map = std::filesystem::absolute(arg).lexically_normal().string();
            continue;
        }
        if (parseNumber(arg, 1, StageNumbers::LEVELS, n)) {
            a.levels.push_back(n);
            continue;
        }
        error = "cannot understand '" + arg + "'";
        return false;
    }
    // No levels named means all of them, in every mode, so the modes below can rely on a list that
    // is not empty.
    if (a.levels.empty())
        for (int level = 1; level <= StageNumbers::LEVELS; ++level) a.levels.push_back(level);
    // The process id keeps two solvers running at the same time apart. The name is fixed here,
    // before any fork, so that the workers share one parent folder and main can remove it in one
    // go.
    if (a.scratch.empty())
        a.scratch = (std::filesystem::temp_directory_path() / ("levelsolver-" + std::to_string(getpid()))).string();
    a.assets = std::filesystem::absolute(a.assets).string();
    return true;
}

// Gives each kind of play its own data folder under the scratch folder. Callers that run in
// parallel put the level number into name ("check7", "polish7"), which keeps the saves of
// different processes from mixing.
desktop::LevelRunSetup setupFor(const Args& a, const std::string& name) {
    desktop::LevelRunSetup setup;
    setup.assetsDir = a.assets;
    setup.dataDir = a.scratch + "/" + name;
    return setup;
}

// Runs `work` for each level in its own process, at most `jobs` at once;
// prints each level's line as it finishes (and keeps it in `lines`). Returns level -> exit code.
std::map<int, int> forEachLevel(const std::vector<int>& levels, int jobs,
                                const std::function<int(int level, std::string& line)>& work,
                                std::vector<std::string>* lines = nullptr) {
    std::map<pid_t, std::pair<int, int>> running;  // pid -> level, read end
    std::map<int, int> codes;
    size_t next = 0;
    // Waits for whichever worker ends first, then reads its line, prints it and records its exit
    // code. The pipe is read only after the worker has ended, so the line must fit into the pipe's
    // buffer; keep worker output to a short line.
    auto collect = [&] {
        int status = 0;
        pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) return;
        std::string text;
        char buffer[1024];
        ssize_t got;
        while ((got = read(it->second.second, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        close(it->second.second);
        if (lines) lines->push_back(text);
        // Each worker is expected to fill its line before it returns, so an empty pipe is taken to
        // mean that it died on the way.
        std::printf("%s\n", text.empty() ? ("level " + std::to_string(it->second.first) + ": crashed").c_str()
                                         : text.c_str());
        std::fflush(stdout);
        // A worker ended by a signal has no exit code and gets 3, which is not 0, so callers that
        // test for 0 count the level as failed.
        codes[it->second.first] = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
        running.erase(it);
    };
    // Starting a worker comes before collecting one, which keeps up to jobs of them busy. With 6
    // levels and 4 jobs, four start at once, and the fifth and sixth each wait for one collect().
    // The loop ends when no level is left and no worker is running.
    while (next < levels.size() || !running.empty()) {
        if (next < levels.size() && static_cast<int>(running.size()) < jobs) {
            const int level = levels[next++];
            int fds[2];
            if (pipe(fds) != 0) break;
            // Empties the output buffer before the fork; otherwise the child would hold a copy of
            // pending text and could print it a second time.
            std::fflush(stdout);
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                std::string line;
                int code = work(level, line);
                ssize_t ignored = write(fds[1], line.data(), line.size());
                (void)ignored;
                close(fds[1]);
                // _exit leaves without running the exit handlers and static destructors inherited
                // from the parent, and without returning into the parent's loop.
                _exit(code);
            }
            // The parent must give up its write end at once. The read loop in collect() sees the
            // end of the data only when no process holds that end open, and workers forked later
            // would otherwise inherit it.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running[pid] = {level, fds[0]};
            continue;
        }
        collect();
    }
    // The codes come out in level order because the map is sorted, whereas the printed lines and
    // `lines` are in the order the workers finished.
    return codes;
}

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Moves one level's search plays at once: the jobs shared out over the levels.
constexpr int kMaxTriesAtOnce = 6;

// Whole-number share of the jobs, kept between 1 and kMaxTriesAtOnce. 8 jobs over 2 levels give 4
// tries each, 4 jobs over 50 levels give 0 and so 1, and 64 jobs for one level stop at 6. The
// inner max avoids dividing by zero when runCheck finds no stale run.
int triesAtOnce(int jobs, size_t levels) {
    return std::clamp(jobs / std::max<int>(1, static_cast<int>(levels)), 1, kMaxTriesAtOnce);
}

// Searches the level and writes its run; 0 when solved.
int solveAndWrite(const Args& a, int level, int parallel, std::string& line) {
    // A copy, since the options are shared and const, and the number of parallel tries depends on
    // how many levels this call of the mode handles.
    solver::SearchLimits limits = a.limits;
    limits.parallelTries = parallel;
    solver::SearchResult result = solver::solveLevel(level, "", setupFor(a, "level" + std::to_string(level)), limits);
    line = "level " + std::to_string(level) + ": ";
    if (!result.solved) {
        line += "unsolved after " + fixed1(result.seconds) + " s, " + std::to_string(result.tries) +
                " moves (" + result.error + "); furthest x " + fixed1(result.furthestX) + " of the goal's " +
                fixed1(result.goalX) + ", most coins " + std::to_string(result.mostCoins) + " of " +
                std::to_string(result.totalCoins);
        // Returns before anything is saved, so a failed search leaves an existing run file as it
        // was. The same goes for a failed polish below.
        return 1;
    }
    // Only winning runs are polished here; a three-star run is saved just as the search found it.
    if (!a.stars) {
        solver::PolishResult polished =
            solver::polishLevelRun(result.replay, setupFor(a, "polish" + std::to_string(level)), false, a.polish);
        if (!polished.ok) {
            line += "solved, but " + polished.error;
            return 1;
        }
        result.replay = polished.replay;
    }
    // Added after the polish, because the polished replay replaces result.replay as a whole and a
    // comment added earlier could be lost with it.
    result.replay.comments.push_back(solver::madeBySolver(a.stars));
    const std::string file = solver::runFile(a.runs, level, a.stars);
    if (!desktop::saveReplay(file, result.replay)) {
        line += "solved, but " + file + " cannot be written";
        return 2;
    }
    line += "solved in " + fixed1(result.seconds) + " s, " + std::to_string(result.tries) + " moves: " +
            desktop::formatRunResult(result.replay.expected);
    return 0;
}

// Plays one committed run and hands the outcome back as the exit code. The RunCheck value itself
// is that code, which is how runCheck in the parent tells a match from the rest.
int checkOne(const Args& a, int level, std::string& line) {
    desktop::RunResult played;
    std::string detail;
    solver::RunCheck check = solver::checkRun(a.runs, level, a.stars, setupFor(a, "check" + std::to_string(level)), played, detail);
    line = "level " + std::to_string(level) + ": " + solver::runCheckName(check);
    if (!detail.empty()) line += " (" + detail + ")";
    return static_cast<int>(check);
}

int runSolve(const Args& a) {
    // Made once in the parent, before the workers start writing their replays into it.
    std::filesystem::create_directories(a.runs);
    const int parallel = triesAtOnce(a.jobs, a.levels.size());
    // Processes times tries per process stays within --jobs. With 8 jobs and 2 levels it is 2
    // processes of 4 tries; with 4 jobs and 3 levels it is 4 processes of 1 try.
    const int jobs = std::max(1, a.jobs / parallel);
    auto codes = forEachLevel(a.levels, jobs, [&](int level, std::string& line) {
        return solveAndWrite(a, level, parallel, line);
    });
    std::vector<int> unsolved;
    for (const auto& [level, code] : codes)
        if (code != 0) unsolved.push_back(level);
    std::printf("solved %zu of %zu levels\n", codes.size() - unsolved.size(), codes.size());
    return unsolved.empty() ? 0 : 1;
}

// Joins the numbers with single spaces, as in "3 7 12", and gives "none" for an empty list so that
// the summary lines never end in a blank.
std::string levelList(const std::vector<int>& levels) {
    std::ostringstream out;
    for (size_t i = 0; i < levels.size(); ++i) out << (i ? " " : "") << levels[i];
    return levels.empty() ? "none" : out.str();
}

// The first pass plays the runs and collects every level whose code is not MATCHES, crashed
// workers included. Plain checking stops there. With rerecord a second pass searches only those
// levels, so runs that still match keep their files, and the exit status then depends on that
// second pass alone.
int runCheck(const Args& a, bool rerecord) {
    auto codes = forEachLevel(a.levels, a.jobs, [&a](int level, std::string& line) { return checkOne(a, level, line); });
    std::vector<int> stale;
    for (const auto& [level, code] : codes)
        if (code != static_cast<int>(solver::RunCheck::MATCHES)) stale.push_back(level);
    std::printf("%zu of %zu runs match\n", codes.size() - stale.size(), codes.size());
    if (!rerecord) return stale.empty() ? 0 : 1;
    // The share is worked out from the stale levels, not from all of them: with 8 jobs and two
    // stale runs, each search may try 4 moves at once.
    const int parallel = triesAtOnce(a.jobs, stale.size());
    const int jobs = std::max(1, a.jobs / parallel);
    auto solved = forEachLevel(stale, jobs, [&](int level, std::string& line) {
        return solveAndWrite(a, level, parallel, line);
    });
    std::vector<int> recorded, failed;
    for (const auto& [level, code] : solved) (code == 0 ? recorded : failed).push_back(level);
    std::printf("re-recorded: %s\n", levelList(recorded).c_str());
    std::printf("still without a winning run: %s\n", levelList(failed).c_str());
    return failed.empty() ? 0 : 1;
}

// Builds the table from the winning runs and the three-star runs together, whatever --stars says.
// It is printed before the README is touched, so the text is there to see even when the file
// cannot be written.
int runTable(const Args& a) {
    const std::string table = solver::formatTable(
        solver::worldRows(solver::recordedResults(a.runs), solver::recordedResults(a.runs, true)));
    std::printf("%s", table.c_str());
    if (!solver::writeTableInto(a.readme, table)) {
        std::fprintf(stderr, "levelsolver: cannot write the table into %s\n", a.readme.c_str());
        return 1;
    }
    return 0;
}

// Searches in this process rather than through forEachLevel, since there is only one map. It exits
// with 2 when an argument is missing or the replay cannot be saved, and with 1 when the search
// finds no run. The replay is not polished.
int runSolveMap(const Args& a) {
    if (a.map.empty() || a.out.empty()) {
        std::fprintf(stderr, "levelsolver: solve-map wants a map file and --out FILE\n");
        return 2;
    }
    solver::SearchLimits limits = a.limits;
    limits.parallelTries = triesAtOnce(a.jobs, 1);
    // Level number 0 goes with a map path here, where the numbered levels pass their number and no
    // path.
    solver::SearchResult result = solver::solveLevel(0, a.map, setupFor(a, "map"), limits);
    if (!result.solved) {
        std::printf("unsolved after %.1f s, %d moves (%s); most coins %d of %d\n", result.seconds, result.tries,
                    result.error.c_str(), result.mostCoins, result.totalCoins);
        return 1;
    }
    result.replay.comments.push_back(solver::madeBySolver(a.stars));
    if (!desktop::saveReplay(a.out, result.replay)) return 2;
    std::printf("solved in %.1f s, %d moves: %s\n", result.seconds, result.tries,
                desktop::formatRunResult(result.replay.expected).c_str());
    return 0;
}

// Polishes the committed run and writes it back.
int polishOne(const Args& a, int level, std::string& line) {
    const auto start = std::chrono::steady_clock::now();
    const std::string file = solver::runFile(a.runs, level, a.stars);
    line = "level " + std::to_string(level) + ": ";
    desktop::Replay run;
    std::string error;
    if (!desktop::loadReplay(file, run, error)) {
        line += error;
        return 1;
    }
    // Passes a.stars on, unlike solveAndWrite, because here the loaded run may be a three-star one
    // and is polished as such.
    solver::PolishResult polished =
        solver::polishLevelRun(run, setupFor(a, "polish" + std::to_string(level)), a.stars, a.polish);
    if (!polished.ok) {
        line += file + ": " + polished.error;
        return 1;
    }
    // Replaces the comments instead of adding one, so polishing the same run again does not pile
    // them up.
    polished.replay.comments = {solver::madeBySolver(a.stars)};
    if (!desktop::saveReplay(file, polished.replay)) {
        line += file + " cannot be written";
        return 2;
    }
    // Covers loading, polishing and saving. The figure per play is derived from it: 12 s over 3000
    // plays is 4.0 ms each, and with no plays at all it is shown as 0 to avoid dividing by zero.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    line += "moved " + std::to_string(polished.moved) + " of " + std::to_string(polished.inputs) + " inputs, " +
            std::to_string(polished.plays) + " plays in " + fixed1(seconds) + " s (" +
            fixed1(polished.plays > 0 ? 1000 * seconds / polished.plays : 0) + " ms each): " +
            desktop::formatRunResult(polished.replay.expected);
    return 0;
}

// Gives every level one process and leaves the tries setting alone, as no search is involved.
// Levels whose run is missing, cannot be polished or cannot be saved end up in the "not:" list.
int runPolish(const Args& a) {
    auto codes = forEachLevel(a.levels, a.jobs, [&a](int level, std::string& line) { return polishOne(a, level, line); });
    std::vector<int> failed;
    for (const auto& [level, code] : codes)
        if (code != 0) failed.push_back(level);
    std::printf("polished %zu of %zu runs; not: %s\n", codes.size() - failed.size(), codes.size(),
                levelList(failed).c_str());
    return failed.empty() ? 0 : 1;
}

// Plays the jittered copies of the level's winning run, then searches the
// level once more (unless `earlier` has its effort), on one process at a time so
// the count of moves is the same on every run. The line starts with the figures in formatDifficulty's form.
int measureOne(const Args& a, int level, const solver::LevelDifficulty* earlier, std::string& line) {
    desktop::Replay run;
    std::string error;
    if (!desktop::loadReplay(solver::runFile(a.runs, level), run, error)) {
        line = "level " + std::to_string(level) + ": " + error;
        return 1;
    }
    solver::LevelDifficulty d;
    d.level = level;
    // Two rounds of a.copies plays. The first moves all inputs within a stretch by up to a.shift
    // frames, the second moves a single input by up to a.oneShift and passes 0 for the stretch.
    // With the default 40 copies that is 80 plays per level.
    for (bool onlyOne : {false, true}) {
        for (int copy = 0; copy < a.copies; ++copy) {
            const int shift = onlyOne ? a.oneShift : a.shift;
            // The seed comes from the level and copy number alone, so a repeated measurement asks
            // for the same copies, and win counts can be compared between runs of the tool.
            desktop::Replay jittered =
                solver::jitteredCopy(run, solver::jitterSeed(level, copy), shift, onlyOne, onlyOne ? 0 : a.stretch);
            desktop::RunResult played;
            // The copies can share one data folder because they play one after another. A copy
            // that cannot be played counts as not won but still goes into the total below.
            const bool won =
                solver::playInFreshProcess(jittered, setupFor(a, "copy" + std::to_string(level)), played, error) &&
                solver::winsLevel(played, false);
            ++(onlyOne ? d.oneCopies : d.copies);
            if (won) ++(onlyOne ? d.oneWins : d.wins);
        }
    }
    if (!earlier) {
        solver::SearchLimits limits = a.limits;
        // The effort is that of a plain win even when --stars was given, so that figures from
        // different calls stay comparable.
        limits.everyCoin = false;
        limits.parallelTries = 1;
        solver::SearchResult found =
            solver::solveLevel(level, "", setupFor(a, "effort" + std::to_string(level)), limits);
        d.effortMoves = found.tries;
        // When the search gave up there is no found run to measure, and the committed run's length
        // stands in so that moves per second still has a base. effortSolved keeps the two cases
        // apart.
        d.effortFrames = found.solved ? found.replay.length : run.length;
        d.effortSolved = found.solved;
    } else {
        d.effortMoves = earlier->effortMoves;
        d.effortFrames = earlier->effortFrames;
        d.effortSolved = earlier->effortSolved;
    }
    line = solver::formatDifficulty({d});
    // Cuts off the first line, which is the heading, and then the closing newline, because
    // collect() prints its own. What remains is one line that runDifficulty can parse again.
    line = line.substr(line.find('\n') + 1);
    line.pop_back();
    return 0;
}

int runDifficulty(const Args& a) {
    std::map<int, solver::LevelDifficulty> earlier;
    std::string error;
    if (!a.effortFrom.empty()) {
        std::vector<solver::LevelDifficulty> figures;
        if (!solver::loadDifficulty(a.effortFrom, figures, error)) {
            std::fprintf(stderr, "levelsolver: %s: %s\n", a.effortFrom.c_str(), error.c_str());
            return 2;
        }
        for (const solver::LevelDifficulty& d : figures) earlier[d.level] = d;
        // Checks all requested levels before the first play, so a gap in the earlier figures shows
        // up at once and not after a long measurement.
        for (int level : a.levels)
            if (!earlier.count(level)) {
                std::fprintf(stderr, "levelsolver: %s has no figures for level %d\n", a.effortFrom.c_str(), level);
                return 2;
            }
    }
    // The workers' memory is gone when they exit, so their figures travel back as text and are
    // parsed again from these lines.
    std::vector<std::string> lines;
    auto codes = forEachLevel(
        a.levels, a.jobs,
        [&](int level, std::string& line) {
            auto it = earlier.find(level);
            return measureOne(a, level, it == earlier.end() ? nullptr : &it->second, line);
        },
        &lines);
    std::vector<solver::LevelDifficulty> levels;
    for (const std::string& line : lines) {
        std::vector<solver::LevelDifficulty> one;
        // Only lines that parse to exactly one record are kept. Levels that gave none make the
        // list shorter than codes, which turns the status below into 1.
        if (solver::parseDifficulty(line, one, error) && one.size() == 1) levels.push_back(one[0]);
    }
    // The lines arrived in finishing order; the table and harderThanNeighbours are to get them by
    // level number.
    std::sort(levels.begin(), levels.end(),
              [](const solver::LevelDifficulty& x, const solver::LevelDifficulty& y) { return x.level < y.level; });
    std::printf("level  copies that win: a stretch's inputs moved, one input moved  solver moves, per second of play\n");
    for (const solver::LevelDifficulty& d : levels)
        std::printf("%5d  %3d of %-3d %4.0f %%   %3d of %-3d %4.0f %%   %6d %6.1f%s\n", d.level, d.wins, d.copies,
                    100 * d.winShare(), d.oneWins, d.oneCopies, 100 * d.oneWinShare(), d.effortMoves,
                    d.movesPerSecond(), d.effortSolved ? "" : " (gave up)");
    std::printf("harder than their neighbours:");
    for (int level : solver::harderThanNeighbours(levels)) std::printf(" %d", level);
    std::printf("\n");
    int status = levels.size() == codes.size() ? 0 : 1;
    if (!a.out.empty()) {
        std::ofstream out(a.out);
        out << solver::formatDifficulty(levels);
        // One test covers both a file that did not open and a failed write, since the stream stays
        // in its failed state. It overrides the status with 2.
        if (!out) {
            std::fprintf(stderr, "levelsolver: cannot write %s\n", a.out.c_str());
            status = 2;
        }
    }
    return status;
}

} // namespace

// The exit status is 0 when everything worked, 1 when some level or file step failed and 2 for bad
// arguments or, in some modes, files that cannot be read or written.
int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!parseArgs(argc, argv, a, error)) {
        std::fprintf(stderr, "levelsolver: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Remains 2 when no mode matches.
    int status = 2;
    if (a.mode == "solve")
        status = runSolve(a);
    else if (a.mode == "rerecord")
        status = runCheck(a, true);
    else if (a.mode == "check")
        status = runCheck(a, false);
    else if (a.mode == "table")
        status = runTable(a);
    else if (a.mode == "solve-map")
        status = runSolveMap(a);
    else if (a.mode == "polish")
        status = runPolish(a);
    else if (a.mode == "difficulty")
        status = runDifficulty(a);
    else
        std::fprintf(stderr, "levelsolver: unknown mode '%s'\n%s", a.mode.c_str(), kUsage);
    // The overload with an error code does not throw, so trouble while deleting the scratch folder
    // cannot change the status of the work already done.
    std::error_code ignored;
    std::filesystem::remove_all(a.scratch, ignored);
    return status;
}
