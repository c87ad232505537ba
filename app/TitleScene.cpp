/*
 * Builds the title screen, places it for the current window and answers its buttons. The sheet is
 * loaded in the constructor, because the elements are looked up by frame name during init; layOut
 * then gives each element its resting place and runs again after every resize. Entering the scene
 * starts the banner check, the music and the fly-in, which takes the places set by layOut as its
 * targets, so layOut has to come first. The side columns are plain lists whose order decides both
 * the stacking and the order of flight.
 */
#include "app/TitleScene.h"

#include "app/GameConfigure.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Transition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "engine/platform/Device.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/CrossPromoDataMgr.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/MapScene.h"

namespace {
const char* const kBackgroundFrame = "images/title/background.png";
const char* const kNameFrame = "images/title/title_namegame.png";
const char* const kPlayFrame = "images/btn/btn_play.png";
const char* const kSoundOnFrame = "images/btn/btn_sound.png";
const char* const kSoundOffFrame = "images/btn/btn_nosound.png";
const char* const kMusicOnFrame = "images/btn/btn_music.png";
const char* const kMusicOffFrame = "images/btn/btn_nomusic.png";
const char* const kRateFrame = "images/btn/btn_rate.png";
const char* const kFacebookFrame = "images/btn/btn_facebook_1.png";
const char* const kControlFrame = "images/control/btn_control.png";
const char* const kMoreGameFrame = "images/btn/btn_moregame.png";
// Marks for the two columns: flyInButtons sets them and reads them back to choose the edge a
// button comes from.
const char* const kLeftName = "l";
const char* const kRightName = "r";

constexpr float kSelectedScaleRatio = 1.1f;
constexpr unsigned kOnIndex = 0;
// Picture pixels.
constexpr float kNameAboveMiddlePx = 75.f;
// The play button's top edge ends up this far above the middle of the window. The name's lower
// edge lies 75 above it, which leaves 60 between the two whatever their heights.
constexpr float kPlayIntoMiddlePx = 15.f;
constexpr float kCornerMarginPx = 20.f;
constexpr float kColumnGapPx = 10.f;
// The side buttons start small and half a turn back, from two of their
// widths beyond the screen's edge.
constexpr float kFlyInFromScale = 0.3f;
constexpr float kFlyInFromRotation = -180.f;
constexpr float kFlyInFromWidths = 2.f;

float px(float pixels) { return UiMetrics::px(pixels); }

// `item` centred under `above`'s box, at `above`'s x, `gap` lower.
void placeBelow(qe::Node* item, const qe::Node* above, float gap) {
    // Both boxes include the current scale, so scale first and place afterwards. With the upper
    // box ending at y 200, an item 40 high and a gap of 10, the centre goes to 170 and the item's
    // top to 190.
    item->setPosition(above->getPositionX(),
                      above->getBoundingBox().getMinY() - item->getBoundingBox().size.height * 0.5f - gap);
}
} // namespace

