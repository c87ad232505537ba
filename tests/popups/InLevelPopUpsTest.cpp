/*
 * Puts the pop-ups of a running level through real taps and stepped frames, and checks what they
 * leave behind in the scene, in the recorded pause events and in the player's gems. A case usually
 * gets a scene running, shows a pop-up, steps past its opening, taps the centre of a button and
 * steps past its closing. The order matters: the question and the gift attach themselves to
 * whatever scene is running, while the tutorial picture has to be added by its caller. The cases
 * share the LevelData and UserData singletons, so a stage is set before a picture is asked for,
 * and gems are compared with a count taken at the start.
 */
#include "tests/popups/PopUpTestSupport.h"

#include "actors/TouchSprite.h"
#include "actors/TutorialPointSprite.h"
#include "app/GameScene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/EffectGiftRewarded.h"
#include "ui/HUDNode.h"
#include "ui/PauseNode.h"
#include "ui/TutorialPopUp.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <filesystem>
#include <functional>

using namespace popuptest;

namespace {

struct Kind {
    const char* name;
    std::function<qe::Node*(qe::Scene*)> show;
    // GoogleTest finds this by argument lookup and prints the name when a case fails; without it
    // the parameter would show as raw bytes.
    friend void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
};

qe::Node* addCentred(qe::Scene* scene, qe::Node* node) {
    // A failed create passes through as null, so the test's own ASSERT_NE reports it.
    if (!node) return nullptr;
    node->setPosition(kViewWidth * 0.5f, kViewHeight * 0.5f);
    scene->addChild(node, 99999);
    return node;
}

const Kind kKinds[] = {
    {"Pause", [](qe::Scene* s) { return addCentred(s, PauseNode::create()); }},
    {"Tutorial",
     [](qe::Scene* s) -> qe::Node* {
         // The picture depends on the current stage, and a stage without one yields a null pop-up;
         // stage 1 has one.
         LevelData::getInstance()->stage = 1;
         TutorialPopUp* popup = TutorialPopUp::show();
         if (popup) s->addChild(popup);
         return popup;
     }},
    {"WatchVideo", [](qe::Scene*) { return WatchVideoConfirmPopUp::show(100); }},
    {"Gift", [](qe::Scene*) { return EffectGiftRewarded::show(50); }},
};

// One test body run over every entry of kKinds; the fixture supplies the finger counter and the
// parameter supplies the pop-up.
class EveryPopUpTest : public PopUpTest, public ::testing::WithParamInterface<Kind> {};

} // namespace

TEST_P(EveryPopUpTest, SwallowsEveryTouch) {
    qe::Scene* scene = runEmptyScene();
    addListenerBeneath(scene);
    // A control tap before anything is shown: the count reaches 1, so the listener beneath is
    // known to work and an unchanged count later means the touch was taken.
    tap(qe::Vec2(10.f, 10.f));
    ASSERT_EQ(fingersBeneath, 1);
    qe::Node* popup = GetParam().show(scene);
    ASSERT_NE(popup, nullptr);
    step(kOpenedFrames);
    // Two opposite corners and the centre: the corners show that touches far from a centred panel
    // are taken too, not just those on it.
    for (qe::Vec2 p : {qe::Vec2(1.f, 1.f), qe::Vec2(kViewWidth * 0.5f, kViewHeight * 0.5f),
                       qe::Vec2(kViewWidth - 1.f, kViewHeight - 1.f)})
        tap(p);
    EXPECT_EQ(fingersBeneath, 1);
}

// The name becomes part of the test's name, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(PopUps, EveryPopUpTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& p) { return std::string(p.param.name); });

// --- Tutorial ------------------------------------------------------------------------

TEST_F(PopUpTest, TheTutorialPictureExistsOnlyInStagesOneAndFourOfEveryWorld) {
    runEmptyScene();
    LevelData* level = LevelData::getInstance();
    for (int world : {1, 3, 5}) {
        for (int stage = 1; stage <= 20; ++stage) {
            // create() takes no stage, so the level has to be reset first for it to choose the
            // picture.
            level->reset(world, stage);
            qe::RefPtr<TutorialPopUp> popup = TutorialPopUp::create();
            const std::string expected = stage == 1   ? "images/tutorial/tutorial_twojump.png"
                                         : stage == 4 ? "images/tutorial/tutorial_hidden.png"
                                                      : "";
            EXPECT_EQ(TutorialPopUp::pictureForStage(stage), expected);
            // In a stage without a picture create() gives null rather than an empty pop-up, so 18
            // of the 20 stages in each world yield nothing.
            EXPECT_EQ(static_cast<bool>(popup), !expected.empty()) << world << "-" << stage;
        }
    }
}

