#include "tests/play/PlayTestSupport.h"

#include "app/GameConstants.h"
#include "data/UserData.h"
#include "engine/2d/Component.h"
#include "engine/2d/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "level/ParalaxBackgroundNode.h"
#include "level/PlayerCameraRef.h"
#include "map/TiledMap.h"
#include "tests/play/PauseCases.h"
#include "ui/BeginLevelBanner.h"
#include "ui/HUDNode.h"

using namespace playtest;

namespace {

class GameLayerTest : public PlayTest {};

// Counts the ticks it gets from its owner.
class TickCounter : public qe::Component {
public:
    static TickCounter* create() {
        auto* c = new TickCounter();
        c->init();
        c->setName("TickCounter");
        c->autorelease();
        return c;
    }
    void update(float) override { ++ticks; }
    int ticks = 0;
};

} // namespace

// The rest kept after a frame, with nothing kept before: 0.04 s runs two
// steps, 0.05 s only two as well (in single precision the rest falls just
// short of a third), 0.01 s one short step and keeps nothing.
TEST_F(GameLayerTest, FramesAreCutIntoSinglePrecisionSteps) {
    struct Case {
        float frame;
        float stepped;  // level time used up
        float rest;
    };
    const Case cases[] = {
        {0.04f, 2 * kStep, 0.04f - kStep - kStep},
        {0.05f, 2 * kStep, 0.05f - kStep - kStep},
        {0.01f, 0.01f, 0.f},
    };
    for (const Case& c : cases) {
        GameLayer* layer = playLevel("flat.tmx");
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getHud(), nullptr);
        const float before = layer->getHud()->timeLeft;
        layer->update(c.frame);
        EXPECT_NEAR(before - layer->getHud()->timeLeft, c.stepped, 1e-5f) << c.frame;
        EXPECT_FLOAT_EQ(layer->getStepRemainder(), c.rest) << c.frame;
        EXPECT_LT(layer->getStepRemainder(), kStep) << c.frame;
        qe::Director::getInstance()->reset();
    }
}

TEST_F(GameLayerTest, TheRestOfAFrameJoinsTheNextFrame) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    layer->update(0.05f);
    const float rest = layer->getStepRemainder();
    EXPECT_GT(rest, kStep - 1e-6f);  // just short of a step
    layer->update(0.01f);            // rest + 0.01 makes one full step
    EXPECT_FLOAT_EQ(layer->getStepRemainder(), rest + 0.01f - kStep);
}

TEST_F(GameLayerTest, TheMapsLevelTimeIsTakenOnlyWhenTheLevelHasNone) {
    ASSERT_NE(playLevel("flat.tmx"), nullptr);
    EXPECT_EQ(LevelData::getInstance()->levelTime, 60);
    EXPECT_EQ(LevelData::getInstance()->timeRemaining, 60);
    qe::Director::getInstance()->reset();

    LevelData::getInstance()->timeRemaining = 0;
    ASSERT_NE(playLevel("no_time.tmx"), nullptr);
    EXPECT_EQ(LevelData::getInstance()->levelTime, 0);
    EXPECT_EQ(LevelData::getInstance()->timeRemaining, 0);
}

// Four coins and a treasure; the coins of the last column and the last row
// are never created; an extra life is no coin.
TEST_F(GameLayerTest, CoinTotalsCountCoinsAndTreasuresOutsideTheLastColumnAndRow) {
    ASSERT_NE(playLevel("flat.tmx"), nullptr);
    EXPECT_EQ(LevelData::getInstance()->totalCoins, 4 + 15);
}

TEST_F(GameLayerTest, BuildsTheMapAndBothParallaxStripsBehindIt) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTiledMap(), nullptr);
    EXPECT_EQ(layer->getTiledMap()->getLocalZOrder(), GameLayer::Z_MAP);
    ASSERT_NE(layer->getBackgroundStrip1(), nullptr);
    ASSERT_NE(layer->getBackgroundStrip2(), nullptr);
    EXPECT_FLOAT_EQ(layer->getBackgroundStrip1()->getFactorX(), 0.9f);
    EXPECT_FLOAT_EQ(layer->getBackgroundStrip2()->getFactorX(), 0.98f);
    EXPECT_EQ(layer->getBackgroundContainer()->getLocalZOrder(), GameLayer::Z_BACKGROUND);
    const std::vector<PositionObserver*>& observers = layer->getObservers();
    ASSERT_GE(observers.size(), 2u);
    EXPECT_EQ(observers[0], layer->getBackgroundStrip1());
    EXPECT_EQ(observers[1], layer->getBackgroundStrip2());
}

