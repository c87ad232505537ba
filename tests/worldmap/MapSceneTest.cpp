/*
 * Drives the world map with simulated taps and drags, and checks what it shows and where it leads.
 * Most cases first write progress into the shared UserData and only then open the map, because the
 * pictures, stars and starting scroll position must match the save at that moment. Helpers turn a
 * stage number into its menu item, its visible picture and its place in the window. A touch is
 * judged by two results: the world and stage left in LevelData, and the scene waiting in the
 * director.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameScene.h"
#include "app/SplashScene.h"
#include "app/TitleScene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Transition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Menu.h"
#include "level/LevelData.h"
#include "toolkit/SoundManager.h"
#include "ui/MapScene.h"
#include "ui/MyScrollView.h"
#include "ui/StageNode.h"

namespace {

using qbtest::RealAssetsTest;
using qe::Vec2;

class MapTest : public RealAssetsTest {
protected:
    // Opens the map over the running scene, as a scene switch does.
    MapScene* openMap() {
        MapScene* map = MapScene::create();
        EXPECT_NE(map, nullptr);
        qe::Director::getInstance()->replaceScene(map);
        // replaceScene only queues the map; this frame makes it the running scene. Without it
        // getNextScene would still hold the map, and the cases that expect no next scene would
        // fail.
        step(1);
        scene = map;
        return map;
    }
    // Stages 1 to `last` open; the given stars on some.
    static void unlockThrough(int last) {
        // Stage 1 is open on a fresh save, so the loop starts at 2 and unlockThrough(1) changes
        // nothing.
        for (int n = 2; n <= last; ++n) UserData::getInstance()->unlockedStage(n, false);
    }
    static qe::MenuItemSprite* item(MapScene* map, int stage) {
        // Menu items are tagged with their stage number, 1 to 100; a number without an item gives
        // null.
        return static_cast<qe::MenuItemSprite*>(map->getStageMenu()->getChildByTag(stage));
    }
    // The item holds a separate picture for its normal, selected and disabled state. Taking the
    // first visible one lets a case read a stage without knowing whether it is open.
    static StageNode* shownPicture(MapScene* map, int stage) {
        qe::MenuItemSprite* i = item(map, stage);
        for (qe::Node* image : {i->getNormalImage(), i->getSelectedImage(), i->getDisabledImage()})
            if (image->isVisible()) return static_cast<StageNode*>(image);
        return nullptr;
    }
    // Counts visible stars without saying which ones they are: stars 1 and 3 would give 2, just as
    // stars 1 and 2 do.
    static int visibleStars(StageNode* picture) {
        int count = 0;
        for (int k = 1; k <= 3; ++k) count += picture->getStar(k)->isVisible() ? 1 : 0;
        return count;
    }
    // The stage's badge fully inside the window.
    static bool inView(MapScene* map, int stage) {
        // The box is in the container's space, which moves as the map scrolls, so both corners are
        // converted to world space before they are compared with the window.
        const qe::Rect box = item(map, stage)->getBoundingBox();
        const Vec2 low = map->getContainer()->convertToWorldSpace(box.origin);
        const Vec2 high = map->getContainer()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
        // The window is 480 x 320 units: the height is fixed at 320, and 960 x 640 pixels give a
        // width of 320 * 960 / 640 = 480.
        return low.x >= 0.f && high.x <= 480.f && low.y >= 0.f && high.y <= 320.f;
    }
    // The tap lands at the badge's present place in the window, so a stage far along the map must
    // be scrolled into view first.
    void touchStage(MapScene* map, int stage) { tap(centreOf(item(map, stage))); }
};

TEST_F(MapTest, AFreshPlayerSeesStage1OpenAndEveryOtherStageLocked) {
    MapScene* map = openMap();
    ASSERT_EQ(map->getStageMenu()->getChildrenCount(), 100u);
    for (int n = 1; n <= 100; ++n) {
        StageNode* shown = shownPicture(map, n);
        ASSERT_NE(shown, nullptr) << n;
        EXPECT_EQ(shown->getStageId(), n);
        EXPECT_EQ(item(map, n)->isEnabled(), n == 1) << n;
        EXPECT_EQ(shown->isUnlocked(), n == 1) << n;
        EXPECT_EQ(visibleStars(shown), 0) << n;
        EXPECT_EQ(shown->getBase()->getColor(), n == 1 ? qe::Color3B::WHITE : qe::Color3B::GRAY) << n;
    }
}

TEST_F(MapTest, EachOpenStageShowsItsStars) {
    unlockThrough(5);
    // Entry n - 1 belongs to stage n. The values cover each count from 0 to 3.
    const int stars[] = {0, 1, 2, 3, 0};
    for (int n = 1; n <= 5; ++n) UserData::getInstance()->setStageStar(n, stars[n - 1], false);
    MapScene* map = openMap();
    for (int n = 1; n <= 5; ++n) {
        StageNode* shown = shownPicture(map, n);
        EXPECT_EQ(visibleStars(shown), stars[n - 1]) << "stage " << n;
        // The count alone does not show that stars fill up from the first, so the stage with two
        // is checked star by star.
        if (stars[n - 1] == 2) {
            EXPECT_TRUE(shown->getStar(1)->isVisible());
            EXPECT_TRUE(shown->getStar(2)->isVisible());
            EXPECT_FALSE(shown->getStar(3)->isVisible());
        }
    }
    EXPECT_FALSE(item(map, 6)->isEnabled());
}

TEST_F(MapTest, StagesSevenToElevenOfEachWorldStandOnItsPictureTheRestZigZag) {
    MapScene* map = openMap();
    const auto pictures = findAll<qe::Sprite>(map->getContainer());
    const float midline = map->getStagePositions().at(1).y + 40.f;  // stage 1 sits 80 px below
    for (int n = 1; n <= 100; ++n) {
        // Place within a world of 20 stages: stage 20 gives 19 % 20 + 1 = 20, stage 21 gives 1 and
        // stage 27 gives 7.
        const int inWorld = (n - 1) % 20 + 1;
        const Vec2 at = item(map, n)->getPosition();
        if (inWorld >= 7 && inWorld <= 11) {
            EXPECT_NE(at, map->getStagePositions().at(n)) << n << " left its zig-zag place";
            bool onPicture = false;
            // The sprite's box is in its parent's space and the position in the menu's, so this
            // test relies on the two spaces lining up. The z order picks the world pictures out of
            // all the sprites in the container.
            for (qe::Sprite* s : pictures)
                onPicture |= s->getLocalZOrder() == MapScene::kWorldPictureZ && s->getBoundingBox().containsPoint(at);
            EXPECT_TRUE(onPicture) << n;
        } else {
            EXPECT_EQ(at, map->getStagePositions().at(n)) << n;
            // Odd stages stand 40 below the midline and even ones 40 above. Worlds have an even
            // number of stages, so the pattern runs on unbroken from one world to the next.
            EXPECT_FLOAT_EQ(at.y, midline + (n % 2 ? -40.f : 40.f)) << n;
        }
        // The item's user data points to the ground drawn for its stage; moving a stage onto a
        // picture has to move both.
        auto* ground = static_cast<qe::Node*>(item(map, n)->getUserData());
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->getPosition(), at) << "the ground follows its stage";
    }
}

struct Touch {
    // The stage number counts through the whole map; the other two are what LevelData should hold
    // after the touch. Stage 100 gives world 99 / 20 + 1 = 5 and stage 99 % 20 + 1 = 20.
    int stage, world, stageInWorld;
    friend void PrintTo(const Touch& c, std::ostream* os) { *os << "stage " << c.stage; }
};

class MapTouchTest : public MapTest, public ::testing::WithParamInterface<Touch> {};

TEST_P(MapTouchTest, TouchingAStageSetsWorldAndStageAndFadesToTheGame) {
    const Touch c = GetParam();
    unlockThrough(100);
    // Music left over from an earlier scene would satisfy the check below, so it is stopped before
    // the map opens.
    SoundManager::getInstance()->stopBackgroundMusic();
    MapScene* map = openMap();
    const bool audio = qe::AudioEngine::isAvailable();
    if (audio) {
        EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying()) << "the map starts its music";
    }
    // With all stages unlocked the map opens at stage 100, which leaves stages 20 and 21 out of
    // the tap's reach.
    map->scrollToStage(c.stage);
    step(1);
    touchStage(map, c.stage);
    LevelData* level = LevelData::getInstance();
    EXPECT_EQ(level->world, c.world);
    EXPECT_EQ(level->stage, c.stageInWorld);
    // The game scene is not queued directly: the director's next scene is the fade, and the game
    // is the scene it brings in.
    auto* fade = dynamic_cast<qe::TransitionFade*>(qe::Director::getInstance()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<GameScene*>(fade->getInScene()), nullptr);
    EXPECT_FALSE(map->getStageMenu()->isEnabled());
}

// Both sides of a world border and the very last stage, where an error of one in the division
// would show.
INSTANTIATE_TEST_SUITE_P(Stages, MapTouchTest, ::testing::Values(Touch{20, 1, 20}, Touch{21, 2, 1}, Touch{100, 5, 20}),
                         [](const ::testing::TestParamInfo<Touch>& p) { return "Stage" + std::to_string(p.param.stage); });

TEST_F(MapTest, TwoQuickTouchesStartOnlyTheFirstStage) {
    unlockThrough(3);
    // LevelData is shared by the whole program; starting from stage 1 means that the 3 below comes
    // from the touch.
    LevelData::getInstance()->reset(1, 1);
    MapScene* map = openMap();
    touchStage(map, 3);
    qe::Scene* next = qe::Director::getInstance()->getNextScene();
    ASSERT_NE(next, nullptr);
    touchStage(map, 2);
    EXPECT_EQ(LevelData::getInstance()->stage, 3);
    // The same pointer shows that the second touch neither replaced nor restarted the fade.
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), next);
}

TEST_F(MapTest, ALockedStageDoesNotReact) {
    MapScene* map = openMap();
    touchStage(map, 2);
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(map->getStageMenu()->isEnabled());
}

class LastUnlockedTest : public MapTest, public ::testing::WithParamInterface<int> {};

// Stages 11 and 87 stand on a world's picture, away from their zig-zag
// place: the view follows where the badge really is.
TEST_P(LastUnlockedTest, TheLastUnlockedStageIsInViewWhenTheMapOpens) {
    const int last = GetParam();
    unlockThrough(last);
    MapScene* map = openMap();
    EXPECT_TRUE(inView(map, last)) << "stage " << last;
    EXPECT_TRUE(map->getScrollView()->isNodeVisible(item(map, last)));
    MyScrollView* view = map->getScrollView();
    // The offset is 0 at the left end of the map and falls to minContainerOffset at the right end.
    const float offset = view->getContentOffset().x;
    EXPECT_LE(offset, 0.f);
    EXPECT_GE(offset, view->minContainerOffset().x);
    const bool atAnEnd = offset == 0.f || offset == view->minContainerOffset().x;
    // At either end the container can move no further, so the badge may stand off centre; anywhere
    // else it must be at 480 / 2 = 240.
    if (!atAnEnd) {
        EXPECT_NEAR(centreOf(item(map, last)).x, 240.f, 0.5f) << "in the middle of the view";
    }
}

// Stages 1, 2 and 100 test the ends of the map. Stage 50 is the tenth of world 3, so it stands on
// a picture as well.
INSTANTIATE_TEST_SUITE_P(Stages, LastUnlockedTest, ::testing::Values(1, 2, 11, 50, 87, 100));

TEST_F(MapTest, TheMapScrollsAlongUnderAFinger) {
    MapScene* map = openMap();
    const float before = map->getScrollView()->getContentOffset().x;
    // The finger travels 200 units to the left; the check asks for more than half of that, and
    // that the drag did not start a stage.
    drag({Vec2(400, 40), Vec2(350, 40), Vec2(300, 40), Vec2(250, 40), Vec2(200, 40)});
    wait(1.f);
    EXPECT_LT(map->getScrollView()->getContentOffset().x, before - 100.f);
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), nullptr);
}

// A fresh start: splash, title, and the title's play button opens the map;
// a level asked for on the command line opens straight from the splash.
TEST_F(MapTest, StartUpGoesThroughTheTitleToTheMapUnlessALevelWasAskedFor) {
    // The first level is static and outlives a scene, so one left set would make the splash skip
    // the title.
    ASSERT_FALSE(SplashScene::hasFirstLevel());
    auto* title = dynamic_cast<TitleScene*>(startUp());
    ASSERT_NE(title, nullptr);
    EXPECT_NE(dynamic_cast<MapScene*>(playFromTitle()), nullptr);
    // Stage 23 is world 22 / 20 + 1 = 2 and stage 22 % 20 + 1 = 3.
    EXPECT_NE(dynamic_cast<GameScene*>(startUp(23)), nullptr);
    EXPECT_EQ(LevelData::getInstance()->world, 2);
    EXPECT_EQ(LevelData::getInstance()->stage, 3);
}

TEST_F(MapTest, ScreenshotOfTheMapWithProgress) {
    unlockThrough(10);
    const int stars[] = {3, 3, 2, 3, 1, 2, 3, 2, 1, 0};
    for (int n = 1; n <= 10; ++n) UserData::getInstance()->setStageStar(n, stars[n - 1], false);
    openMap();
    step(2);
    const auto path = outputDir / "map.png";
    EXPECT_TRUE(qe::captureFrameToPNG(view, path.string())) << path;
}

} // namespace
