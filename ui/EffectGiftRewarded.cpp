/*
 * Shows a gift of gems over the running scene and credits the gems to the player. show builds the
 * effect, gives it the purchase token and adds it to the scene; entering the stage then plays the
 * sound, starts the timed fade and calls credit. credit pays at the start of the animation, not at
 * its end, and does so once per effect. With a token it pays through creditPurchase, without one
 * it adds to the count directly.
 */
#include "ui/EffectGiftRewarded.h"

#include "data/UserData.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Label.h"
#include "toolkit/AnimateCreator.h"
#include "toolkit/SoundManager.h"
#include "ui/NumberLabel.h"

#include <cstdio>

namespace {
const char* const kGlowFrames = "images/select_world/effect/daily_bonus_effect_1_%d.png";
const char* const kGemFrame = "images/select_world/effect/daily_bonus_effect_2.png";
const char* const kSparkleFrames = "images/select_world/effect/daily_bonus_effect_3_%d.png";
const char* const kAmountFont = "images/font_number_9.fnt";
const char* const kAmountPage = "images/font_number_9.png";
constexpr int kFirstFrame = 1, kLastFrame = 3;
constexpr float kAmountScale = 1.5f;

// A sprite cycling through frames 1 to 3 for ever; null when they are missing.
qe::Sprite* createCycling(const char* pattern) {
    // The pattern is used twice, for the first picture and for the whole cycle, so it must hold
    // exactly one %d.
    char first[128];
    std::snprintf(first, sizeof first, pattern, kFirstFrame);
    qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName(first);
    qe::Animate* animate = AnimateCreator::createAnimate(pattern, kFirstFrame, kLastFrame, EffectGiftRewarded::kFrameSeconds);
    if (!sprite || !animate) return nullptr;
    sprite->runAction(qe::RepeatForever::create(animate));
    return sprite;
}
} // namespace

EffectGiftRewarded* EffectGiftRewarded::create(unsigned int amount) {
    auto* effect = new EffectGiftRewarded();
    return qe::createWith(effect, effect->initWithGems(amount));
}

EffectGiftRewarded* EffectGiftRewarded::show(unsigned int amount) { return show(amount, std::string()); }

EffectGiftRewarded* EffectGiftRewarded::show(unsigned int amount, const std::string& token) {
    EffectGiftRewarded* effect = create(amount);
    if (!effect) return nullptr;
    // Must precede addChild: in a running scene that call enters the effect at once, and credit
    // would find no token.
    effect->purchaseToken = token;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size win = director->getWinSize();
    effect->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Without a running scene the effect is returned off stage, and its gems stay uncredited until
    // it enters one.
    if (qe::Scene* scene = director->getRunningScene()) scene->addChild(effect, kShowZOrder);
    return effect;
}

bool EffectGiftRewarded::initWithGems(unsigned int amount) {
    if (!ModalPopUp::init()) return false;
    gems = amount;
    // The longest text is "+4294967295", 11 characters and the end mark.
    char text[32];
    std::snprintf(text, sizeof text, "+%u", amount);
    glow = createCycling(kGlowFrames);
    gem = qe::Sprite::createWithSpriteFrameName(kGemFrame);
    sparkle = createCycling(kSparkleFrames);
    amountLabel = NumberLabel::create(kAmountFont, kAmountPage, text, qe::TextHAlignment::LEFT);
    if (!glow || !gem || !sparkle || !amountLabel) return false;
    amountLabel->setScale(kAmountScale);

    // The safe area, not the window, is what the effect covers and centres on.
    const qe::Size safe = qe::Director::getInstance()->getSafeAreaRect().size;
    constexpr float kDimSpan = 3.f;
    _dimmingLayer->setContentSize(qe::Size(safe.width * kDimSpan, safe.height * kDimSpan));
    // For a safe area of 1000 by 600 the layer is 3000 by 1800 with its corner at -1500, -900, so
    // its middle lies on its parent's origin.
    _dimmingLayer->setPosition(-safe.width * kDimSpan * 0.5f, -safe.height * kDimSpan * 0.5f);
    setContentSize(safe);
    // The panel's origin is the effect's centre.
    _container->setPosition(safe.width * 0.5f, safe.height * 0.5f);
    for (qe::Node* child : std::initializer_list<qe::Node*>{glow, gem, sparkle, amountLabel}) _container->addChild(child);
    // Measured after setScale, since the bounding box includes the scale of 1.5.
    const qe::Size label = amountLabel->getBoundingBox().size;
    amountLabel->setPosition(gem->getBoundingBox().getMaxX() - label.width * 0.5f, -label.height * 0.5f);
    return true;
}

void EffectGiftRewarded::onEnter() {
    SoundManager::getInstance()->playSound(kSound);
    ModalPopUp::onEnter();
    // Without the cascade the fade would change the panel alone and leave its sprites at full
    // opacity.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _container->setCascadeColorEnabled(true);
    _container->setCascadeOpacityEnabled(true);
    auto* fadeAway = qe::Sequence::create(qe::DelayTime::create(kAfterOpenSeconds), qe::DelayTime::create(kStaySeconds),
                                          qe::FadeOut::create(kFadeSeconds), qe::Hide::create(),
                                          qe::RemoveSelf::create(true), nullptr);
    // A running action has one target, so the panel needs its own copy.
    _container->runAction(fadeAway->clone());
    runAction(fadeAway);
    credit();
}

void EffectGiftRewarded::credit() {
    // Entering again (moved to another parent, a scene coming back) must not pay twice.
    if (credited) return;
    // Raised before the user data is touched, so a call back into the effect finds it paid
    // already.
    credited = true;
    UserData* user = UserData::getInstance();
    if (!purchaseToken.empty()) {
        user->creditPurchase(purchaseToken, gems);
        return;
    }
    user->setPlayerDiamond(user->getPlayerDiamonds() + gems);
}
