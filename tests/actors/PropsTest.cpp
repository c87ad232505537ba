/*
 * Checks level props against a hero placed by hand: springs, check points, the goal, tutorial
 * signs and plain picture sprites. The spring, check point and sign tests call a prop's update
 * with a fixed step and then read public fields of the prop, the hero or the shared level data,
 * while the goal test lets the running scene drive the updates. The hero's position is not its box
 * corner, so a wanted corner is turned into a position by taking off the left and bottom insets.
 * Where prop and hero both advance, the prop goes first.
 */
#include "actors/DecorationSprite.h"
#include "actors/EndPointSprite.h"
#include "actors/SavePointSprite.h"
#include "actors/SpringSprite.h"
#include "actors/TouchSprite.h"
#include "actors/TutorialPointSprite.h"
#include "app/GameConstants.h"
#include "engine/2d/Scene.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventPayload.h"
#include "level/GameLayer.h"
#include "tests/actors/ActorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qbtest;

namespace {

class PropsTest : public ActorTest {
protected:
    // A hero whose collision box has its bottom-left corner at (x, y).
    qe::RefPtr<Player> heroWithBoxAt(float x, float y) { return makeHero(x - kInsetL, y - kInsetB, 20, 20); }
};

// --- Springs ----------------------------------------------------------------------------

TEST_F(PropsTest, ASpringSitsCentredOnItsCellSunkByOnePoint) {
    qe::RefPtr<SpringSprite> spring = SpringSprite::create(qe::Vec2(54, 27));
    ASSERT_TRUE(spring);
    // The cell's left edge 54 plus half the 27-point width gives x = 67.5, and the cell's y of 27
    // drops by half a point to 26.5.
    EXPECT_EQ(spring->getPosition(), qe::Vec2(54 + 13.5f, 26.5f));  // 54-pixel picture: 27 points wide
    // The top of its box, by compression step: 6, 19, 30 and 19 design points under the picture's top.
    float pictureTop = 26.5f + 30.f;
    for (int index : {0, 1, 2, 3}) {
        spring->frameIndex = index;
        // The drops are divided by kScale to match getTop(). Index 2 is the deepest squeeze; index
        // 3 shares its drop of 19 with index 1, so the top is already on its way back up.
        float drop = std::vector<float>{6, 19, 30, 19}[size_t(index)] / kScale;
        EXPECT_FLOAT_EQ(spring->getTop(), pictureTop - drop) << index;
    }
}

TEST_F(PropsTest, ASpringCatchesOnlyAFallingHeroThatReachesItsTop) {
    qe::RefPtr<SpringSprite> spring = SpringSprite::create(qe::Vec2(0, 0));
    ASSERT_TRUE(spring);
    float top = spring->getTop();
    struct Case {
        const char* name;
        float boxBottom, velocityY;
        bool caught;
    };
    // Both conditions are needed for a catch: a downward velocity and a box bottom at or below the
    // top. Equality counts as reaching it, which the second case pins down.
    for (const Case& c : {Case{"falling onto it", top - 1, -2, true}, Case{"exactly on its top", top, -2, true},
                          Case{"rising through it", top - 1, 2, false}, Case{"above it", top + 1, -2, false}}) {
        SCOPED_TRACE(c.name);
        qe::RefPtr<Player> hero = heroWithBoxAt(0, c.boxBottom);
        hero->velocity.y = c.velocityY;
        spring->update(kStep, hero.get());
        EXPECT_EQ(hero->spring == spring.get(), c.caught);
        if (c.caught) {
            // The catch sets the hero's position, not its box corner, to the spring's top, so the
            // box bottom ends up above the top by the bottom inset.
            EXPECT_FLOAT_EQ(hero->position.y, top);
        }
    }
}

TEST_F(PropsTest, ASpringCompressesForEightStepsThenLaunchesTheHero) {
    qe::RefPtr<SpringSprite> spring = SpringSprite::create(qe::Vec2(0, 0));
    ASSERT_TRUE(spring);
    qe::RefPtr<Player> hero = heroWithBoxAt(0, spring->getTop() - 1);
    hero->velocity.y = -1;
    // This update only catches the hero. It is not one of the eight compression steps counted
    // below.
    spring->update(kStep, hero.get());
    ASSERT_EQ(hero->spring, spring.get());
    // Frame expected after each step: entry i belongs to step i + 1, so frame 2 shows after steps
    // 4 and 5, and frame 3 after steps 6 to 8.
    const std::vector<int> frames = {0, 1, 1, 2, 2, 3, 3, 3};
    for (size_t i = 0; i < frames.size(); ++i) {
        spring->update(kStep, hero.get());
        stepHero(hero.get(), nullptr);
        EXPECT_EQ(spring->frameIndex, frames[i]) << "step " << i + 1;
        EXPECT_FALSE(spring->released);
        EXPECT_EQ(hero->spring, spring.get());
    }
    // Taken just before the release, so the later comparison proves that the hero already rises
    // within the ninth step.
    float heldY = hero->position.y;
    spring->update(kStep, hero.get());
    stepHero(hero.get(), nullptr);  // the ninth step releases
    EXPECT_TRUE(spring->released);
    EXPECT_EQ(hero->spring, nullptr);
    EXPECT_EQ(hero->springLaunchTime, Player::SPRING_LAUNCH_MILLIS - 1000);
    EXPECT_EQ(hero->moveState, MOVE_JUMP);
    EXPECT_GT(hero->velocity.y, 0.f);
    EXPECT_GT(hero->position.y, heldY);
    // A drop of 19 is the one for frames 1 and 3. The released spring has therefore not gone back
    // to frame 0, whose drop is 6.
    EXPECT_FLOAT_EQ(spring->getTop(), spring->getBoundingBox().getMinY() + 30.f - 19.f / kScale);
}

// --- Check points -----------------------------------------------------------------------

TEST_F(PropsTest, ACheckPointCapturesTheLevelOnceAndTheLatestOneWins) {
    LevelData* level = LevelData::getInstance();
    qe::RefPtr<Player> hero = heroWithBoxAt(200, 200);
    qe::RefPtr<SavePointSprite> first = SavePointSprite::create(hero.get(), qe::Vec2(0, 0));
    qe::RefPtr<SavePointSprite> second = SavePointSprite::create(hero.get(), qe::Vec2(100, 0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->triggerBox, qe::Rect(0, 0, 27, 54));

    first->update(kStep);  // out of reach
    EXPECT_FALSE(first->reached);
    EXPECT_TRUE(level->checkpoint.empty());

    // The coin count marks which moment was captured: 4 at the first touch, 7 at the second sign.
    level->coins = 4;
    hero->position = qe::Vec2(10 - kInsetL, 10 - kInsetB);
    first->update(kStep);
    EXPECT_TRUE(first->reached);
    EXPECT_EQ(hero->lastSavePoint, first.get());
    ASSERT_FALSE(level->checkpoint.empty());
    // This is a copy, so it keeps the first capture even after the level's own map is replaced.
    qe::ValueMap captured = level->checkpoint;

    // With a changed coin count, a repeated capture would give a different map and fail the
    // comparison below.
    level->coins = 7;
    first->update(kStep);  // a second touch does nothing
    EXPECT_EQ(level->checkpoint, captured);

    // The second sign starts at x = 100, so a box corner at x = 110 touches it and is well clear
    // of the first, which ends at 27.
    hero->position = qe::Vec2(110 - kInsetL, 10 - kInsetB);
    second->update(kStep);
    EXPECT_EQ(hero->lastSavePoint, second.get());
    EXPECT_NE(level->checkpoint, captured);
    // Cleared first, so that the 7 read afterwards can only have come from the check point.
    level->coins = 0;
    level->loadDataAtCheckLastPoint();
    EXPECT_EQ(level->coins, 7);
}

// --- Goal -------------------------------------------------------------------------------

TEST_F(PropsTest, TouchingTheGoalCompletesTheLevelOnce) {
    qe::Scene* scene = runScene();
    // A layer without a map: only its flag is looked at.
    GameLayer::setMapFileOverride("no-such-level.tmx");
    // The override is static and is read while the layer is made. Clearing it straight after,
    // before the assertion can leave the test, keeps it from reaching later tests.
    qe::RefPtr<GameLayer> layer = GameLayer::create();
    GameLayer::setMapFileOverride("");
    ASSERT_TRUE(layer);
    qe::RefPtr<Player> hero = heroWithBoxAt(300, 300);
    EndPointSprite* goal = EndPointSprite::create(hero.get(), layer.get(), qe::Vec2(50, 27));
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->goalBox, qe::Rect(50, 27, 27, 54));
    scene->addChild(goal);
    step(3);
    EXPECT_FALSE(layer->levelCompleted);
    // The box corner (60, 30) lies inside the goal box, which spans x 50 to 77 and y 27 to 81.
    hero->position = qe::Vec2(60 - kInsetL, 30 - kInsetB);
    step(3);  // the goal's own per-frame update; it stops after the first touch
    EXPECT_TRUE(layer->levelCompleted);
    // The hero still stands in the goal, so a goal that kept reacting would set this flag again.
    layer->levelCompleted = false;
    step(3);
    EXPECT_FALSE(layer->levelCompleted);

    // The flag copies the goal's position and anchor but has no parent; whoever asks for it must
    // add it to a node.
    qe::Sprite* flag = goal->createFlagSprite();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->getPosition(), goal->getPosition());
    EXPECT_EQ(flag->getAnchorPoint(), goal->getAnchorPoint());
    EXPECT_EQ(flag->getParent(), nullptr);
}

