/*
 * Checks the shared level state: first use, reset, the limits on its counters, the events they
 * send and what a checkpoint brings back. The instance outlives a single case, so the main fixture
 * resets it to world 2, stage 5 before each one. That fixture also records the four update events
 * in order, which lets a case assert that an event was sent or that none was.
 */
#include "level/LevelData.h"

#include "app/GameConstants.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventPayload.h"
#include "tests/data/SaveFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace qbtest;
using qe::Value;

namespace {

using Heard = std::vector<std::pair<std::string, int>>;

// Leaves LevelData alone in SetUp, because the case itself decides what state the instance is in
// when it is next fetched.
class FirstUse : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        UserData::reloadForTesting();
    }
};

class LevelDataTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        UserData::reloadForTesting();
        for (const char* name : {LevelData::EVENT_UPDATE_PLAYER_COIN, LevelData::EVENT_UPDATE_PLAYER_BULLET,
                                 LevelData::EVENT_UPDATE_PLAYER_LIFE, LevelData::EVENT_UPDATE_LEVEL_TIME}) {
            // A failed ASSERT leaves only this listener, so a payload of the wrong shape also
            // shows up as an entry missing from heard.
            qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, [this](qe::EventCustom* e) {
                const qe::ValueMap* payload = qe::payloadMap(e);
                ASSERT_NE(payload, nullptr);
                ASSERT_EQ(payload->size(), 1u);
                ASSERT_EQ(payload->at(KEY_B2).getType(), Value::Type::INTEGER);
                heard.emplace_back(e->getEventName(), payload->at(KEY_B2).asInt());
            });
        }
        level = LevelData::getInstance();
        level->reset(2, 5);
    }
    LevelData* level = nullptr;
    Heard heard;
};

// First use in this process or not: an instance not yet initialised starts
// at world 1, stage 1, whatever an earlier case left in it.
TEST_F(FirstUse, IsWorldOneStageOneWithTheUpgradeLevelsCounts) {
    LevelData* used = LevelData::getInstance();
    // Leftovers that differ from the starting values checked below; clearing initialised then
    // makes the next getInstance set the state up again.
    used->reset(4, 9);
    used->lives = 0;
    used->bullets = 0;
    used->initialised = false;
    UserData::getInstance()->upgradeLifeLevel();
    LevelData* level = LevelData::getInstance();
    EXPECT_FALSE(level->init()) << "initialised once";
    EXPECT_EQ(level->world, 1);
    EXPECT_EQ(level->stage, 1);
    EXPECT_EQ(level->lives, 4);
    EXPECT_EQ(level->bullets, 3);
    EXPECT_EQ(level->decorationSheet, "world1/decoration1.plist");
    EXPECT_EQ(level->decorationImage, "world1/decoration1.png");
}

// The upgrades come after SetUp's reset, so the reset inside the case has to pick them up: lives
// go from 3 to 4, bullets from 3 to 5. The capture comes first, otherwise an empty checkpoint
// afterwards would prove nothing.
TEST_F(LevelDataTest, ResetTakesUpgradedCountsAndKeepsTheTimeOfThePreviousAttempt) {
    UserData::getInstance()->upgradeLifeLevel();
    UserData::getInstance()->upgradeBoomerangLevel();
    level->totalCoins = 30;
    level->coins = 12;
    level->levelTime = 90;
    level->timeRemaining = 41;
    level->captureCurrentData();

    level->reset(3, 7);
    EXPECT_EQ(level->lives, 4);
    EXPECT_EQ(level->bullets, 5);
    EXPECT_EQ(level->totalCoins, 0);
    EXPECT_EQ(level->coins, 0);
    EXPECT_EQ(level->levelTime, 0);
    EXPECT_EQ(level->timeRemaining, 41);
    EXPECT_TRUE(level->checkpoint.empty());
    EXPECT_EQ(level->decorationSheet, "world3/decoration3.plist");
    EXPECT_TRUE(heard.empty()) << "reset sends nothing";
}

