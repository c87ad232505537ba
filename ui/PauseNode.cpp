/*
 * Shows the pause menu of a level and turns its buttons into actions. init creates the parts and
 * then lays them out in a chain down from the title; one missing part makes it fail. Entering
 * announces the pause and may bring up an ad banner, and leaving hides the banner whichever button
 * led there. Continue announces the end of the pause, while replay and home open the level or the
 * map instead. The switches act on the shared SoundManager, and the world and stage come from the
 * shared LevelData.
 */
#include "ui/PauseNode.h"

#include "app/GameConstants.h"
#include "app/StageNumbers.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "level/PauseStatusEvent.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/LevelScene.h"
#include "ui/MapScene.h"

namespace {
const char* const kTitleFrame = "images/pause/paused_tittle.png";
const char* const kHomeFrame = "images/pause/btn_home_pause.png";
const char* const kContinueFrame = "images/pause/btn_continue.png";
const char* const kReplayFrame = "images/pause/btn_replay_pause.png";
const char* const kControlFrame = "images/pause/btn_control.png";
const char* const kMusicOnFrame = "images/btn/btn_music.png";
const char* const kMusicOffFrame = "images/btn/btn_nomusic.png";
const char* const kSoundOnFrame = "images/btn/btn_sound.png";
const char* const kSoundOffFrame = "images/btn/btn_nosound.png";
constexpr float kBoardWidthPx = 470.f, kBoardHeightPx = 400.f;
constexpr float kTitleBelowTopPx = 7.f;
// The continue button tucks up into the title's lower edge.
constexpr float kContinueIntoTitlePx = 20.f;
constexpr float kButtonGapPx = 2.f;
// Matches the order in which the pictures are given to createOnOffSwitch, on before off.
constexpr unsigned kOnIndex = 0;

float px(float pixels) { return UiMetrics::px(pixels); }

// Puts `item` centred under `above`'s box, `gap` lower (negative: overlapping).
void placeBelow(qe::Node* item, const qe::Node* above, float x, float gap) {
    // With the lower edge of `above` at 300, an item 60 high and a gap of 2, the centre is at 268
    // and the top edge at 298. A gap of -20 gives 290 and 320, an overlap of 20.
    item->setPosition(x, above->getBoundingBox().getMinY() - item->getBoundingBox().size.height * 0.5f - gap);
}

// The selected index is taken as the state the player wants. A sender that is null or not a toggle
// counts as on.
bool isOn(qe::Ref* sender) {
    auto* toggle = dynamic_cast<qe::MenuItemToggle*>(sender);
    return !toggle || toggle->getSelectedIndex() == kOnIndex;
}
} // namespace

PauseNode* PauseNode::create() {
    auto* node = new PauseNode();
    return qe::createWith(node, node->init());
}

bool PauseNode::init() {
    // The base goes first because createElements adds its parts to _container.
    if (!ModalPopUp::init()) return false;
    setName(NODE_PAUSE);
    if (!createElements()) return false;
    layOut();
    return true;
}

bool PauseNode::createElements() {
    board = PopUpPanel::createBoard();
    title = qe::Sprite::createWithSpriteFrameName(kTitleFrame);
    // Binds a member function to this node, so each button below needs just its picture and its
    // handler.
    auto button = [this](const char* frame, void (PauseNode::*handler)(qe::Ref*)) {
        return MenuItemSpriteFrame::create(frame, [this, handler](qe::Ref* sender) { (this->*handler)(sender); });
    };
    homeButton = button(kHomeFrame, &PauseNode::onBtnHomeTouched);
    continueButton = button(kContinueFrame, &PauseNode::onBtnContinueTouched);
    replayButton = button(kReplayFrame, &PauseNode::onBtnReplayTouched);
    controlButton = button(kControlFrame, &PauseNode::onBtnLayoutControlSettingTouched);
    SoundManager* sound = SoundManager::getInstance();
    // The flag is negated: enabled music passes false and disabled music true, so the switch opens
    // showing the stored setting. The sound switch works the same way.
    musicToggle = MenuHelper::createOnOffSwitch(kMusicOnFrame, kMusicOffFrame, !sound->isBackgroundMusicEnabled(),
                                                [this](qe::Ref* sender) { onBtnMusicTouched(sender); });
    soundToggle = MenuHelper::createOnOffSwitch(kSoundOnFrame, kSoundOffFrame, !sound->isSoundEnabled(),
                                                [this](qe::Ref* sender) { onBtnSoundTouched(sender); });
    // Checked before anything is used, since the lines below and layOut dereference these pointers
    // without further tests.
    if (!board || !title || !homeButton || !continueButton || !replayButton || !controlButton || !musicToggle ||
        !soundToggle)
        return false;
    // Keys: the focus starts on continue, and Back continues.
    continueButton->setFocusPreferred(true);
    continueButton->setBackItem(true);
    // The closing nullptr ends the variable-length list of items.
    menu = qe::Menu::create(replayButton, homeButton, continueButton, controlButton, musicToggle, soundToggle, nullptr);
    // At the origin, item positions share the container's coordinates with the board and title,
    // which layOut relies on when it places buttons from the title's box.
    menu->setPosition(0.f, 0.f);
    // Added from back to front: the menu comes after the title because the continue button
    // overlaps it.
    _container->addChild(board);
    _container->addChild(title);
    _container->addChild(menu);
    return true;
}

