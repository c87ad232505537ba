#pragma once
// The level contract of content/levels/README.md as checks on one level
// file: what the levelcheck program prints and what the test suite demands
// of every committed level.

#include <string>
#include <vector>

namespace levelcheck {

struct Problem {
    std::string file;
    std::string layer;  // "" for the map as a whole (size, properties, tile-sets)
    int x = -1, y = -1; // the cell (column, row from the top); -1 when none
    std::string what;
};

// "FILE: LAYER (x,y): WHAT", leaving out what the problem does not have.
std::string describe(const Problem& problem);

// The level's number when the file is named levelN.tmx (1 to 100), else 0;
// the rules that depend on the stage are skipped for such files.
int levelNumberOf(const std::string& file);

// Every problem of the level `xml`, read as the file `file` (its folder is
// where relative sources are resolved). Empty when it keeps the contract.
std::vector<Problem> checkLevel(const std::string& file, const std::string& xml);

// The same for a file on disk; an unreadable file is one problem.
std::vector<Problem> checkLevelFile(const std::string& file);

} // namespace levelcheck
