/*
 * Drives the level-start banner, the in-level display and the boost indicator through simulated
 * frames and touches, and checks their pictures, texts and calls. The banner tests show a banner
 * alone in a scene. The HUD tests load a small level under a game layer that records button calls:
 * touches enter through the touch input, the HUD turns them into calls, and a test takes the list
 * and compares it. Counts travel the other way, from the level state through events into the
 * labels. Level and user data are shared singletons, so fixtures set the level state before they
 * create what reads it.
 */
#include "tests/play/PlayTestSupport.h"

#include "actors/TouchSprite.h"
#include "app/GameConstants.h"
#include "data/ControlButtonLayout.h"
#include "data/UserData.h"
#include "engine/2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchInput.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "ui/BeginLevelBanner.h"
#include "ui/BoostItemUINode.h"
#include "ui/HUDNode.h"

using namespace playtest;

namespace {

class BannerTest : public PlayTest {
protected:
    // The banner as the game layer shows it: centred on the screen.
    BeginLevelBanner* showBanner(int* exits) {
        // The scene runs before the banner joins it, so the banner's time starts with the first
        // frame the test steps.
        qe::Scene* scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        BeginLevelBanner* banner = BeginLevelBanner::create();
        if (!banner) return nullptr;
        banner->setPosition(kViewWidth * 0.5f, kViewHeight * 0.5f);
        // The callback keeps the caller's pointer, so the counter must live at least as long as
        // the banner can still leave its parent.
        banner->setOnExitCallback([exits] { ++*exits; });
        scene->addChild(banner);
        return banner;
    }
    // Finds the direct children of one type, in child order. The tests index the result, so a
    // picture or label added earlier in the banner shifts the indices they use. Subclasses of T
    // are found too.
    template <typename T>
    static std::vector<T*> childrenOf(qe::Node* node) {
        std::vector<T*> found;
        for (qe::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
};

} // namespace

// In window coordinates (the banner fills the window): 100 px of shade at
// the top, a clear band of 165 px, the rest shaded; "TIME" ends on the
// centre line and the counts come from the level state.
TEST_F(BannerTest, LaysOutTheLevelNumberTimeLivesAndBullets) {
    LevelData* level = LevelData::getInstance();
    // World 2 and level 3 are written without a separator, which gives the "23" expected below.
    level->reset(2, 3);
    // 95 seconds are 1 minute and 35 seconds, shown as "01 : 35".
    level->levelTime = 95;
    level->lives = 4;
    level->bullets = 7;
    int exits = 0;
    BeginLevelBanner* banner = showBanner(&exits);
    ASSERT_NE(banner, nullptr);
    std::vector<qe::LayerColor*> shades = childrenOf<qe::LayerColor>(banner);
    ASSERT_EQ(shades.size(), 2u);
    // Two pixels make one point here: the 100 px of shade are 50 points, and the clear band of 165
    // px is 82.5, so the lower shade ends 132.5 points below the top.
    EXPECT_FLOAT_EQ(shades[0]->getPositionY(), kViewHeight - 50.f);
    EXPECT_FLOAT_EQ(shades[1]->getBoundingBox().getMaxY(), kViewHeight - 50.f - 82.5f);
    EXPECT_EQ(shades[0]->getOpacity(), 128);
    std::vector<qe::Label*> labels = childrenOf<qe::Label>(banner);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getString(), "23");
    EXPECT_EQ(labels[1]->getString(), "01 : 35");
    EXPECT_EQ(labels[2]->getString(), "4");
    EXPECT_EQ(labels[3]->getString(), "7");
    std::vector<qe::Sprite*> pictures = childrenOf<qe::Sprite>(banner);
    ASSERT_EQ(pictures.size(), 5u);  // time title, level title, level mark, heart, bullet
    const qe::Rect time = pictures[0]->getBoundingBox();
    // The row is built leftwards from the centre line: the time title ends on it, and the level
    // title ends 32.5 points before the time title begins.
    EXPECT_FLOAT_EQ(time.getMaxX(), kViewWidth * 0.5f);
    EXPECT_FLOAT_EQ(pictures[1]->getBoundingBox().getMaxX(), time.getMinX() - 32.5f);
    EXPECT_FLOAT_EQ(pictures[4]->getScale(), 0.65f);
    EXPECT_FLOAT_EQ(labels[2]->getBoundingBox().getMaxX(), pictures[3]->getBoundingBox().getMinX() - 2.5f);
}

TEST_F(BannerTest, FadesOutAfterTwoSecondsAndLeavesItsParent) {
    int exits = 0;
    BeginLevelBanner* banner = showBanner(&exits);
    ASSERT_NE(banner, nullptr);
    // Leaving the parent drops the parent's reference. This extra one keeps the banner alive so
    // that it can still be asked for its parent afterwards.
    banner->retain();
    // At 60 frames a second this is one frame short of the two seconds, the last moment at which
    // the banner must still be fully opaque.
    step(119);
    EXPECT_FALSE(banner->isCascadeOpacityEnabled());
    EXPECT_EQ(banner->getOpacity(), 255);
    step(16);  // 2.25 s: half-way through the fade
    // Cascading is switched on only for the fade, where the labels and pictures have to fade
    // together with the banner.
    EXPECT_TRUE(banner->isCascadeOpacityEnabled());
    // Half-way through, an even fade stands near 127; the limit of 200 leaves room for a few
    // frames more or less.
    EXPECT_LT(banner->getOpacity(), 200);
    EXPECT_NE(banner->getParent(), nullptr);
    EXPECT_EQ(exits, 0);
    // 119 + 16 + 17 = 152 frames, about 2.53 s, just past the end of the fade at 2.5 s.
    step(17);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(exits, 1);
    banner->release();
}

namespace {

// A game layer that writes down the button calls the HUD makes.
class RecordingLayer : public GameLayer {
public:
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        return qe::createWith(layer, layer->init());
    }
    // None of these overrides calls the base class, so a press spends no bullet and moves no hero;
    // the list is its only trace.
    void onButtonFireTouched() override { calls.push_back("fire"); }
    void onButtonJumpTouched() override { calls.push_back("jump"); }
    void onButtonJumpReleased() override { calls.push_back("jump released"); }
    // The pressed flag becomes part of the text, so a press and a release can be told apart in the
    // list.
    void onButtonLeftEvent(bool pressed) override { calls.push_back(pressed ? "left" : "left released"); }
    void onButtonRightEvent(bool pressed) override { calls.push_back(pressed ? "right" : "right released"); }
    std::vector<std::string> calls;
};

class HudTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        LevelData::getInstance()->reset(1, 1);
        // A level whose map cannot be read has no HUD, so the map is chosen before the layer is
        // created.
        GameLayer::setMapFileOverride(kLevels + "flat.tmx");
        layer = RecordingLayer::create();
        ASSERT_NE(layer, nullptr);
        qe::Scene* scene = qe::Scene::create();
        scene->addChild(layer);
        qe::Director::getInstance()->runWithScene(scene);
        // A single frame is well short of the 0.1 s after which the begin banner shows, so touches
        // sent from here on still reach the HUD.
        step(1);
        hud = layer->getHud();
        ASSERT_NE(hud, nullptr);
    }
    // The screen centre of a button.
    qe::Vec2 at(HUDNode::Button button) const {
        // The box is in the HUD's coordinates and touches are in the screen's, hence the
        // conversion. It is worked out at each call, so it follows a HUD that has been moved.
        const qe::Rect box = hud->getButton(button)->getBoundingBox();
        return hud->convertToWorldSpace(qe::Vec2(box.getMidX(), box.getMidY()));
    }
    // Each helper sends a batch of one touch. The id stands for the finger and must stay the same
    // from down to up.
    void down(int id, const qe::Vec2& p) { input.handleTouchesBeginInPoints(1, &id, &p.x, &p.y); }
    void move(int id, const qe::Vec2& p) { input.handleTouchesMoveInPoints(1, &id, &p.x, &p.y); }
    void up(int id, const qe::Vec2& p) { input.handleTouchesEndInPoints(1, &id, &p.x, &p.y); }
    // Empties the list as it returns it, so each expectation sees only the calls made since the
    // last one.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> c = layer->calls;
        layer->calls.clear();
        return c;
    }

    // A point off all the buttons, for fingers that must not press anything.
    const qe::Vec2 nowhere{240.f, 160.f};
    RecordingLayer* layer = nullptr;
    HUDNode* hud = nullptr;
    qe::TouchInput input;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(HudTest, TwoFingersWalkAndJumpAndLiftingTheJumpFingerOnlyEndsTheJump) {
    down(1, at(HUDNode::BUTTON_LEFT));
    down(2, at(HUDNode::BUTTON_JUMP));
    EXPECT_EQ(takeCalls(), (Calls{"left", "jump"}));
    up(2, at(HUDNode::BUTTON_JUMP));
    // An end batch reports the direction still held again: the walk goes on.
    EXPECT_EQ(takeCalls(), (Calls{"left", "jump released"}));
    EXPECT_TRUE(hud->getButton(HUDNode::BUTTON_LEFT)->isTouched);
    // No finger is left on a direction button in this batch, so the walk ends with a single
    // release.
    up(1, at(HUDNode::BUTTON_LEFT));
    EXPECT_EQ(takeCalls(), (Calls{"left released"}));
}