TEST_F(GameLayerTest, AMapThatCannotBeReadLeavesAnEmptyLevelThatStillStarts) {
    qe::setLogSink([](const std::string&) {});
    GameLayer* layer = playLevel("missing.tmx");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTiledMap(), nullptr);
    EXPECT_EQ(layer->getPlayer(), nullptr);
    EXPECT_EQ(layer->getHud(), nullptr);
    EXPECT_EQ(layer->getCamera(), nullptr);
    step(200);
    EXPECT_TRUE(layer->hasPlayStarted());
    layer->update(0.05f);  // nothing to step, nothing to fail
}

// Nothing moves before the level-start banner has gone: 0.1 s before it
// shows, 2 s shown, 0.5 s fading out.
TEST_F(GameLayerTest, PlayStartsWhenTheBeginBannerLeaves) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::WAITING);
    step(10);
    BeginLevelBanner* banner = nullptr;
    for (qe::Node* child : layer->getChildren())
        if (auto* b = dynamic_cast<BeginLevelBanner*>(child)) banner = b;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getLocalZOrder(), GameLayer::Z_POPUP);
    EXPECT_FLOAT_EQ(banner->getPositionX(), kViewWidth * 0.5f);
    EXPECT_FLOAT_EQ(banner->getPositionY(), kViewHeight * 0.5f);
    step(140);  // 2.5 s in: still fading
    EXPECT_FALSE(layer->hasPlayStarted());
    EXPECT_FALSE(layer->isGameUpdateScheduled());
    step(20);
    EXPECT_TRUE(layer->hasPlayStarted());
    EXPECT_TRUE(layer->isGameUpdateScheduled());
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
}

TEST_F(GameLayerTest, ThePauseEventNeedsABooleanPaused) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    step(170);
    ASSERT_TRUE(layer->hasPlayStarted());
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    for (PauseCase c : pauseCases()) {
        events->dispatchCustomEvent(GameLayer::EVENT_GAME_PAUSE_STATUS, c.sendPayload ? &c.payload : nullptr);
        EXPECT_EQ(layer->paused, c.pausedAfter) << c.what;
    }
}

TEST_F(GameLayerTest, FiringSpendsOneBulletAndNothingWithoutBullets) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    level->bullets = 1;
    layer->onButtonFireTouched();
    EXPECT_EQ(level->bullets, 0);
    int events = 0;
    qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        LevelData::EVENT_UPDATE_PLAYER_BULLET, [&events](qe::EventCustom*) { ++events; });
    layer->onButtonFireTouched();
    EXPECT_EQ(level->bullets, 0);
    EXPECT_EQ(events, 0);
}

// Components of the layer run inside the level step only: adding one must
// neither give the layer the engine's own per-frame tick nor stop the loop.
TEST_F(GameLayerTest, AComponentDoesNotStopTheLevelLoop) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    step(170);
    ASSERT_TRUE(layer->isGameUpdateScheduled());
    TickCounter* counter = TickCounter::create();
    layer->addComponent(counter);
    EXPECT_TRUE(layer->isGameUpdateScheduled());
    EXPECT_FALSE(qe::Director::getInstance()->getScheduler()->isUpdateScheduled(layer));
}

// With no time left the first step sets timeUp and the next one starts the
// death sequence at once.
TEST_F(GameLayerTest, WithoutLevelTimeTheHeroDiesAtOnce) {
    LevelData::getInstance()->timeRemaining = 0;
    GameLayer* layer = playLevel("no_time.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getPlayer(), nullptr);
    step(165);
    ASSERT_TRUE(layer->hasPlayStarted());
    step(3);
    EXPECT_TRUE(layer->timeUp);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::DYING);
    EXPECT_FALSE(layer->isGameUpdateScheduled());
}

