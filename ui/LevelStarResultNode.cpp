/*
 * Shows a result as up to three stars that fly onto a board one after another. init stacks three
 * hidden star pictures exactly over the board picture and takes the board's size as its own.
 * actionShow then moves, spins and reveals as many of them as were earned, in the order of the
 * stars vector, which holds the same sprites as the three named fields.
 */
#include "ui/LevelStarResultNode.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "platform/GameEventLogs.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kStarSound = "sound_getstar.mp3";
// Each star rises from below its place to above the board's centre, then settles (px).
constexpr float kRiseFromPx = 250.f;
constexpr float kPeakAbovePx = 85.f;
} // namespace

LevelStarResultNode* LevelStarResultNode::create() {
    auto* node = new LevelStarResultNode();
    return qe::createWith(node, node->init());
}

bool LevelStarResultNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    starBoard = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_star_0.png");
    star1 = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_star_1.png");
    star2 = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_star_2.png");
    star3 = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_star_3.png");
    if (!starBoard || !star1 || !star2 || !star3) return false;
    stars = {star1, star2, star3};
    const qe::Size size = starBoard->getContentSize();
    setContentSize(size);
    const qe::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    starBoard->setPosition(centre);
    addChild(starBoard);
    for (qe::Sprite* star : stars) {
        star->setPosition(centre);
        star->setVisible(false);
        addChild(star);
    }
    // Reached only when every picture has loaded, so a failed init does not get here.
    GameEventLogs::getInstance()->checkAndShowInterstitial();
    return true;
}

// Star i waits i times 1.5 s, so three stars set off at 0, 1.5 and 3 s. A flight lasts 2 s, up and
// back, so the next star starts while the one before still settles. The sum returned for three is
// 4.5 s, half a second before the last star lands.
float LevelStarResultNode::actionShow(unsigned int count) {
    if (count < 1 || count > stars.size()) return 0.f;
    const qe::Vec2 peak(starBoard->getPositionX(), starBoard->getPositionY() + UiMetrics::px(kPeakAbovePx));
    float delay = 0.f;
    for (unsigned int i = 0; i < count; ++i) {
        qe::Sprite* star = stars[i];
        const qe::Vec2 place = starBoard->getPosition();  // every star overlays the board
        // Turning from -540 degrees back to 0 makes one and a half turns.
        star->setRotation(kStartRotation);
        star->setScale(kStartScale);
        star->setOpacity(kStartOpacity);
        star->setPosition(place.x, place.y - UiMetrics::px(kRiseFromPx));
        auto* flight = qe::Sequence::create(
            qe::CallFunc::create([] { SoundManager::getInstance()->playSound(kStarSound, false); }),
            qe::EaseExponentialOut::create(qe::MoveTo::create(kFlySeconds, peak)),
            qe::EaseExponentialOut::create(qe::MoveTo::create(kFlySeconds, place)), nullptr);
        // Show comes after the delay, so a waiting star stays hidden at its starting place.
        star->runAction(qe::Sequence::create(
            qe::DelayTime::create(delay),
            qe::Spawn::create(qe::Show::create(), qe::FadeIn::create(kFlySeconds), qe::ScaleTo::create(kFlySeconds, 1.f),
                              qe::RotateTo::create(kSpinSeconds, 0.f), flight, nullptr),
            nullptr));
        delay += kSecondsPerStar;
    }
    return delay;
}
