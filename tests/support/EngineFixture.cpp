/*
 * Resets the one shared director before and after each case, between which a case can run a scene
 * and advance it frame by frame.
 */
#include "tests/support/EngineFixture.h"

#include "engine/base/AutoreleasePool.h"

namespace qbtest {

void EngineTest::SetUp() { qe::Director::getInstance()->reset(); }

void EngineTest::TearDown() { qe::Director::getInstance()->reset(); }

qe::Scene* EngineTest::runScene() {
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    return scene;
}

void EngineTest::step(int frames, float dt) {
    // A count of zero or less runs no frame; step(30) with the default dt advances half a second.
    for (int i = 0; i < frames; ++i) qe::Director::getInstance()->mainLoop(dt);
}

} // namespace qbtest
