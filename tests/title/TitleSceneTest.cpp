#include "tests/title/TitleTestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/Transition.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/MapScene.h"

using namespace titletest;
using qe::Vec2;

namespace {

std::vector<qe::Node*> sideButtons(const TitleScene* title) {
    std::vector<qe::Node*> all = title->getLeftColumnButtons();
    all.insert(all.end(), title->getRightColumnButtons().begin(), title->getRightColumnButtons().end());
    return all;
}

} // namespace

// 20 px (10 points) from the top corners; 10 px (5 points) between the
// buttons of a column; the rate and page buttons as tall as the sound switch.
TEST_F(TitleTest, TheSideButtonsStandInTheTopCornersAndPlaySitsUnderTheName) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    const std::vector<qe::Node*>& left = title->getLeftColumnButtons();
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0], title->getSoundToggle());
    EXPECT_EQ(left[1], title->getMusicToggle());
    EXPECT_EQ(left[2], title->getControlLayoutButton());
    EXPECT_EQ(left[3], title->getMoreGameButton());
    EXPECT_FLOAT_EQ(left[0]->getBoundingBox().getMinX(), 10.f);
    EXPECT_FLOAT_EQ(left[0]->getBoundingBox().getMaxY(), kViewHeight - 10.f);
    for (size_t i = 1; i < left.size(); ++i) {
        EXPECT_FLOAT_EQ(left[i]->getPositionX(), left[0]->getPositionX()) << i;
        EXPECT_FLOAT_EQ(left[i]->getBoundingBox().getMaxY(), left[i - 1]->getBoundingBox().getMinY() - 5.f) << i;
    }
    const std::vector<qe::Node*>& right = title->getRightColumnButtons();
    ASSERT_EQ(right.size(), 2u);
    const qe::Rect rate = title->getRateButton()->getBoundingBox();
    EXPECT_FLOAT_EQ(rate.getMaxX(), kViewWidth - 10.f);
    EXPECT_FLOAT_EQ(rate.getMaxY(), kViewHeight - 10.f);
    EXPECT_FLOAT_EQ(rate.size.height, title->getSoundToggle()->getBoundingBox().size.height);
    const qe::Rect page = title->getFacebookButton()->getBoundingBox();
    EXPECT_FLOAT_EQ(page.size.height, rate.size.height);
    EXPECT_FLOAT_EQ(page.getMidX(), rate.getMidX());
    EXPECT_FLOAT_EQ(page.getMaxY(), rate.getMinY() - 5.f);

    qe::Node* name = title->getChildByTag(TitleScene::kNameTag);
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->getBoundingBox().getMinY(), kViewHeight * 0.5f + 37.5f);
    const qe::Rect play = title->getPlayButton()->getBoundingBox();
    EXPECT_FLOAT_EQ(play.getMidX(), kViewWidth * 0.5f);
    EXPECT_FLOAT_EQ(play.getMaxY(), kViewHeight * 0.5f + 7.5f);
    EXPECT_EQ(title->getPlayButton()->getTag(), TitleScene::kPlayTag);
    EXPECT_EQ(title->getMenu()->getLocalZOrder(), 2);
    EXPECT_EQ(title->getChildByTag(TitleScene::kMenuTag), title->getMenu());
}

// The picture is never scaled down: at least as wide as the window it keeps
// scale 1 and is cropped at the sides; narrower, it is stretched to the width.
TEST_F(TitleTest, TheBackgroundSpansTheWindowWithoutShrinking) {
    // The same 960 x 640 view at two design heights: 480 and 960 points wide.
    for (const float designHeight : {320.f, 640.f}) {
        view->setDesignResolutionSize(480.f, designHeight, qe::ResolutionPolicy::FIXED_HEIGHT);
        const float windowWidth = qe::Director::getInstance()->getWinSize().width;
        TitleScene* title = openTitle(false);
        ASSERT_NE(title, nullptr);
        auto* background = static_cast<qe::Sprite*>(title->getChildByTag(TitleScene::kBackgroundTag));
        ASSERT_NE(background, nullptr);
        const float pictureWidth = background->getContentSize().width;
        if (pictureWidth > windowWidth) {
            EXPECT_FLOAT_EQ(background->getScale(), 1.f) << windowWidth;
        } else {
            EXPECT_FLOAT_EQ(background->getScale(), windowWidth / pictureWidth) << windowWidth;
        }
        EXPECT_GE(background->getBoundingBox().size.width, windowWidth - 0.01f) << windowWidth;
        EXPECT_FLOAT_EQ(background->getPositionX(), windowWidth * 0.5f) << windowWidth;
        EXPECT_FLOAT_EQ(background->getPositionY(), designHeight * 0.5f) << windowWidth;
    }
    view->setDesignResolutionSize(480.f, kViewHeight, qe::ResolutionPolicy::FIXED_HEIGHT);
}

