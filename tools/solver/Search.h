#pragma once
// Finds buttons that take the hero from a level's start to its goal with
// the real game code, headless, in the set-up of a level run
// (desktop/LevelRun.h).
//
// The level's state cannot be copied inside a process, so a process is the
// snapshot: a search state is a game process stopped at a frame, waiting for
// orders. To try a move from a state, that process forks; the child plays
// the move on from the parent's exact state and reports where the hero got
// to. The search is best-first on progress to the right (less time and more
// coins break ties), keeps one state per small cell of position and velocity
// (near enemies, hazards and platforms also per stretch of time), and keeps
// only the processes whose moves' outcomes still wait in the frontier.
// Every move of the winning line is recorded, so the line is a replay; it is
// played once more from the start in a fresh process, and that run's result
// is the one recorded.
//
// A three-star search goes leg by leg: each leg is such a search from a
// checkpoint (the state where the last leg took a coin) towards one coin,
// the leftmost of those left that failed least often (with none, the falling
// coin nearest the hero: the weight makes placed coins fall), moves to the
// left and throws from jumps included; it ends when any coin is taken, and
// that state is the next checkpoint. A leg may try moves in proportion to
// its length, and a state in which a coin can no longer be had (dropped by
// the weight into a pit) goes at once. A leg first keeps every life, then may lose some,
// then also heads for its coin's height first (a door rather than a roof);
// one that finds no coin gives its coin up for now; when every coin left (or
// four of them) failed from a checkpoint the search goes back to the one
// before, which then keeps off taking only coins that led to the dead end
// (taking one of them with another is a new way). A coin left behind (the
// top of an arch over a pit, a block passed by) whose leg fails, or one far
// behind, sends the search back once to the newest checkpoint not past it,
// where a leg heads for that coin and ends only when it is taken. A throwing
// star spent on anything but a block with a coin while fewer are left than
// coins sealed in blocks ends that line. With no coin left the last leg heads
// for the goal.

#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <string>
#include <utility>
#include <vector>

namespace solver {

struct SearchLimits {
    int maxTries = 40000;      // moves tried in all
    double maxSeconds = 900;   // wall-clock time
    int maxLiveStates = 48;    // state processes alive at once
    int parallelTries = 1;     // moves played at the same time
    // The objective: reach the goal (false), or collect every coin the level
    // counts and then reach the goal (true: a three-star run).
    bool everyCoin = false;
    // A three-star search goes from coin to coin; a leg that finds no coin in
    // this many moves leaves its coin for later.
    int legTries = 1500;
};

struct SearchResult {
    bool solved = false;
    desktop::Replay replay;     // with its expected result when solved
    int tries = 0;              // moves tried
    double seconds = 0;
    float furthestX = 0;        // the hero's furthest x, points
    float goalX = 0;            // the goal's x, points (0 when not seen)
    int mostCoins = 0;          // the most coins any state held
    int totalCoins = 0;         // the coins the level counts
    std::string error;          // why the level could not be searched, or why it failed
    // A three-star search that got stuck: the items (coin or treasure) no
    // leg reached, as item-layer cells (column, row from the top).
    std::vector<std::pair<int, int>> coinsOutOfReach;
};

// Searches the level (or the map file when `map` is not empty, played as
// level 1) from seed 1. `setup.dataDir` is the search's scratch folder.
SearchResult solveLevel(int level, const std::string& map, const desktop::LevelRunSetup& setup,
                        const SearchLimits& limits);

// Plays the replay in a fresh process through the level-run path; false
// with the reason when it could not be played.
bool playInFreshProcess(const desktop::Replay& replay, const desktop::LevelRunSetup& setup,
                        desktop::RunResult& result, std::string& error);

// A played run that wins: completed, and with every coin when `everyCoin`.
bool winsLevel(const desktop::RunResult& played, bool everyCoin);

} // namespace solver
