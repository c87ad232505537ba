#pragma once
// A level of the fixture set played in the game's real resources, a finger
// in design points, a record of the pause events, and the sound switches
// put back on around every case.

#include "tests/play/PlayTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"

#include "app/GameConstants.h"
#include "data/UserData.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventPayload.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/EngineServices.h"
#include "toolkit/SoundManager.h"

#include <vector>

namespace popuptest {

using playtest::kStep;
using playtest::kViewHeight;
using playtest::kViewWidth;

// Opening takes 0.35 s, closing 0.25 s.
constexpr int kOpenedFrames = 24;
constexpr int kClosedFrames = 18;
constexpr int kStartLimit = 400;  // frames, at most, until play starts

class PopUpTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Sounds and music are found through the search paths, as in the program.
        qe::installEngineServices();
        UserData::reloadForTesting();
        resetSound();
        listenToPauses();
    }
    // Records every pause event (again after a director reset).
    void listenToPauses() {
        qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            GameLayer::EVENT_GAME_PAUSE_STATUS, [this](qe::EventCustom* e) {
                const qe::ValueMap* payload = qe::payloadMap(e);
                ASSERT_NE(payload, nullptr);
                ASSERT_EQ(payload->size(), 1u);
                pauses.push_back(payload->at(EVENT_KEY_PAUSED).asBool());
            });
    }
    void TearDown() override {
        input.cancelAllTouches();
        qe::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(GameLayer::EVENT_GAME_PAUSE_STATUS);
        resetSound();
        PlayTest::TearDown();
    }
    static void resetSound() {
        SoundManager* sound = SoundManager::getInstance();
        sound->stopAll();
        sound->setSoundEnable(true);
        sound->setBackgroundMusicEnable(true);
    }

    // An empty running scene.
    qe::Scene* runEmptyScene() {
        qe::Scene* scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        step(1);
        return scene;
    }
    // The fixture level, its begin banner gone and play started.
    GameLayer* playStarted(const std::string& level = "flat.tmx") {
        GameLayer* layer = playLevel(level);
        if (!layer) return nullptr;
        return startPlay(layer, kStartLimit) ? layer : nullptr;
    }

    void tap(const qe::Vec2& p, int id = 7) {
        input.handleTouchesBeginInPoints(1, &id, &p.x, &p.y);
        input.handleTouchesEndInPoints(1, &id, &p.x, &p.y);
    }
    // The screen centre of a node's box.
    static qe::Vec2 centreOf(const qe::Node* node) {
        const qe::Size size = node->getContentSize();
        return node->convertToWorldSpace(qe::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // A full-screen listener under everything that counts the fingers reaching it.
    void addListenerBeneath(qe::Scene* scene) { qbtest::addCountingFloor(scene, fingersBeneath); }

    qe::TouchInput input;
    std::vector<bool> pauses;
    int fingersBeneath = 0;
};

} // namespace popuptest
