// levelcheck FILE...: each level file against the level contract of
// content/levels/README.md, one line per problem.
#include "engine/base/AutoreleasePool.h"
#include "tools/levelcheck/LevelCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: levelcheck FILE...\n"
                             "Checks each level file against the level contract; prints every problem as\n"
                             "FILE: LAYER (COLUMN,ROW): WHAT and exits 1 when there is any.\n");
        return 2;
    }
    int faulty = 0;
    for (int i = 1; i < argc; ++i) {
        const auto problems = levelcheck::checkLevelFile(argv[i]);
        for (const auto& problem : problems) std::printf("%s\n", levelcheck::describe(problem).c_str());
        faulty += problems.empty() ? 0 : 1;
        // No director drains the pool here, and its hold on the parsed map would outlive the program.
        qe::AutoreleasePool::getInstance()->clear();
    }
    if (faulty) std::printf("%d of %d files break the level contract\n", faulty, argc - 1);
    return faulty ? 1 : 0;
}