// One row of the table: arrange writes fields directly after the fixture's reset, act makes the
// call under test, and expected is the count its event must carry.
struct BoundCase {
    const char* name;
    std::function<void(LevelData&)> arrange;
    std::function<void(LevelData&)> act;
    const char* event;
    int expected;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class LevelDataBounds : public LevelDataTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(LevelDataBounds, CountStaysInBoundsAndTheEventCarriesIt) {
    const BoundCase& c = GetParam();
    c.arrange(*level);
    c.act(*level);
    // Comparing the whole list demands exactly one event, even when the limit leaves the count
    // unchanged, as in adding a bullet at 3 of 3.
    EXPECT_EQ(heard, (Heard{{c.event, c.expected}}));
}

// Without upgrades the reset leaves 3 lives, 3 bullets and a coin total of 0, which the rows using
// this rely on.
const auto noArrange = [](LevelData&) {};

// Coins are capped at totalCoins: 4 + 15 gives 19 of 20, while 19 + 15 would be 34 and stops at
// 20. Time has no such cap, so 55 + 30 gives 85 although levelTime is 60. Row names become test
// names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    LevelData, LevelDataBounds,
    ::testing::Values(
        BoundCase{"AddBulletBelowMax", [](LevelData& l) { l.bullets = 1; }, [](LevelData& l) { l.addBullet(); },
                  LevelData::EVENT_UPDATE_PLAYER_BULLET, 2},
        BoundCase{"AddBulletAtMax", noArrange, [](LevelData& l) { l.addBullet(); }, LevelData::EVENT_UPDATE_PLAYER_BULLET,
                  3},
        BoundCase{"AddLifeAtMax", noArrange, [](LevelData& l) { l.addLife(); }, LevelData::EVENT_UPDATE_PLAYER_LIFE, 3},
        BoundCase{"DecreaseBullet", noArrange, [](LevelData& l) { l.decreaseBullet(); },
                  LevelData::EVENT_UPDATE_PLAYER_BULLET, 2},
        BoundCase{"DecreaseLastLife", [](LevelData& l) { l.lives = 1; }, [](LevelData& l) { l.decreaseLife(); },
                  LevelData::EVENT_UPDATE_PLAYER_LIFE, 0},
        BoundCase{"DecreaseNoLife", [](LevelData& l) { l.lives = 0; }, [](LevelData& l) { l.decreaseLife(); },
                  LevelData::EVENT_UPDATE_PLAYER_LIFE, 0},
        BoundCase{"DecreaseNoBullet", [](LevelData& l) { l.bullets = 0; }, [](LevelData& l) { l.decreaseBullet(); },
                  LevelData::EVENT_UPDATE_PLAYER_BULLET, 0},
        BoundCase{"AddCoins", [](LevelData& l) { l.totalCoins = 20; l.coins = 4; }, [](LevelData& l) { l.addCoins(15); },
                  LevelData::EVENT_UPDATE_PLAYER_COIN, 19},
        BoundCase{"AddCoinsPastTotal", [](LevelData& l) { l.totalCoins = 20; l.coins = 19; },
                  [](LevelData& l) { l.addCoins(15); }, LevelData::EVENT_UPDATE_PLAYER_COIN, 20},
        BoundCase{"AddCoinAtTotal", [](LevelData& l) { l.totalCoins = 20; l.coins = 20; },
                  [](LevelData& l) { l.addCoins(1); }, LevelData::EVENT_UPDATE_PLAYER_COIN, 20},
        BoundCase{"LevelWithoutCoins", noArrange, [](LevelData& l) { l.addCoins(1); }, LevelData::EVENT_UPDATE_PLAYER_COIN,
                  0},
        BoundCase{"AddTimeHasNoLimit", [](LevelData& l) { l.levelTime = 60; l.timeRemaining = 55; },
                  [](LevelData& l) { l.addTime(30); }, LevelData::EVENT_UPDATE_LEVEL_TIME, 85}),
    [](const ::testing::TestParamInfo<BoundCase>& param) { return std::string(param.param.name); });

TEST_F(LevelDataTest, CheckpointRestoresCoinsTimeBulletsWorldAndStageButNotLives) {
    level->loadDataAtCheckLastPoint();
    EXPECT_EQ(level->world, 2) << "nothing to restore before a check point";

    level->totalCoins = 40;
    level->coins = 9;
    level->timeRemaining = 70;
    level->bullets = 1;
    level->lives = 2;
    level->captureCurrentData();
    EXPECT_EQ(level->checkpoint.size(), 5u);
    EXPECT_EQ(level->checkpoint.count(PLAYER_LIFES), 0u);

    // Each value set here differs from the captured one, so a field that returns must have come
    // from the checkpoint. Lives were 2 at capture and stay at 1: a life lost since then stays
    // lost.
    level->coins = 30;
    level->timeRemaining = 3;
    level->bullets = 0;
    level->lives = 1;
    level->world = 4;
    level->stage = 9;
    level->loadDataAtCheckLastPoint();
    EXPECT_EQ(level->coins, 9);
    EXPECT_EQ(level->timeRemaining, 70);
    EXPECT_EQ(level->bullets, 1);
    EXPECT_EQ(level->world, 2);
    EXPECT_EQ(level->stage, 5);
    EXPECT_EQ(level->lives, 1);
    EXPECT_TRUE(heard.empty()) << "restoring sends nothing";
}

// Entries are judged one by one: the string leaves coins at 3 and the erased time leaves 8, yet
// bullets still return to the captured 3.
TEST_F(LevelDataTest, RestoreIgnoresEntriesThatAreMissingOrNotIntegers) {
    level->captureCurrentData();
    level->checkpoint[PLAYER_COINS] = Value("9");
    level->checkpoint.erase(TIME_REMAINING);
    level->coins = 3;
    level->timeRemaining = 8;
    level->bullets = 0;
    level->loadDataAtCheckLastPoint();
    EXPECT_EQ(level->coins, 3);
    EXPECT_EQ(level->timeRemaining, 8);
    EXPECT_EQ(level->bullets, 3);
}

} // namespace
