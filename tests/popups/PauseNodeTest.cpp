/*
 * Checks the pause panel from the HUD button that opens it to what each of its buttons does to the
 * level, the scene and the sound. The fixture starts a level, taps the HUD's pause button and
 * hands back the panel, keeping the layer and the HUD for the test to look at. Tests then press
 * buttons at their centres and read the recorded pause events, the HUD clock, the director's
 * running scene or the sound manager's flags. Resuming and the sound switches act on the tap
 * itself, while a new scene runs from the next frame and closing a panel needs its full run of
 * frames.
 */
#include "tests/popups/PopUpTestSupport.h"

#include "actors/TouchSprite.h"
#include "app/GameScene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Transition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/ConfirmClosePopUp.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/GameOverNode.h"
#include "ui/HUDNode.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/MapScene.h"
#include "ui/PauseNode.h"

#include <filesystem>

using namespace popuptest;

namespace {

// GoogleTest builds a new fixture for each test, so layer and hud start null; a test that does not
// call pauseLevel has to fill them before it uses them.
class PauseTest : public PopUpTest {
protected:
    // A level in play with the pause pop-up opened by the HUD's pause button.
    PauseNode* pauseLevel(const std::string& level = "flat.tmx") {
        layer = playStarted(level);
        // Null tells the caller that the level did not start, and its ASSERT_NE then ends the test
        // before hud is used.
        if (!layer || !layer->getHud()) return nullptr;
        hud = layer->getHud();
        // A real tap instead of a direct call, so the pause event and the HUD's own state come
        // about as they do in play.
        tap(centreOf(hud->getButton(HUDNode::BUTTON_PAUSE)));
        step(kOpenedFrames);
        return hud->getChildByName<PauseNode*>(NODE_PAUSE);
    }
    // The centre is worked out at the time of the press, so it follows a button that has moved
    // since the panel opened.
    void press(qe::Node* button) { tap(centreOf(button)); }

    GameLayer* layer = nullptr;
    HUDNode* hud = nullptr;
};

} // namespace

TEST_F(PauseTest, ThePausePressPausesTheLevelUntilContinue) {
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(hud->pauseOpen);
    EXPECT_EQ(pause->getLocalZOrder(), 99999);
    EXPECT_FLOAT_EQ(pause->getPositionX(), kViewWidth * 0.5f);
    // The panel stands 25 points above the middle of the view.
    EXPECT_FLOAT_EQ(pause->getPositionY(), kViewHeight * 0.5f + 25.f);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(layer->paused);

    const float clock = hud->timeLeft;
    step(120);
    EXPECT_FLOAT_EQ(hud->timeLeft, clock) << "the level ran on while paused";

    press(pause->getContinueButton());
    // Read straight after the press: the resume goes out with the tap and does not wait for the
    // panel to close.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(layer->paused);
    step(kClosedFrames);
    EXPECT_EQ(hud->getChildByName(NODE_PAUSE), nullptr);
    EXPECT_FALSE(hud->pauseOpen);
    step(60);
    // 60 frames are about a second of play, so the clock must have dropped by more than 0.9; the
    // slack absorbs rounding.
    EXPECT_LT(hud->timeLeft, clock - 0.9f);
}