TitleScene::TitleScene() { qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

TitleScene* TitleScene::create() {
    auto* scene = new TitleScene();
    return qe::createWith(scene, scene->init());
}

bool TitleScene::init() {
    if (!Scene::init()) return false;
    if (!createElements()) return false;
    layOut();
    // Registered after the elements exist, since layOut uses them without null checks. Without the
    // reset a second layout would measure scaled boxes: a background 400 wide, scaled by 2 for a
    // window of 800, would get 1000 / 800 = 1.25 for a window of 1000 and cover only 500 of it.
    qe::Director::onResized(this, [this] {
        // The layout scales from the pictures' own sizes.
        for (qe::Node* node : {static_cast<qe::Node*>(background), static_cast<qe::Node*>(rateButton),
                               static_cast<qe::Node*>(facebookButton)})
            node->setScale(1.f);
        layOut();
    });
    return true;
}

bool TitleScene::createElements() {
    background = qe::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    name = qe::Sprite::createWithSpriteFrameName(kNameFrame);
    auto button = [this](const char* frame, void (TitleScene::*handler)(qe::Ref*)) {
        return MenuItemSpriteFrame::create(frame, [this, handler](qe::Ref* sender) { (this->*handler)(sender); });
    };
    playButton = button(kPlayFrame, &TitleScene::onBtnStartTouched);
    rateButton = button(kRateFrame, &TitleScene::onBtnRateTouched);
    facebookButton = button(kFacebookFrame, &TitleScene::onBtnFacebookTouched);
    controlLayoutButton = button(kControlFrame, &TitleScene::onBtnControlLayoutSettingTouched);
    moreGameButton = button(kMoreGameFrame, &TitleScene::onBtnMoreGameTouched);
    SoundManager* sound = SoundManager::getInstance();
    soundToggle = MenuHelper::createOnOffSwitch(kSoundOnFrame, kSoundOffFrame, !sound->isSoundEnabled(),
                                                [this](qe::Ref* sender) { onBtnSoundTouched(sender); });
    musicToggle = MenuHelper::createOnOffSwitch(kMusicOnFrame, kMusicOffFrame, !sound->isBackgroundMusicEnabled(),
                                                [this](qe::Ref* sender) { onBtnMusicTouched(sender); });
    // Has to come before Menu::create, whose argument list ends at the first nullptr: a missing
    // button there would also cut off those after it. Nothing has been added to the scene yet when
    // this fails.
    if (!background || !name || !playButton || !rateButton || !facebookButton || !controlLayoutButton ||
        !moreGameButton || !soundToggle || !musicToggle)
        return false;
    MenuHelper::applySelectedAction({playButton, rateButton, facebookButton, controlLayoutButton, moreGameButton},
                                    kSelectedScaleRatio, qe::Color3B::GRAY);
    playButton->setTag(kPlayTag);
    playButton->setFocusPreferred(true);
    menu = qe::Menu::create(playButton, musicToggle, controlLayoutButton, moreGameButton, soundToggle, rateButton,
                            facebookButton, nullptr);
    // With the menu at the origin, the positions layOut gives its items are window positions, like
    // those of the background and the name.
    menu->setPosition(0.f, 0.f);
    addChild(background, 0, kBackgroundTag);
    addChild(name, 1, kNameTag);
    addChild(menu, 2, kMenuTag);
    // layOut puts the sound switch in the corner and hangs each later entry under the one before,
    // so that switch has to stay first here, as the rate button has to in the right column.
    leftColumnButtons = {soundToggle, musicToggle, controlLayoutButton, moreGameButton};
    rightColumnButtons = {rateButton, facebookButton};
    return true;
}

void TitleScene::layOut() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size win = director->getWinSize();
    // The side columns keep to the safe area, clear of notches and rounded corners; the
    // background, the name and the play button are placed by the whole window.
    const qe::Rect safe = director->getSafeAreaRect();
    const float cx = win.width * 0.5f, cy = win.height * 0.5f;

    background->setPosition(cx, cy);
    const float backgroundWidth = background->getBoundingBox().size.width;
    // Never scaled down: a wider picture is cropped at the sides.
    if (backgroundWidth > 0.f && backgroundWidth <= win.width) background->setScale(win.width / backgroundWidth);
    name->setPosition(cx, cy + name->getBoundingBox().size.height * 0.5f + px(kNameAboveMiddlePx));
    playButton->setPosition(cx, cy - playButton->getBoundingBox().size.height * 0.5f + px(kPlayIntoMiddlePx));

    const float rateHeight = rateButton->getBoundingBox().size.height;
    if (rateHeight > 0.f) {
        // Makes the rate button as tall as the sound switch: 60 over 80 gives 0.75. The other
        // button takes the same factor, not one from its own height. This comes before the right
        // column is placed, which measures the scaled boxes.
        const float scale = soundToggle->getBoundingBox().size.height / rateHeight;
        rateButton->setScale(scale);
        facebookButton->setScale(scale);
    }

    const qe::Size sound = soundToggle->getBoundingBox().size;
    soundToggle->setPosition(safe.getMinX() + px(kCornerMarginPx) + sound.width * 0.5f,
                             safe.getMaxY() - px(kCornerMarginPx) - sound.height * 0.5f);
    for (size_t i = 1; i < leftColumnButtons.size(); ++i)
        placeBelow(leftColumnButtons[i], leftColumnButtons[i - 1], px(kColumnGapPx));
    const qe::Size rate = rateButton->getBoundingBox().size;
    rateButton->setPosition(safe.getMaxX() - px(kCornerMarginPx) - rate.width * 0.5f,
                            safe.getMaxY() - px(kCornerMarginPx) - rate.height * 0.5f);
    placeBelow(facebookButton, rateButton, px(kColumnGapPx));
}

void TitleScene::onEnter() {
    Scene::onEnter();
    Native::ApplovinAds::getInstance()->showBannerWhen(AdsRemoteConfig::getInstance()->isAdsEnabled());
    checkSoundAndMusic();
    flyInButtons();
}

