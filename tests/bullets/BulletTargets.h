#pragma once
// Something for a projectile to hit while the enemy and hazard kinds are
// not built: a walking enemy and a stationary hazard with a plain square
// box and no behaviour of their own.

#include "actors/Enemy.h"
#include "actors/StaticEnemy.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace bullettest {

// A walking enemy whose collision box is the `side` x `side` square at (x, y).
class TargetEnemy : public Enemy {
public:
    static qe::RefPtr<TargetEnemy> at(float x, float y, float side, int rows, int cols) {
        auto* enemy = new TargetEnemy(x, y, side, rows, cols);
        EXPECT_TRUE(enemy->qe::Sprite::init());
        enemy->syncPosition();
        enemy->autorelease();
        return enemy;
    }

protected:
    TargetEnemy(float x, float y, float side, int rows, int cols)
        : Enemy(ENEMY_WALKER, x, y, side, side, 0.f, 0.f, 0.f, 0.f, qe::Size(side, side), rows, cols) {}
};

// A stationary hazard whose collision box is the `side` x `side` square at (x, y).
class TargetHazard : public StaticEnemy {
public:
    static qe::RefPtr<TargetHazard> at(float x, float y, float side, bool bulletProof) {
        auto* hazard = new TargetHazard(x, y);
        EXPECT_TRUE(hazard->qe::Sprite::init());
        hazard->size = qe::Size(side, side);
        hazard->bulletProof = bulletProof;
        hazard->autorelease();
        return hazard;
    }

protected:
    TargetHazard(float x, float y) {
        enemyType = 122;
        position = qe::Vec2(x, y);
    }
};

} // namespace bullettest