TEST_F(PopUpTest, TheTutorialPictureCoversTheScreenWithCloseAtItsCorner) {
    qe::Scene* scene = runEmptyScene();
    LevelData::getInstance()->reset(2, 4);
    qe::RefPtr<TutorialPopUp> popup = TutorialPopUp::show();  // held: checked after it leaves
    ASSERT_TRUE(popup);
    scene->addChild(popup.get());  // where the sign puts it: the scene's origin
    step(kOpenedFrames);
    EXPECT_EQ(centreOf(popup->getPicture()), qe::Vec2(kViewWidth * 0.5f, kViewHeight * 0.5f));
    // Taken while the pop-up is fully open, since the opening animation could still be changing
    // the layout before that.
    const qe::Rect picture = popup->getPicture()->getBoundingBox();
    EXPECT_EQ(popup->getCloseButton()->getPosition(), qe::Vec2(picture.getMaxX(), picture.getMaxY()));

    // Counts the exit callbacks, so a close that reported twice would fail as well as one that did
    // not report.
    int exits = 0;
    popup->setOnExitCallback([&] { ++exits; });
    tap(centreOf(popup->getCloseButton()));
    step(kClosedFrames);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// The game scene gives the tutorial signs their pop-up: a sign the hero
// stands in opens the picture in stage 4, and nothing in stage 2.
TEST_F(PopUpTest, TheGameSceneMakesTheSignsOpenTheTutorialPicture) {
    // Stage 4 has a picture and stage 2 has none, so the same sign is tried with and without
    // something to open.
    for (int stage : {4, 2}) {
        LevelData::getInstance()->reset(1, stage);
        GameLayer::setMapFileOverride(playtest::kLevels + "flat.tmx");
        GameScene* game = GameScene::create();
        ASSERT_NE(game, nullptr);
        qe::Director::getInstance()->runWithScene(game);
        // Set again after the scene was created and run, so the sign sees this stage whatever
        // loading the level did to it.
        LevelData::getInstance()->stage = stage;
        playtest::BareHero hero(10.f, 10.f);
        TutorialPointSprite* sign = TutorialPointSprite::create(&hero, qe::Vec2(0.f, 0.f));
        ASSERT_NE(sign, nullptr);
        game->addChild(sign);
        // Pause events sent while the scene was being set up must not count for the sign.
        pauses.clear();
        // The sign is updated by hand and the director is not stepped, so nothing else in the
        // scene moves on meanwhile.
        for (int i = 0; i < 70; ++i) sign->update(kStep);
        // Holds in stage 2 as well: the sign counts as shown even where there was no picture to
        // open.
        EXPECT_TRUE(sign->shown);
        int popups = 0;
        // The comparison gives 0 or 1, so the sum is the number of tutorial pop-ups directly under
        // the scene.
        for (qe::Node* child : game->getChildren()) popups += dynamic_cast<TutorialPopUp*>(child) != nullptr;
        EXPECT_EQ(popups, stage == 4 ? 1 : 0) << stage;
        EXPECT_EQ(pauses, stage == 4 ? std::vector<bool>{true} : std::vector<bool>{}) << stage;
        // The sign works with a pointer to the hero on this loop's stack, so it leaves the scene
        // before the hero is destroyed.
        sign->removeFromParent();
        qe::Director::getInstance()->reset();
        // The director reset drops the listener, so without this the next round would record no
        // pause events.
        listenToPauses();
    }
    // The maker is static and outlives the scene; clearing it keeps it from reaching signs in
    // later tests.
    TutorialPointSprite::setPopUpMaker(nullptr);
}

// Held keys put their fingers down only on an uncovered HUD: a pop-up
// takes a finger put down under it, closing or not, for as long as it stays.
TEST_F(PopUpTest, TheHudCountsAsCoveredUntilThePopUpOverItHasGone) {
    GameLayer* layer = playStarted();
    ASSERT_NE(layer, nullptr);
    HUDNode* hud = layer->getHud();
    EXPECT_FALSE(layer->isHudCovered());

    tap(centreOf(hud->getButton(HUDNode::BUTTON_PAUSE)));
    step(kOpenedFrames);
    auto* pause = hud->getChildByName<PauseNode*>(NODE_PAUSE);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(layer->isHudCovered());
    tap(centreOf(pause->getContinueButton()));
    // Play resumes on the tap itself, before the panel has closed, so for a while the level runs
    // with its HUD still covered.
    EXPECT_FALSE(layer->paused);
    EXPECT_TRUE(layer->isHudCovered()) << "the closing panel still takes every touch";
    step(kClosedFrames);
    EXPECT_FALSE(layer->isHudCovered());

    LevelData::getInstance()->stage = 1;
    TutorialPopUp* picture = TutorialPopUp::show();
    ASSERT_NE(picture, nullptr);
    qe::Director::getInstance()->getRunningScene()->addChild(picture);
    // Checked before any frame is stepped: the HUD is covered from the moment the picture joins
    // the scene, not from the end of its opening.
    EXPECT_TRUE(layer->isHudCovered());
    step(kOpenedFrames);
    tap(centreOf(picture->getCloseButton()));
    step(10);  // of the 0.25 s close
    EXPECT_TRUE(layer->isHudCovered()) << "closing";
    // The other 8 of the 18 closing frames, after which the picture is gone.
    step(kClosedFrames - 10);
    EXPECT_FALSE(layer->isHudCovered());
}

// --- Watch video -----------------------------------------------------------------------

TEST_F(PopUpTest, TheWatchVideoQuestionNeedsARunningScene) {
    // Before any scene runs there is nothing to attach to, so show() gives null instead of a loose
    // node.
    EXPECT_EQ(WatchVideoConfirmPopUp::show(100), nullptr);
    qe::Scene* scene = runEmptyScene();
    WatchVideoConfirmPopUp* popup = WatchVideoConfirmPopUp::show(100);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), WatchVideoConfirmPopUp::kShowZOrder);
    EXPECT_EQ(popup->getName(), NODE_WATCH_VIDEO_CONFIRM);
    EXPECT_EQ(popup->getAmountLabel()->getString(), "+100");
    EXPECT_EQ(popup->getMessageLabel()->getString(), "Watch a short video \nto earn free gems!");
    EXPECT_EQ(popup->getPosition(), qe::Vec2(kViewWidth * 0.5f, kViewHeight * 0.5f));
}