// --- Tutorial signs ---------------------------------------------------------------------

class TutorialSignTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        scene = runScene();
        // The listener captures this fixture, so it must be removed before the fixture goes away.
        // It records the paused value of the events in order of arrival.
        qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "EVENT_CUSTOM_GAME_PAUSE_STATUS", [this](qe::EventCustom* e) {
                const qe::ValueMap* payload = qe::payloadMap(e);
                ASSERT_NE(payload, nullptr);
                pauses.push_back(payload->at(EVENT_KEY_PAUSED).asBool());
            });
        hero = heroWithBoxAt(10, 10);
        sign = TutorialPointSprite::create(hero.get(), qe::Vec2(0, 0));
        ASSERT_TRUE(sign);
    }
    void TearDown() override {
        // The maker is static and may hold a lambda that refers to a test's local variables, so it
        // must not outlive the test.
        TutorialPointSprite::setPopUpMaker(nullptr);
        qe::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners("EVENT_CUSTOM_GAME_PAUSE_STATUS");
        PropsTest::TearDown();
    }
    // Steps of the sign until it shows; -1 after `limit`.
    int stepsUntilShown(int limit) {
        // The update comes before the check, so a sign that is already open yields 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            sign->update(kStep);
            if (sign->shown) return i;
        }
        return -1;
    }

    qe::Scene* scene = nullptr;
    qe::RefPtr<Player> hero;
    qe::RefPtr<TutorialPointSprite> sign;
    std::vector<bool> pauses;
};

