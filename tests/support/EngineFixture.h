#pragma once
// A test fixture that leaves the director as it found it: no scene, no
// timers, no actions, an empty autorelease pool.

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"

#include <gtest/gtest.h>

namespace qbtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A running scene to add nodes to.
    qe::Scene* runScene();
    // Runs `frames` frames of `dt` seconds each.
    void step(int frames, float dt = 1.f / 60.f);
};

} // namespace qbtest
