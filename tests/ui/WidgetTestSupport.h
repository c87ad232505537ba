#pragma once
// A running scene, a finger driven in design points, and solid sprite
// frames of any size for the widgets under test.

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchInput.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace qbtest {

// A sprite frame of a solid white picture of `width` x `height` pixels,
// registered under `name`.
inline void addSolidFrame(const std::string& name, int width, int height) {
    auto* texture = new qe::Texture2D();
    EXPECT_TRUE(texture->initWithData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 255), width, height));
    qe::SpriteFrame* frame = qe::SpriteFrame::createWithTexture(
        texture, qe::Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)));
    texture->release();
    qe::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

// A full-screen listener under everything in `scene` that counts in
// `fingers` the fingers reaching it; `fingers` must outlive the scene.
inline void addCountingFloor(qe::Scene* scene, int& fingers) {
    qe::Node* floor = qe::Node::create();
    scene->addChild(floor, -100);
    auto* listener = qe::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&fingers](qe::Touch*, qe::Event*) {
        ++fingers;
        return true;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
}

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::Director::getInstance()->setContentScaleFactor(1.f);
        scene = runScene();
    }
    void TearDown() override {
        input.cancelAllTouches();
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    void down(const qe::Vec2& p, int id = 0) { send(&qe::TouchInput::handleTouchesBeginInPoints, p, id); }
    void move(const qe::Vec2& p, int id = 0) { send(&qe::TouchInput::handleTouchesMoveInPoints, p, id); }
    void up(const qe::Vec2& p, int id = 0) { send(&qe::TouchInput::handleTouchesEndInPoints, p, id); }
    void cancel(const qe::Vec2& p, int id = 0) { send(&qe::TouchInput::handleTouchesCancelInPoints, p, id); }
    void tap(const qe::Vec2& p) {
        down(p);
        up(p);
    }
    // Presses at the first point, moves through the others one frame apart,
    // and lifts at the last one.
    void drag(const std::vector<qe::Vec2>& path) {
        down(path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            step(1);
            move(path[i]);
        }
        up(path.back());
    }

    static void addFrame(const std::string& name, int width, int height) { addSolidFrame(name, width, height); }

    // A full-screen listener under everything that counts the fingers reaching it.
    void addListenerBeneath() { addCountingFloor(scene, fingersBeneath); }

    qe::Scene* scene = nullptr;
    qe::TouchInput input;
    int fingersBeneath = 0;

private:
    using Handler = void (qe::TouchInput::*)(int, const int[], const float[], const float[]);
    void send(Handler handler, const qe::Vec2& p, int id) {
        int ids[] = {id};
        float xs[] = {p.x}, ys[] = {p.y};
        (input.*handler)(1, ids, xs, ys);
    }
};

} // namespace qbtest