TEST_F(HudTest, SlidingOntoJumpDoesNotJumpUntilAnotherTouchBegins) {
    down(1, nowhere);
    move(1, at(HUDNode::BUTTON_JUMP));
    EXPECT_EQ(takeCalls(), Calls{});
    // The slide lights the button although it makes no call.
    EXPECT_TRUE(hud->getButton(HUDNode::BUTTON_JUMP)->isTouched);
    // This touch is on no button itself. Its begin batch looks at the fingers already down as
    // well, and finger 1 resting on the jump button now counts as a press.
    down(2, qe::Vec2(240.f, 200.f));
    EXPECT_EQ(takeCalls(), (Calls{"jump"}));
}

TEST_F(HudTest, SlidingOffADirectionButtonSendsNoRelease) {
    down(1, at(HUDNode::BUTTON_RIGHT));
    move(1, at(HUDNode::BUTTON_RIGHT) + qe::Vec2(1.f, 1.f));  // still on it: reported again
    move(1, nowhere);
    up(1, nowhere);
    // One "right" comes from the press and one from the move within the button. Sliding off and
    // lifting elsewhere add nothing to the list.
    EXPECT_EQ(takeCalls(), (Calls{"right", "right"}));
}

TEST_F(HudTest, ThrowingAgainNeedsTheThrowFingerLiftedAndPutDown) {
    down(1, at(HUDNode::BUTTON_FIRE));
    // A new touch makes the HUD look at the held fingers again, as with the jump button, but a
    // throw finger that is still down must not throw twice.
    down(2, nowhere);
    up(2, nowhere);
    EXPECT_EQ(takeCalls(), (Calls{"fire"}));
    // Only lifting the throw finger ends the hold; the lift of finger 2 did not.
    up(1, at(HUDNode::BUTTON_FIRE));
    down(3, at(HUDNode::BUTTON_FIRE));
    EXPECT_EQ(takeCalls(), (Calls{"fire"}));
    EXPECT_TRUE(hud->fireHeld);
}