TEST_F(TutorialSignTest, OpensAfterTheFirstSecondAndPausesUntilThePopUpCloses) {
    // Held by a RefPtr because the node is taken out of the scene and then handed out again at the
    // second opening.
    qe::RefPtr<qe::Node> popUp = qe::Node::create();
    TutorialPointSprite::setPopUpMaker([&] { return popUp.get(); });
    int opened = stepsUntilShown(100);
    // Summed float steps can fall a hair short of a full second, so one or two steps beyond 60 are
    // accepted.
    EXPECT_GE(opened, 60);
    EXPECT_LE(opened, 62);
    EXPECT_EQ(popUp->getParent(), scene);
    EXPECT_EQ(pauses, std::vector<bool>{true});

    EXPECT_EQ(stepsUntilShown(100), 1);  // shown: nothing happens while it is open
    // Removal is the closing signal. No update runs before the checks, so the sign must reset
    // itself, start the cooldown and send the unpause event during this call.
    popUp->removeFromParent();
    EXPECT_FALSE(sign->shown);
    EXPECT_EQ(sign->cooldown, TutorialPointSprite::REOPEN_COOLDOWN);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    opened = stepsUntilShown(100);  // the hero is still inside: it reopens a second later
    EXPECT_GE(opened, 60);
    EXPECT_LE(opened, 62);
}

