#pragma once
// The actor ground (scale 2, 27-point tiles) plus plain pictures of every
// enemy frame at the art's pixel sizes, a fixed random seed, and steps of
// one enemy the way the game layer runs them.

#include "actors/Enemy.h"
#include "tests/actors/ActorFixture.h"
#include "toolkit/GameRandom.h"

#include <string>
#include <vector>

namespace enemytest {

using qbtest::Grid;
using qbtest::kStep;
using qbtest::kTile;

class EnemyTest : public qbtest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        struct Art {
            const char* prefix;
            int frames, w, h;  // pixels
        };
        const Art art[] = {{"enemy0_", 6, 64, 64}, {"enemy1_", 6, 70, 72}, {"enemy2_", 6, 84, 64},
                           {"enemy3_", 4, 76, 64}, {"enemy4_", 6, 72, 64}, {"enemy6_", 4, 60, 76},
                           {"enemy7_", 1, 80, 60}, {"enemy8_", 4, 96, 76}, {"alert_", 2, 40, 52}};
        for (const Art& a : art)
            for (int i = 1; i <= a.frames; ++i)
                addFrame("images/enemies/" + std::string(a.prefix) + std::to_string(i) + ".png", a.w, a.h);
        addFrame("images/enemies/enemy0_treaded.png", 64, 64);
        addFrame("images/enemies/enemy3_22.png", 76, 64);
        GameRandom::setSeed(7);
    }

    // A built enemy that has been seen once (so it steps).
    qe::RefPtr<Enemy> spawn(int type, float x, float y, int rows, int cols) {
        qe::RefPtr<Enemy> enemy = Enemy::create(type, x, y, qe::Size(kTile, kTile), rows, cols);
        EXPECT_TRUE(enemy);
        if (enemy) enemy->onEnterGameViewArea();
        return enemy;
    }

    void stepEnemy(Enemy* enemy, TiledLayer* ground, Player* hero = nullptr, std::vector<TiledLayer*> masks = {}) {
        enemy->update(kStep, ground, masks, gravity, hero);
    }

    // The y of a box standing on row `row` of `rows`.
    static float onRow(int row, int rows) { return float(rows - row) * kTile; }
};

} // namespace enemytest