// The press opens the pause pop-up on the HUD and makes no button call.
TEST_F(HudTest, PausePressOpensThePausePopUp) {
    down(1, at(HUDNode::BUTTON_PAUSE));
    EXPECT_TRUE(hud->pauseOpen);
    EXPECT_NE(hud->getChildByName(NODE_PAUSE), nullptr);
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(HudTest, TouchesDuringTheBeginBannerNeverReachTheHud) {
    step(10);  // the banner is up
    down(1, at(HUDNode::BUTTON_JUMP));
    down(2, at(HUDNode::BUTTON_LEFT));
    EXPECT_EQ(takeCalls(), Calls{});
    // The touches are not even stored, so no button counts as held once the banner has gone.
    EXPECT_EQ(hud->getActiveTouchCount(), 0u);
}

TEST_F(HudTest, TheClockShowsMinutesAndSecondsOrHours) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 59.9 gives 59. Hours appear from 3600 seconds on and are not
    // limited to two digits, as 360000 / 3600 = 100. The texts also need the clock to be written
    // from the time before this step is taken off, or 3600 would show as "59:59".
    for (Case c : {Case{59.9f, "00:59"}, Case{3600.f, "01:00:00"}, Case{360000.f, "100:00:00"}, Case{0.f, "00:00"}}) {
        hud->timeLeft = c.seconds;
        hud->update(kStep);
        EXPECT_EQ(hud->getTimeLabel()->getString(), c.text) << c.seconds;
    }
}

TEST_F(HudTest, FollowsTheLevelStatesCountEvents) {
    LevelData* level = LevelData::getInstance();
    level->addCoins(3);
    // The 19 is the test map's total: four coins and a treasure worth 15.
    EXPECT_EQ(hud->getCoinLabel()->getString(), "3/19");
    level->decreaseLife();
    EXPECT_EQ(hud->getLifeLabel()->getString(), "x" + std::to_string(level->lives));
    EXPECT_NE(hud->getHeartIcon()->getActionByTag(HUDNode::kPulseActionTag), nullptr);
    level->dispatchEventUpdateValue(LevelData::EVENT_UPDATE_LEVEL_TIME, 75);
    // The event sets the clock and its text at once, with no frame in between: 75 s is "01:15".
    EXPECT_FLOAT_EQ(hud->timeLeft, 75.f);
    EXPECT_EQ(hud->getTimeLabel()->getString(), "01:15");
}