TEST_F(PauseTest, ThePanelLaysTheButtonsOutDownTheBoardWithTheSwitchesBesideControl) {
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    const qe::Rect board = pause->getBoard()->getBoundingBox();
    EXPECT_FLOAT_EQ(board.size.width, 235.f);
    EXPECT_FLOAT_EQ(board.size.height, 200.f);
    const qe::Rect title = pause->getTitle()->getBoundingBox();
    EXPECT_FLOAT_EQ(title.getMaxY(), board.getMaxY() - 3.5f);
    const qe::Rect cont = pause->getContinueButton()->getBoundingBox();
    // The continue button reaches 10 points up over the lower edge of the title, so the two boxes
    // overlap on purpose of the layout.
    EXPECT_FLOAT_EQ(cont.getMaxY(), title.getMinY() + 10.f);
    const qe::Node* column[] = {pause->getContinueButton(), pause->getReplayButton(), pause->getHomeButton(),
                                pause->getControlButton()};
    // Starts at 1 because each button is measured against the one above it: its top lies 1 point
    // below that one's bottom, and all share the board's middle line.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(column[i]->getBoundingBox().getMaxY(), column[i - 1]->getBoundingBox().getMinY() - 1.f) << i;
        EXPECT_FLOAT_EQ(column[i]->getPositionX(), board.getMidX()) << i;
    }
    const qe::Rect control = pause->getControlButton()->getBoundingBox();
    // The music switch stands to the left of the control button and the sound switch to the right,
    // each with a gap of 1 point.
    EXPECT_FLOAT_EQ(pause->getMusicToggle()->getBoundingBox().getMaxX(), control.getMinX() - 1.f);
    EXPECT_FLOAT_EQ(pause->getSoundToggle()->getBoundingBox().getMinX(), control.getMaxX() + 1.f);
    EXPECT_FLOAT_EQ(pause->getMusicToggle()->getPositionY(), control.getMidY());
    // Everything stays on the board.
    for (const qe::Node* n : column) {
        EXPECT_GE(n->getBoundingBox().getMinY(), board.getMinY());
    }
}

// Regression: a pause press during the death sequence opened the panel
// beneath the game-over pop-up, and it stayed after "Try again".
TEST_F(PauseTest, ThePauseButtonDoesNothingWhileTheHeroIsDying) {
    layer = playStarted();
    ASSERT_NE(layer, nullptr);
    hud = layer->getHud();
    // Setting the flag starts the death sequence without needing an enemy or a fall; two frames
    // later the layer is in DYING.
    layer->getPlayer()->dead = true;
    step(2);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::DYING);
    // Kept as a point because the same spot is tapped again once play has restarted.
    const qe::Vec2 pauseAt = centreOf(hud->getButton(HUDNode::BUTTON_PAUSE));
    tap(pauseAt);
    step(kOpenedFrames);
    EXPECT_EQ(hud->getChildByName(NODE_PAUSE), nullptr);
    EXPECT_FALSE(hud->pauseOpen);
    // The press sent no pause event either, so the death sequence was not halted by it.
    EXPECT_TRUE(pauses.empty());

    step(125);  // the death jump ends: game over
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::GAME_OVER);
    auto* gameOver = layer->getChildByName<GameOverNode*>(GameOverNode::kName);
    ASSERT_NE(gameOver, nullptr);
    step(kOpenedFrames);
    press(gameOver->getTryAgainButton());
    step(kClosedFrames);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
    EXPECT_EQ(hud->getChildByName(NODE_PAUSE), nullptr);
    EXPECT_FALSE(layer->paused);

    tap(pauseAt);  // playing again: the button works
    // No frame is stepped between the tap and this check: the panel joins the HUD within the tap.
    EXPECT_NE(hud->getChildByName(NODE_PAUSE), nullptr);
}

TEST_F(PauseTest, WhileOpenTheHudGetsNoTouch) {
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    for (HUDNode::Button b : {HUDNode::BUTTON_JUMP, HUDNode::BUTTON_FIRE, HUDNode::BUTTON_PAUSE}) {
        // Begin and end are sent apart, not through tap, so the checks see the HUD while the
        // finger is still down.
        int id = 3;
        const qe::Vec2 p = centreOf(hud->getButton(b));
        input.handleTouchesBeginInPoints(1, &id, &p.x, &p.y);
        EXPECT_EQ(hud->getActiveTouchCount(), 0u) << b;
        EXPECT_FALSE(hud->jumpHeld);
        EXPECT_FALSE(hud->fireHeld);
        input.handleTouchesEndInPoints(1, &id, &p.x, &p.y);
    }
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "a second pause pop-up opened";
}