// The board's size fixes the panel, the title hangs from the board's top, and each button hangs
// from the one above. Changing the height or gap of one moves everything below it.
void PauseNode::layOut() {
    board->setContentSize(qe::Size(px(kBoardWidthPx), px(kBoardHeightPx)));
    const qe::Size panel = board->getContentSize();
    setPanelSize(panel);
    board->setPosition(panel.width * 0.5f, panel.height * 0.5f);

    const qe::Rect box = board->getBoundingBox();
    const float midX = box.getMidX();
    title->setPosition(midX, box.getMaxY() - px(kTitleBelowTopPx) - title->getBoundingBox().size.height * 0.5f);
    placeBelow(continueButton, title, midX, -px(kContinueIntoTitlePx));
    placeBelow(replayButton, continueButton, midX, px(kButtonGapPx));
    placeBelow(homeButton, replayButton, midX, px(kButtonGapPx));
    placeBelow(controlButton, homeButton, midX, px(kButtonGapPx));
    const qe::Rect control = controlButton->getBoundingBox();
    // The switches flank the control button at its own height, so they must be placed after it.
    musicToggle->setPosition(
        control.getMinX() - musicToggle->getBoundingBox().size.width * 0.5f - px(kButtonGapPx), control.getMidY());
    soundToggle->setPosition(
        control.getMaxX() + soundToggle->getBoundingBox().size.width * 0.5f + px(kButtonGapPx), control.getMidY());
}

void PauseNode::onEnter() {
    ModalPopUp::onEnter();
    GameEventLogs::getInstance()->enterPause();
    Native::ApplovinAds::getInstance()->showBannerWhen(AdsRemoteConfig::getInstance()->isAdsEnabled());
    // Sent on entering rather than by whoever opens the pop-up, so showing it is enough to
    // announce the pause.
    dispatchPauseEvent(true);
}

// Undoes onEnter for the banner and the log, but sends no pause event; that is left to the
// continue button.
void PauseNode::onExit() {
    Native::ApplovinAds::getInstance()->hideBannerIfVisible();
    GameEventLogs::getInstance()->leavePause();
    ModalPopUp::onExit();
}

void PauseNode::onBtnContinueTouched(qe::Ref* sender) {
    closePopUp(sender);
    SoundManager::getInstance()->playSound(kButtonSound);
    dispatchPauseEvent(false);
}

void PauseNode::onBtnReplayTouched(qe::Ref* sender) {
    // Disabled first, so that a second tap cannot start another replay while the level is being
    // reopened.
    MenuHelper::setMenuEnabledForRef(sender, false);
    SoundManager::getInstance()->playSound(kButtonSound);
    LevelData* level = LevelData::getInstance();
    // Copied out before reset, which works on the same object that holds them.
    const int world = level->world, stage = level->stage;
    level->reset(world, stage);
    LevelScene::open();
}

void PauseNode::onBtnHomeTouched(qe::Ref* sender) {
    const LevelData* level = LevelData::getInstance();
    // Logged before the pop-up closes and the map opens, from the world and stage still held for
    // this level.
    GameEventLogs::getInstance()->backHomeFromLevel(StageNumbers::levelFor(level->world, level->stage));
    SoundManager* sound = SoundManager::getInstance();
    sound->playSound(kButtonSound);
    closePopUp(sender);
    MapScene::openFromLevel();
}

void PauseNode::onBtnLayoutControlSettingTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    // The editor is added to the running scene, not to this node. Without a scene the tap only
    // makes its click.
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Over everything of the level; the pop-up stays open beneath it.
    if (LayoutSettingLayer* editor = LayoutSettingLayer::create()) scene->addChild(editor, kEditorZ);
}

void PauseNode::onBtnSoundTouched(qe::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    // The click is started before the setting changes, and its id is handed to setSoundEnable with
    // the new state.
    const int click = sound->playSound(kButtonSound);
    sound->setSoundEnable(isOn(sender), click);
    checkSoundAndMusic();
}

void PauseNode::onBtnMusicTouched(qe::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playSound(kButtonSound);
    sound->setBackgroundMusicEnable(isOn(sender));
    checkSoundAndMusic();
}

// Run after either switch changes, so the game music is brought in line with the settings both
// times.
void PauseNode::checkSoundAndMusic() { SoundManager::getInstance()->followMusicSwitch(kGameMusic); }

void PauseNode::dispatchPauseEvent(const bool& paused) {
    // Goes through this node's own dispatcher; true comes from onEnter and false from the continue
    // button.
    dispatchPauseStatus(getEventDispatcher(), paused);
}