// Only a map holding an integer "b2" changes a counter.
TEST_F(HudTest, CountEventsWithoutAnIntegerInAMapChangeNothing) {
    LevelData* level = LevelData::getInstance();
    const std::string shown = hud->getBulletLabel()->getString();
    qe::Value notAnInteger(qe::ValueMap{{"b2", qe::Value("9")}});
    qe::Value notAMap(9);
    qe::Value listOfTheMap(qe::ValueVector{qe::Value(qe::ValueMap{{"b2", qe::Value(9)}})});
    qe::Value noKind;
    // In turn: a string under the right key, a bare integer, the right map wrapped in a list, an
    // empty value and no payload at all.
    for (qe::Value* payload : {&notAnInteger, &notAMap, &listOfTheMap, &noKind, static_cast<qe::Value*>(nullptr)}) {
        qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(LevelData::EVENT_UPDATE_PLAYER_BULLET,
                                                                               payload);
        EXPECT_EQ(hud->getBulletLabel()->getString(), shown);
    }
    EXPECT_EQ(shown, "x" + std::to_string(level->bullets));
    // A rejected event must not start the pulse either, which would suggest a change to the
    // player.
    EXPECT_EQ(hud->getBulletIcon()->getActionByTag(HUDNode::kPulseActionTag), nullptr);
}

// Pulses in a row end where they began: a running one is finished first.
TEST_F(HudTest, PulsesDoNotGrowTheIcon) {
    const float base = hud->getCoinIcon()->getScale();
    for (int i = 0; i < 5; ++i) {
        LevelData::getInstance()->addCoins(1);
        // Two frames apart, a new pulse can begin while the last is still running. If it took the
        // enlarged scale as its starting point, the icon would grow with each coin.
        step(2);
    }
    step(30);
    EXPECT_FLOAT_EQ(hud->getCoinIcon()->getScale(), base);
}

TEST_F(HudTest, TheControlButtonsTakeTheSavedLayout) {
    ControlButtonLayout* layout = UserData::getInstance()->getControlButtonLayout();
    ASSERT_NE(layout, nullptr);
    // The saved layout is addressed by index, 0 to 3, in this order; index 2 below is therefore
    // the jump button.
    const HUDNode::Button order[] = {HUDNode::BUTTON_LEFT, HUDNode::BUTTON_RIGHT, HUDNode::BUTTON_JUMP,
                                     HUDNode::BUTTON_FIRE};
    for (int i = 0; i < 4; ++i) {
        TouchSprite* button = hud->getButton(order[i]);
        EXPECT_EQ(button->getPosition(), layout->positions[static_cast<size_t>(i)]) << i;
        EXPECT_FLOAT_EQ(button->getScale(), layout->scales[static_cast<size_t>(i)]) << i;
    }
    ControlButtonLayout* moved = ControlButtonLayout::create();
    moved->initDefault();
    moved->positions[2] = qe::Vec2(300.f, 100.f);
    moved->scales[2] = 0.5f;
    moved->opacities[2] = 128.f;
    // The HUD on the screen takes the new layout immediately; no frame is stepped before the
    // checks.
    UserData::getInstance()->setControlButtonLayout(moved);
    TouchSprite* jump = hud->getButton(HUDNode::BUTTON_JUMP);
    EXPECT_EQ(jump->getPosition(), qe::Vec2(300.f, 100.f));
    EXPECT_FLOAT_EQ(jump->getScale(), 0.5f);
    EXPECT_EQ(jump->getOpacity(), 128);
    UserData::getInstance()->setControlButtonLayout(layout);
}

TEST_F(HudTest, StaysFixedOnTheScreenWhileTheLevelScrolls) {
    layer->setPosition(-300.f, -40.f);
    // The HUD is a child of the scrolling layer, so it has to move by the opposite amount to stand
    // still on the screen.
    EXPECT_EQ(hud->getPosition(), qe::Vec2(300.f, 40.f));
    const qe::Vec2 jump = at(HUDNode::BUTTON_JUMP);
    down(1, jump);
    EXPECT_EQ(takeCalls(), (Calls{"jump"}));
}