TEST_F(PauseTest, ReplayStartsTheSameStageAfreshInANewGameScene) {
    LevelData* level = LevelData::getInstance();
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    // A stage other than the one being played, with coins and a captured checkpoint, so that it
    // shows what replay keeps (world and stage) and what it clears.
    level->world = 2;
    level->stage = 7;
    level->coins = 5;
    level->captureCurrentData();
    qe::Scene* before = qe::Director::getInstance()->getRunningScene();
    press(pause->getReplayButton());
    // The menu goes off with the first press, so a second press cannot start another scene change.
    EXPECT_FALSE(pause->getMenu()->isEnabled());
    // The director changes scenes on the next frame; until then the old one is still the running
    // scene.
    step(1);
    qe::Scene* after = qe::Director::getInstance()->getRunningScene();
    // The old scene is compared by address alone, since it may no longer exist.
    EXPECT_NE(after, before);
    EXPECT_NE(dynamic_cast<GameScene*>(after), nullptr) << "replay goes straight to the new level, no fade";
    EXPECT_EQ(level->world, 2);
    EXPECT_EQ(level->stage, 7);
    EXPECT_EQ(level->coins, 0);
    EXPECT_TRUE(level->checkpoint.empty());
}

TEST_F(PauseTest, HomeStopsTheMusicAndFadesToTheWorldMap) {
    // Music has to be playing first, or the check that home stops it would prove nothing.
    SoundManager::getInstance()->playBackgroundMusic(PauseNode::kGameMusic, true);
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    press(pause->getHomeButton());
    EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(pause->getMenu()->isEnabled());
    step(1);
    // During the fade the transition itself is the running scene and holds the map as its incoming
    // one.
    auto* fade = dynamic_cast<qe::TransitionFade*>(qe::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<MapScene*>(fade->getInScene()), nullptr);
    // Enough frames for the fade to end, after which the map runs on its own.
    step(40);
    EXPECT_NE(dynamic_cast<MapScene*>(qe::Director::getInstance()->getRunningScene()), nullptr);
}

// The editor opens over the whole level with the pop-up still open beneath
// it; no touch for the editor reaches the pop-up; a saved layout moves the
// HUD's button at once, and closing the editor returns to the pop-up.
TEST_F(PauseTest, TheControlButtonOpensTheEditorOverTheStillOpenPopUp) {
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    // Noted before the editor opens, so the same spots can be tapped through it later.
    const qe::Vec2 continueAt = centreOf(pause->getContinueButton());
    const qe::Vec2 homeAt = centreOf(pause->getHomeButton());
    press(pause->getControlButton());
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    LayoutSettingLayer* editor = nullptr;
    // The editor is added to the scene and not to the HUD, so it is looked for by type among the
    // scene's children.
    for (qe::Node* child : scene->getChildren())
        if (auto* e = dynamic_cast<LayoutSettingLayer*>(child)) editor = e;
    ASSERT_NE(editor, nullptr);
    const qe::RefPtr<LayoutSettingLayer> kept(editor);  // looked at after it closed
    EXPECT_EQ(editor->getLocalZOrder(), PauseNode::kEditorZ);
    // Long enough for the panel to have closed if the control button had started that.
    step(kClosedFrames);
    EXPECT_EQ(hud->getChildByName(NODE_PAUSE), pause);

    for (const qe::Vec2& p : {continueAt, homeAt}) tap(p);
    step(kClosedFrames);
    // A touch on continue would have added a false here, and one on home would have queued a next
    // scene, so the two checks cover both taps.
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "the pop-up under the editor heard a touch";
    EXPECT_EQ(qe::Director::getInstance()->getNextScene(), nullptr);

    qe::Sprite* jump = editor->getButtons()[2];
    const qe::Vec2 from = centreOf(jump);
    // Moves the jump button 50 points left and 30 up, enough to leave the layout changed and
    // unsaved.
    const qe::Vec2 to = from + qe::Vec2(-50.f, 30.f);
    int id = 4;
    input.handleTouchesBeginInPoints(1, &id, &from.x, &from.y);
    step(1);
    input.handleTouchesMoveInPoints(1, &id, &to.x, &to.y);
    input.handleTouchesEndInPoints(1, &id, &to.x, &to.y);
    press(editor->getExitButton());
    // With the layout changed, exit asks whether to save instead of closing at once, and the
    // question also hangs from the scene.
    ConfirmClosePopUp* question = nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* q = dynamic_cast<ConfirmClosePopUp*>(child)) question = q;
    ASSERT_NE(question, nullptr);
    step(kOpenedFrames);
    press(question->getSaveButton());
    step(kClosedFrames);
    EXPECT_EQ(editor->getParent(), nullptr) << "saved and closed";
    // The HUD that is already on screen has taken the new position; the level was not loaded
    // again.
    EXPECT_EQ(hud->getButton(HUDNode::BUTTON_JUMP)->getPosition(), jump->getPosition());

    EXPECT_EQ(hud->getChildByName(NODE_PAUSE), pause);
    EXPECT_TRUE(pause->getMenu()->isEnabled());
    EXPECT_TRUE(layer->paused);
    press(pause->getContinueButton());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Index 0 of each switch is "on"; a tap flips it and the sound manager with it.