TEST_F(PopUpTest, EveryAnswerClosesTheQuestionAndOnlyYesRunsTheCallback) {
    struct Case {
        const char* what;
        bool yes;
        bool withCallback;
        int calls;
    };
    // The "no" case has a callback set, so its zero calls come from the answer and not from a
    // missing callback.
    const Case cases[] = {
        {"yes with a callback", true, true, 1},
        {"yes without a callback", true, false, 0},
        {"no", false, true, 0},
    };
    qe::Scene* scene = runEmptyScene();
    for (const Case& c : cases) {
        pauses.clear();
        WatchVideoConfirmPopUp* popup = WatchVideoConfirmPopUp::show(100);
        ASSERT_NE(popup, nullptr);
        int calls = 0;
        if (c.withCallback) popup->confirmCallback = [&] { ++calls; };
        step(kOpenedFrames);
        // The question stays in the scene while it closes, so the raw pointer is still good for
        // the second tap; after the closing frames it is not used again.
        tap(centreOf(c.yes ? popup->getYesButton() : popup->getNoButton()));
        tap(centreOf(c.yes ? popup->getYesButton() : popup->getNoButton()));  // too late: the menu is off
        step(kClosedFrames);
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(scene->getChildByName(NODE_WATCH_VIDEO_CONFIRM), nullptr) << c.what;
        // The one entry is the pause sent when the question was shown; a resume would add a false
        // behind it.
        EXPECT_EQ(pauses, std::vector<bool>{true}) << c.what << ": the answer sends no resume";
    }
}

// Regression: closing the question sent a resume, which restarted play
// beneath a pause panel that was still open.
TEST_F(PopUpTest, AnsweringTheWatchVideoQuestionOverThePausePanelLeavesTheLevelPaused) {
    GameLayer* layer = playStarted();
    ASSERT_NE(layer, nullptr);
    HUDNode* hud = layer->getHud();
    ASSERT_NE(hud, nullptr);
    tap(centreOf(hud->getButton(HUDNode::BUTTON_PAUSE)));
    step(kOpenedFrames);
    PauseNode* pause = hud->getChildByName<PauseNode*>(NODE_PAUSE);
    ASSERT_NE(pause, nullptr);
    // Both answers are given in turn over the same open panel, and neither may resume play or
    // close the panel.
    for (bool yes : {false, true}) {
        WatchVideoConfirmPopUp* popup = WatchVideoConfirmPopUp::show(100);
        ASSERT_NE(popup, nullptr);
        step(kOpenedFrames);
        tap(centreOf(yes ? popup->getYesButton() : popup->getNoButton()));
        step(kClosedFrames);
        EXPECT_TRUE(layer->paused) << yes;
        EXPECT_EQ(hud->getChildByName(NODE_PAUSE), pause) << yes;
    }
    // One pause from the panel and one from each of the two questions, with no false between them.
    EXPECT_EQ(pauses, (std::vector<bool>{true, true, true}));
    const float clock = hud->timeLeft;
    step(30);
    EXPECT_FLOAT_EQ(hud->timeLeft, clock) << "the level ran on beneath the pause panel";
    // The panel beneath still answers to touches, and its own button is what resumes play.
    tap(centreOf(pause->getContinueButton()));
    EXPECT_FALSE(layer->paused);
}