namespace {

// HUDs without a game layer: only the pictures react.
class CoinPanelTest : public PlayTest {
protected:
    HUDNode* hudFor(int totalCoins) {
        LevelData::getInstance()->reset(1, 1);
        // Set before the HUD is created, because the panel's width is made for this total.
        LevelData::getInstance()->totalCoins = totalCoins;
        HUDNode* hud = HUDNode::create(nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so callers test the
        // pointer themselves.
        EXPECT_NE(hud, nullptr);
        return hud;
    }
};

} // namespace

TEST_F(CoinPanelTest, WidensThePanelForTheWidestCountAndLaysTheRowOutAgain) {
    HUDNode* none = hudFor(0);
    HUDNode* many = hudFor(1234);
    ASSERT_TRUE(none && many);
    EXPECT_EQ(none->getCoinLabel()->getString(), "0/0");
    EXPECT_EQ(many->getCoinLabel()->getString(), "0/1234");
    const float plainWidth = none->getCoinPanel()->getContentSize().width;
    EXPECT_GT(many->getCoinPanel()->getContentSize().width, plainWidth);
    for (HUDNode* hud : {none, many}) {
        const qe::Rect panel = hud->getCoinPanel()->getBoundingBox();
        const qe::Rect pause = hud->getButton(HUDNode::BUTTON_PAUSE)->getBoundingBox();
        EXPECT_FLOAT_EQ(panel.getMaxX(), pause.getMinX() - 7.5f);  // placed again after widening
        const std::string total = std::to_string(hud->getTotalCoins());
        // The widest text the label can get is the full total on both sides, such as "1234/1234".
        // It must still end more than 2.5 points inside the panel.
        hud->getCoinLabel()->setString(total + "/" + total);
        EXPECT_LT(hud->getCoinLabel()->getBoundingBox().getMaxX(), panel.getMaxX() - 2.5f);
        // The panel gets wider through its content size; scaling it would stretch its picture.
        EXPECT_FLOAT_EQ(hud->getCoinPanel()->getScale(), 1.f);
    }
}

// The row is laid out leftwards from the pause button, so the widest coin
// count pushes the heart towards the screen's edge; on the narrowest screen
// the game is played on (3:2, 480 points) the whole row must stay in view.
TEST_F(CoinPanelTest, TheStatusRowStaysOnAThreeByTwoScreenWithTheMostCoinsOfAnyLevel) {
    for (int totalCoins : {19, 148, 999}) {
        SCOPED_TRACE(totalCoins);
        HUDNode* hud = hudFor(totalCoins);
        ASSERT_NE(hud, nullptr);
        // The heart is at the left end of the row, so its left edge speaks for the whole row.
        EXPECT_GE(hud->getHeartIcon()->getBoundingBox().getMinX(), 0.f);
    }
}

TEST_F(CoinPanelTest, TouchesWithoutAGameLayerOnlyChangeThePictures) {
    // With no layer to call, a press must still change the button's state and skip only the call.
    HUDNode* hud = hudFor(0);
    ASSERT_NE(hud, nullptr);
    qe::Scene* scene = qe::Scene::create();
    scene->addChild(hud);
    qe::Director::getInstance()->runWithScene(scene);
    step(1);
    qe::TouchInput input;
    const qe::Rect box = hud->getButton(HUDNode::BUTTON_JUMP)->getBoundingBox();
    int id = 1;
    float x = box.getMidX(), y = box.getMidY();
    input.handleTouchesBeginInPoints(1, &id, &x, &y);
    EXPECT_TRUE(hud->getButton(HUDNode::BUTTON_JUMP)->isTouched);
    input.handleTouchesEndInPoints(1, &id, &x, &y);
    EXPECT_FALSE(hud->getButton(HUDNode::BUTTON_JUMP)->isTouched);
}

TEST_F(PlayTest, ABoostIndicatorCountsDownAndRestartsFromFull) {
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    BoostItemUINode* shield = BoostItemUINode::create(BoostItemUINode::SHIELD);
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(shield->getRing(), nullptr);
    scene->addChild(shield);
    EXPECT_FALSE(shield->getRing()->isVisible());
    shield->show(0.f);
    step(1);
    EXPECT_FALSE(shield->getRing()->isVisible());
    shield->show(2.f);
    step(60);
    EXPECT_TRUE(shield->getRing()->isVisible());
    // 60 of 120 frames leave half the ring; the tolerance of 2 percent is a little over two
    // frames.
    EXPECT_NEAR(shield->getRing()->getPercentage(), 50.f, 2.f);
    shield->show(2.f);  // taken again: full
    step(1);
    // One frame of 120 leaves about 99 percent. Had the second show not restarted the time, the
    // ring would stand just under 50.
    EXPECT_GT(shield->getRing()->getPercentage(), 97.f);
    step(130);
    EXPECT_FALSE(shield->getRing()->isVisible());
    // An unknown kind still gives a node, but one without a ring.
    EXPECT_EQ(BoostItemUINode::create(7)->getRing(), nullptr);
}