TEST_F(TutorialSignTest, WithoutAPopUpItStaysShownAndNeverPauses) {
    EXPECT_GT(stepsUntilShown(100), 0);
    EXPECT_TRUE(pauses.empty());
    // With no pop-up there is nothing to close, so the sign never resets: 200 steps is more than
    // three times the wait for an opening.
    for (int i = 0; i < 200; ++i) sign->update(kStep);
    EXPECT_TRUE(sign->shown);
    EXPECT_TRUE(pauses.empty());
}

// --- Pictures ---------------------------------------------------------------------------

TEST_F(PropsTest, ATouchSpriteSwitchesFrameAndTintOnlyOnChange) {
    addFrame("btn.png", 20, 20);
    addFrame("btn_down.png", 22, 22);
    // Either missing picture is enough to make creation fail.
    EXPECT_EQ(TouchSprite::create("btn.png", "missing.png"), nullptr);
    EXPECT_EQ(TouchSprite::create("missing.png", "btn_down.png"), nullptr);
    qe::RefPtr<TouchSprite> button = TouchSprite::create("btn.png", "btn_down.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getContentSize(), qe::Size(10, 10));
    button->untouched();  // untouched already: nothing
    EXPECT_EQ(button->getColor(), qe::Color3B::WHITE);
    button->touched();
    EXPECT_TRUE(button->isTouched);
    EXPECT_EQ(button->getContentSize(), qe::Size(11, 11));
    EXPECT_EQ(button->getColor(), qe::Color3B::GRAY);
    // Red serves as a marker: a second touched() that did its work again would turn the button
    // back to gray.
    button->setColor(qe::Color3B::RED);
    button->touched();  // a second time changes nothing
    EXPECT_EQ(button->getColor(), qe::Color3B::RED);
    button->untouched();
    EXPECT_FALSE(button->isTouched);
    EXPECT_EQ(button->getContentSize(), qe::Size(10, 10));
    EXPECT_EQ(button->getColor(), qe::Color3B::WHITE);
}

TEST_F(PropsTest, ADecorationNeedsItsFrame) {
    addFrame("world1/tree.png", 40, 40);
    qe::RefPtr<DecorationSprite> tree = DecorationSprite::create("world1/tree.png");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->frameName, "world1/tree.png");
    EXPECT_EQ(DecorationSprite::create("world1/none.png"), nullptr);
}

TEST_F(PropsTest, PropsWithoutTheirPictureAreNotMade) {
    // Empties the shared frame cache, so the creators below find no picture. They are also given
    // null heroes and a null layer, and must still return nullptr.
    qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(SpringSprite::create(qe::Vec2()), nullptr);
    EXPECT_EQ(SavePointSprite::create(nullptr, qe::Vec2()), nullptr);
    EXPECT_EQ(EndPointSprite::create(nullptr, nullptr, qe::Vec2()), nullptr);
    EXPECT_EQ(TutorialPointSprite::create(nullptr, qe::Vec2()), nullptr);
    EXPECT_EQ(Player::create(0, 0, kHeroW, kHeroH, kInsetL, kInsetR, kInsetT, kInsetB, qe::Size(kTile, kTile), 4, 4),
              nullptr);
}

} // namespace