// --- Gift ------------------------------------------------------------------------------------

TEST_F(PopUpTest, EachGiftCreditsItsOwnGemsWhenItEnters) {
    runEmptyScene();
    UserData* user = UserData::getInstance();
    const unsigned start = user->getPlayerDiamonds();
    EffectGiftRewarded* first = EffectGiftRewarded::show(50);
    ASSERT_NE(first, nullptr);
    // No frame is stepped first: show() adds the gift to the running scene, and entering it pays
    // the gems at once.
    EXPECT_EQ(user->getPlayerDiamonds(), start + 50);
    EffectGiftRewarded* second = EffectGiftRewarded::show(100);
    ASSERT_NE(second, nullptr);
    // Each gift adds its own amount: 50 and then 100 make 150 over the start.
    EXPECT_EQ(user->getPlayerDiamonds(), start + 150);
    EXPECT_EQ(first->getAmountLabel()->getString(), "+50");
    EXPECT_EQ(second->getLocalZOrder(), EffectGiftRewarded::kShowZOrder);
}

TEST_F(PopUpTest, AGiftWithoutARunningSceneCreditsNothing) {
    const unsigned start = UserData::getInstance()->getPlayerDiamonds();
    qe::RefPtr<EffectGiftRewarded> gift = EffectGiftRewarded::show(50);
    // Unlike the question, the gift is still returned without a scene; it has no parent, so the
    // RefPtr keeps it alive for the checks.
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->getParent(), nullptr);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), start);
}

// Regression: the gems were credited on every entry, so a gift moved to
// another parent (or a scene shown again) paid twice.
TEST_F(PopUpTest, AGiftEnteringAgainDoesNotPayTwice) {
    qe::Scene* scene = runEmptyScene();
    const unsigned start = UserData::getInstance()->getPlayerDiamonds();
    qe::RefPtr<EffectGiftRewarded> gift = EffectGiftRewarded::show(30);
    ASSERT_TRUE(gift);
    // The RefPtr keeps the gift alive between the two parents; the total must end at start + 30,
    // not start + 60.
    gift->removeFromParent();
    scene->addChild(gift.get());
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), start + 30);
}

TEST_F(PopUpTest, TheGiftFadesAndRemovesItselfAfterAboutFourPointSevenSeconds) {
    qe::Scene* scene = runEmptyScene();
    EffectGiftRewarded* gift = EffectGiftRewarded::show(50);
    ASSERT_NE(gift, nullptr);
    // At 60 frames a second this is 4 s, when the gift is still in the scene but already fading.
    step(60 * 4);
    EXPECT_EQ(gift->getParent(), scene);
    EXPECT_LT(gift->getOpacity(), 255);
    step(60);
    // After 5 s the gift may have been destroyed, so the children are searched by type and the old
    // pointer is not touched.
    for (qe::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<EffectGiftRewarded*>(child), nullptr);
}

TEST_F(PopUpTest, ScreenshotsOfTheWatchVideoQuestionTheGiftAndTheTutorial) {
    const std::filesystem::path dir = std::filesystem::path(QB_TEST_OUTPUT) / "popups";
    std::filesystem::create_directories(dir);
    ASSERT_NE(playStarted(), nullptr);
    ASSERT_NE(WatchVideoConfirmPopUp::show(100), nullptr);
    step(kOpenedFrames);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (dir / "watch_video.png").string()));
    // Removed outright without its closing animation, so that it is not in the next picture.
    qe::Director::getInstance()->getRunningScene()->getChildByName(NODE_WATCH_VIDEO_CONFIRM)->removeFromParent();
    ASSERT_NE(EffectGiftRewarded::show(50), nullptr);
    step(kOpenedFrames);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (dir / "gift.png").string()));
    LevelData::getInstance()->stage = 1;
    TutorialPopUp* tutorial = TutorialPopUp::show();
    ASSERT_NE(tutorial, nullptr);
    qe::Director::getInstance()->getRunningScene()->addChild(tutorial, 99999);
    step(kOpenedFrames);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (dir / "tutorial.png").string()));
}