TEST_F(PauseTest, TheSwitchesTurnMusicAndSoundOffAndOnAgain) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBackgroundMusic(PauseNode::kGameMusic, true);
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    // Pausing the level leaves the music playing, which the switch checks below depend on.
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(pause->getMusicToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(pause->getSoundToggle()->getSelectedIndex(), 0u);

    press(pause->getMusicToggle());
    EXPECT_EQ(pause->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_FALSE(sound->isBackgroundMusicEnabled());
    EXPECT_FALSE(sound->isBackgroundMusicPlaying()) << "switching music off stops it at once";
    press(pause->getMusicToggle());
    EXPECT_TRUE(sound->isBackgroundMusicEnabled());
    EXPECT_TRUE(sound->isBackgroundMusicPlaying()) << "switching music on starts the game music";

    press(pause->getSoundToggle());
    EXPECT_FALSE(sound->isSoundEnabled());
    // With sound off the manager refuses to play and returns the invalid id.
    EXPECT_EQ(sound->playSound(PauseNode::kButtonSound), SoundManager::INVALID_ID);
    press(pause->getSoundToggle());
    EXPECT_TRUE(sound->isSoundEnabled());
    EXPECT_TRUE(sound->isBackgroundMusicEnabled()) << "the sound switch left the music alone";
}

// Regression: switching sound off stopped every effect, the click of that
// very touch too, so the switch made no sound.
TEST_F(PauseTest, SwitchingSoundOffSilencesAllButItsOwnClick) {
    // Without a device nothing plays, so the count of playing sounds below would have no meaning.
    if (!qe::AudioEngine::isAvailable()) GTEST_SKIP() << "no audio device, not even the dummy one";
    SoundManager* sound = SoundManager::getInstance();
    sound->setBackgroundMusicEnable(false);  // nothing but effects plays
    PauseNode* pause = pauseLevel();
    ASSERT_NE(pause, nullptr);
    // Clears the click of the pause button that opened the panel, in the engine and in the
    // manager's own list, so that counting starts from zero.
    qe::AudioEngine::stopAll();
    sound->stopAllSound();
    ASSERT_NE(sound->playSound("sounds/sound_coin.mp3"), SoundManager::INVALID_ID);
    press(pause->getSoundToggle());
    ASSERT_FALSE(sound->isSoundEnabled());
    // Coin and click together would make 2 and total silence 0; 1 means that the click alone
    // survived.
    EXPECT_EQ(qe::AudioEngine::getPlayingAudioCount(), 1) << "the click plays on, the coin sound is stopped";
    EXPECT_EQ(sound->getSoundInstanceCount(), 1u);
}

TEST_F(PauseTest, TheSwitchesStartAtTheSoundManagersFlags) {
    struct Case {
        bool musicOn, soundOn;
    };
    // Both flags on is left out because the switch test above starts from that state.
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SoundManager::getInstance()->setBackgroundMusicEnable(c.musicOn);
        SoundManager::getInstance()->setSoundEnable(c.soundOn);
        // The flags are set before create() because the switches take their first index from them;
        // the panel needs no scene for this.
        qe::RefPtr<PauseNode> pause = PauseNode::create();
        ASSERT_TRUE(pause);
        EXPECT_EQ(pause->getMusicToggle()->getSelectedIndex(), c.musicOn ? 0u : 1u) << c.musicOn << c.soundOn;
        EXPECT_EQ(pause->getSoundToggle()->getSelectedIndex(), c.soundOn ? 0u : 1u) << c.musicOn << c.soundOn;
    }
}

TEST_F(PauseTest, ScreenshotOfThePausePanel) {
    ASSERT_NE(pauseLevel(), nullptr);
    step(1);
    const std::filesystem::path dir = std::filesystem::path(QB_TEST_OUTPUT) / "popups";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (dir / "pause.png").string()));
}