void TitleScene::onExit() {
    // Frames and picture sit in separate caches, so both are cleared. The next title scene loads
    // the sheet again in its constructor.
    qe::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    qe::TextureCache::getInstance()->removeTextureForKey(kSheetTexture);
    Scene::onExit();
}

void TitleScene::flyInButtons() {
    for (qe::Node* button : leftColumnButtons) button->setName(kLeftName);
    for (qe::Node* button : rightColumnButtons) button->setName(kRightName);
    std::vector<qe::Node*> flying = leftColumnButtons;
    flying.insert(flying.end(), rightColumnButtons.begin(), rightColumnButtons.end());
    const float windowWidth = qe::Director::getInstance()->getWinSize().width;
    float delay = 0.f;
    for (qe::Node* button : flying) {
        if (button->getTag() == kPlayTag) continue;
        // Adds up over both columns: the first button starts after 0.2 s, the sixth after 1.2 s,
        // and the last one lands at 2.0 s.
        delay += kFlyInStepSeconds;
        // The resting values are read before the button is moved, shrunk and turned below, because
        // they are the targets of its flight.
        const qe::Vec2 rest = button->getPosition();
        const float rotation = button->getRotation();
        const float scale = button->getScale();
        const float width = button->getBoundingBox().size.width;
        // For a button 50 wide in a window of 480, the left column starts at x -100 and the right
        // one at 580.
        const float outside = button->getName() == kLeftName ? -kFlyInFromWidths * width
                                                              : windowWidth + kFlyInFromWidths * width;
        button->setPosition(outside, rest.y);
        button->setScale(kFlyInFromScale);
        button->setRotation(kFlyInFromRotation);
        // Move, scale and turn run together after the delay. The back easing carries position and
        // size a little past their targets before they settle; the exponential easing slows the
        // turn without passing its target.
        button->runAction(qe::Sequence::create(
            qe::DelayTime::create(delay),
            qe::Spawn::create(qe::EaseBackOut::create(qe::MoveTo::create(kFlyInSeconds, rest)),
                              qe::EaseBackOut::create(qe::ScaleTo::create(kFlyInSeconds, scale)),
                              qe::EaseExponentialOut::create(qe::RotateTo::create(kFlyInSeconds, rotation)), nullptr),
            nullptr));
    }
}

void TitleScene::checkSoundAndMusic() { SoundManager::getInstance()->followMusicSwitch(kTitleMusic); }

// --- Buttons --------------------------------------------------------------------------

void TitleScene::onBtnStartTouched(qe::Ref* sender) {
    // Stops a second tap during the fade from asking for another map scene.
    MenuHelper::setMenuEnabledForRef(sender, false);
    SoundManager::getInstance()->playSound(kButtonSound);
    qe::Director::getInstance()->replaceScene(qe::TransitionFade::create(kFadeToMapSeconds, MapScene::create()));
}

void TitleScene::onBtnSoundTouched(qe::Ref* sender) {
    // The click is asked for first: switching sound on is silent, switching
    // it off is heard to its end.
    SoundManager* sound = SoundManager::getInstance();
    const int click = sound->playSound(kButtonSound);
    auto* toggle = dynamic_cast<qe::MenuItemToggle*>(sender);
    if (!toggle) return;
    // The index is taken as the new state, so the switch must have flipped before it calls this
    // handler. The click's id goes along so that this one sound can be told from the rest.
    sound->setSoundEnable(toggle->getSelectedIndex() == kOnIndex, click);
    checkSoundAndMusic();
}

void TitleScene::onBtnMusicTouched(qe::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playSound(kButtonSound);
    auto* toggle = dynamic_cast<qe::MenuItemToggle*>(sender);
    if (!toggle) return;
    sound->setBackgroundMusicEnable(toggle->getSelectedIndex() == kOnIndex);
    checkSoundAndMusic();
}

// The menu stays enabled here, unlike after the play button, since the title scene remains in
// place.
void TitleScene::onBtnRateTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    GameEventLogs::getInstance()->touchRateAppButtonAtTitle();
    Native::rateApp();
}

void TitleScene::onBtnFacebookTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    GameEventLogs::getInstance()->openFacebookPage();
    qe::Device::openURL(GameConfigure::getInstance()->getSocialPageUrl());
}

void TitleScene::onBtnControlLayoutSettingTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    // Above every title element; it removes itself when closed.
    if (LayoutSettingLayer* editor = LayoutSettingLayer::create()) addChild(editor, kEditorZ);
}

void TitleScene::onBtnMoreGameTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    CrossPromoDataMgr::openPanel();
}