// The death test comes first: a goal reached in the step the time ran out
// loses the level.
TEST_F(GameLayerTest, RunningOutOfTimeAtTheGoalLosesTheLevel) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    step(170);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
    layer->getHud()->timeLeft = 0.01f;
    layer->gameUpdate(kStep);  // the time runs out in this step
    EXPECT_TRUE(layer->timeUp);
    layer->levelCompleted = true;  // and the goal is touched
    layer->gameUpdate(kStep);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::DYING);
}

// Two frames' worth in one frame: the step that reaches the goal ends the
// frame's steps, so the completion runs once.
TEST_F(GameLayerTest, ALongFrameCompletesTheLevelOnce) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    step(170);
    int completions = 0;
    qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameLayer::EVENT_LEVEL_COMPLETED, [&completions](qe::EventCustom*) { ++completions; });
    layer->levelCompleted = true;
    layer->update(5 * kStep);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(layer->getStepRemainder(), 0.f);
}

// No check point touched: back at the level start, lifted by half his size,
// with the view placed at once and the loop running again.
TEST_F(GameLayerTest, AReviveWithoutACheckPointStartsAtTheLevelStart) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    Player* hero = layer->getPlayer();
    ASSERT_NE(hero, nullptr);
    step(170);
    hero->dead = true;
    step(2);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::DYING);
    step(125);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::GAME_OVER);
    hero->invulnerableTime = 500;
    layer->revive();
    const qe::Vec2 start = layer->getTiledMap()->getPlayerStart();
    EXPECT_FLOAT_EQ(hero->position.x, start.x + hero->size.width * 0.5f);
    EXPECT_FLOAT_EQ(hero->position.y, start.y + hero->size.height * 0.5f);
    EXPECT_FALSE(hero->dead);
    EXPECT_EQ(hero->invulnerableTime, 0);
    EXPECT_EQ(hero->getOpacity(), 255);
    EXPECT_FALSE(layer->getCamera()->isCatchingUp());
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
    EXPECT_TRUE(layer->isGameUpdateScheduled());
}

// Regression: after a continue the counters kept the counts of the fall
// ("x2" with three projectiles held) and the clock jumped back.
TEST_F(GameLayerTest, AContinueShowsTheRestoredCountsAndRunsTheClockOn) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    HUDNode* hud = layer->getHud();
    ASSERT_NE(hud, nullptr);
    step(170);
    LevelData* level = LevelData::getInstance();
    level->coins = 0;
    level->bullets = 3;
    level->captureCurrentData();
    level->decreaseBullet();
    level->decreaseBullet();
    level->coins = 1;  // a coin that the check point does not hold
    level->dispatchEventUpdateValue(LevelData::EVENT_UPDATE_PLAYER_COIN, level->coins);
    ASSERT_EQ(hud->getBulletLabel()->getString(), "x1");
    layer->getPlayer()->dead = true;
    step(127);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::GAME_OVER);
    const float timeOfFall = hud->timeLeft;

    level->loadDataAtCheckLastPoint();  // what "Try again" does before the revive
    layer->revive();
    EXPECT_EQ(hud->getBulletLabel()->getString(), "x3");
    EXPECT_EQ(hud->getCoinLabel()->getString(), "0/" + std::to_string(hud->getTotalCoins()));
    EXPECT_FLOAT_EQ(hud->timeLeft, timeOfFall);
    step(1);
    EXPECT_LT(hud->timeLeft, timeOfFall);
    EXPECT_EQ(level->timeRemaining, static_cast<int>(hud->timeLeft));
}

// With no life left nothing moves, but the level time still stands.
TEST_F(GameLayerTest, WithoutLivesTheStepDoesNothing) {
    GameLayer* layer = playLevel("flat.tmx");
    ASSERT_NE(layer, nullptr);
    step(170);
    Player* hero = layer->getPlayer();
    hero->lives = 0;
    const float time = layer->getHud()->timeLeft;
    const qe::Vec2 at = hero->position;
    layer->onButtonRightEvent(true);
    step(30);
    EXPECT_EQ(hero->position, at);
    EXPECT_FLOAT_EQ(layer->getHud()->timeLeft, time);
}