// Sound, music, control layout, more games, rate, page: each leaves 0.2 s
// after the one before from beyond its side of the screen, small and half a
// turn back, and lands 0.8 s later where the layout put it.
TEST_F(TitleTest, TheSideButtonsFlyInOneAfterAnother) {
    TitleScene* title = openTitle(false);
    ASSERT_NE(title, nullptr);
    const std::vector<qe::Node*> buttons = sideButtons(title);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const qe::Rect box = buttons[i]->getBoundingBox();
        if (i < 4) {
            EXPECT_EQ(buttons[i]->getName(), "l");
            EXPECT_LT(box.getMaxX(), 0.f) << i;
        } else {
            EXPECT_EQ(buttons[i]->getName(), "r");
            EXPECT_GT(box.getMinX(), kViewWidth) << i;
        }
    }
    // 0.2 s in, the first has just left; the others wait, small and turned.
    wait(0.3f);
    EXPECT_GT(buttons[0]->getRotation(), -180.f);
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i]->getScale(), 0.3f) << i;
        EXPECT_FLOAT_EQ(buttons[i]->getRotation(), -180.f) << i;
    }
    // 1.05 s in, the sound switch has landed and the music switch is on its way.
    wait(0.75f);
    EXPECT_FLOAT_EQ(buttons[0]->getBoundingBox().getMinX(), 10.f);
    EXPECT_FLOAT_EQ(buttons[0]->getRotation(), 0.f);
    EXPECT_NE(buttons[1]->getRotation(), 0.f);
    wait(kFlyInSeconds - 1.05f + 0.05f);
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_FLOAT_EQ(buttons[i]->getRotation(), 0.f) << i;
    EXPECT_FLOAT_EQ(title->getRateButton()->getBoundingBox().getMaxX(), kViewWidth - 10.f);
    EXPECT_FLOAT_EQ(title->getMoreGameButton()->getScale(), 1.f);
}

// The click is asked for before the switch changes: switching sound off is
// heard to its end, switching it back on is silent. (The audio engine numbers the
// instances it starts one after another.)
TEST_F(TitleTest, TheSoundSwitchClicksOnlyWhileSoundIsOn) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    SoundManager* sound = SoundManager::getInstance();
    EXPECT_EQ(title->getSoundToggle()->getSelectedIndex(), 0u);
    const int first = sound->playSound(TitleScene::kButtonSound);
    ASSERT_NE(first, SoundManager::INVALID_ID);
    tap(centreOf(title->getSoundToggle()));
    EXPECT_FALSE(sound->isSoundEnabled());
    EXPECT_EQ(title->getSoundToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(sound->getSoundInstanceCount(), 1u) << "the click of the touch plays on; the earlier one stopped";
    tap(centreOf(title->getSoundToggle()));
    EXPECT_TRUE(sound->isSoundEnabled());
    EXPECT_EQ(title->getSoundToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(sound->playSound(TitleScene::kButtonSound), first + 2) << "one click over the two touches";
}

TEST_F(TitleTest, TheTitleMusicFollowsTheMusicSwitch) {
    SoundManager* sound = SoundManager::getInstance();
    sound->setBackgroundMusicEnable(false);
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_FALSE(sound->isBackgroundMusicPlaying()) << "no title music while music is off";
    tap(centreOf(title->getMusicToggle()));
    EXPECT_TRUE(sound->isBackgroundMusicEnabled());
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    tap(centreOf(title->getMusicToggle()));
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
}

// Play fades to the world map in 0.3 s; the menu is off meanwhile, so a
// second touch starts nothing. The title lets its sheet go as it leaves.
TEST_F(TitleTest, PlayFadesToTheWorldMapOnce) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    const Vec2 play = centreOf(title->getPlayButton());
    tap(play);
    auto* fade = dynamic_cast<qe::TransitionFade*>(qe::Director::getInstance()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<MapScene*>(fade->getInScene()), nullptr);
    EXPECT_FALSE(title->getMenu()->isEnabled());
    tap(play);
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), fade);
    wait(0.4f);
    EXPECT_NE(dynamic_cast<MapScene*>(qe::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("images/title/background.png"), nullptr);
}

TEST_F(TitleTest, ThePageButtonOpensTheSocialPageOfTheSettings) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    tap(centreOf(title->getFacebookButton()));
    const std::string page = GameConfigure::getInstance()->getSocialPageUrl();
    EXPECT_EQ(page.rfind("https://", 0), 0u);
    EXPECT_EQ(openedPages, std::vector<std::string>{page});
}

// The editor covers the whole title above its menu; no touch meant for it
// reaches a title button, on one of the editor's buttons or beside them.
TEST_F(TitleTest, TheControlLayoutButtonOpensTheEditorOverEverything) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    const Vec2 play = centreOf(title->getPlayButton());
    const Vec2 soundSwitch = centreOf(title->getSoundToggle());
    tap(centreOf(title->getControlLayoutButton()));
    std::vector<LayoutSettingLayer*> editors = findAll<LayoutSettingLayer>(title);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->getParent(), title);
    EXPECT_EQ(editors[0]->getLocalZOrder(), TitleScene::kEditorZ);
    EXPECT_GT(editors[0]->getLocalZOrder(), title->getMenu()->getLocalZOrder());
    for (const Vec2& p : {play, soundSwitch}) tap(p);
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_EQ(title->getSoundToggle()->getSelectedIndex(), 0u);

    tap(centreOf(editors[0]->getExitButton()));
    EXPECT_TRUE(findAll<LayoutSettingLayer>(title).empty()) << "unchanged, the editor closes at once";
    tap(play);
    EXPECT_NE(qe::Director::getInstance()->getNextScene(), nullptr) << "the title reacts again";
}

TEST_F(TitleTest, ScreenshotsOfTheTitleAndTheEditorOverIt) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    step(2);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "title.png").string()));
    tap(centreOf(title->getControlLayoutButton()));
    std::vector<LayoutSettingLayer*> editors = findAll<LayoutSettingLayer>(title);
    ASSERT_EQ(editors.size(), 1u);
    drag({centreOf(editors[0]->getButtons()[2]), centreOf(editors[0]->getButtons()[2]) + Vec2(-40.f, 30.f)});
    step(2);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "editor.png").string()));
}
