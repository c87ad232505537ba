#pragma once
// Levels are numbered 1 to 100 and grouped into 5 worlds of 20 stages.

struct StageNumbers {
    static constexpr int WORLDS = 5;
    static constexpr int STAGES_PER_WORLD = 20;
    static constexpr int LEVELS = WORLDS * STAGES_PER_WORLD;

    // n / 20 rounded up.
    static int worldForLevel(int level) { return (level + STAGES_PER_WORLD - 1) / STAGES_PER_WORLD; }
    // n mod 20, with 0 read as 20.
    static int stageForLevel(int level) {
        int stage = level % STAGES_PER_WORLD;
        return stage == 0 ? STAGES_PER_WORLD : stage;
    }
    static int levelFor(int world, int stage) { return (world - 1) * STAGES_PER_WORLD + stage; }

    // "Next": the stage after, the first stage of the next world after a
    // world's last; after the very last level, that level again.
    static void advance(int& world, int& stage) {
        if (stage < STAGES_PER_WORLD) {
            ++stage;
        } else if (world < WORLDS) {
            ++world;
            stage = 1;
        }
    }
};
