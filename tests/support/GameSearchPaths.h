#pragma once
// The folders the program searches for its resources, in its order, for
// tests that set up the game's resource tree as start-up does.

#include <string>
#include <vector>

namespace qbtest {

inline const std::vector<std::string>& gameSearchPaths() {
    static const std::vector<std::string> paths = {"Resources", "particles", "datas", "fonts",     "images",
                                                   "scenes",    "objects",   "sounds", "gamedatas", "tmx"};
    return paths;
}

} // namespace qbtest
