/*
 * Draws items towards the hero while the boost runs and keeps an aura behind him. reset loads the
 * duration, switchOn builds the aura, update moves it and repeats the pull each step, and
 * switchOff takes it away. The aura is a sibling of the hero, not his child, so it stays with him
 * only because update copies his position.
 */
#include "actors/BoostMagnetComp.h"

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "actors/ItemSweep.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "level/GameLayer.h"

namespace {

constexpr float kTurnSeconds = 2.f;   // one full turn
constexpr float kTurnDegrees = 360.f;
constexpr float kPulseSeconds = 0.8f;  // each way
constexpr float kPulseLargeScale = 1.5f;
constexpr float kPulseSmallScale = 0.5f;
constexpr float kFadeSeconds = 0.5f;  // each way
constexpr uint8_t kFadedOpacity = 100;
constexpr uint8_t kFullOpacity = 255;

// Three endless actions run side by side with different periods: a turn of 2 s, a pulse of 1.6 s
// and a fade of 1 s.
void runAura(qe::Sprite* aura) {
    aura->runAction(qe::RepeatForever::create(qe::RotateBy::create(kTurnSeconds, kTurnDegrees)));
    aura->runAction(qe::RepeatForever::create(qe::Sequence::create(
        qe::ScaleTo::create(kPulseSeconds, kPulseLargeScale), qe::ScaleTo::create(kPulseSeconds, kPulseSmallScale),
        nullptr)));
    aura->runAction(qe::RepeatForever::create(qe::Sequence::create(
        qe::FadeTo::create(kFadeSeconds, kFadedOpacity), qe::FadeTo::create(kFadeSeconds, kFullOpacity), nullptr)));
}

} // namespace

BoostMagnetComp* BoostMagnetComp::create() { return createNamed(new BoostMagnetComp(), COMPONENT_NAME); }

void BoostMagnetComp::reset() {
    timeLeft = secondsFromMillis(UserData::getInstance()->playerMagnetForCurrentLevel());
    PlayerBoostComp::reset();
}

void BoostMagnetComp::switchOn() {
    // An aura that is already there is kept, so switching on again does not stack a second one.
    if (effectSprite) return;
    qe::Node* parent = hero->getParent();
    if (!parent) return;
    qe::Sprite* aura = qe::Sprite::createWithSpriteFrameName(EFFECT_FRAME);
    if (!aura) return;
    runAura(aura);
    // One z-order below the hero, so he is drawn in front of it.
    parent->addChild(aura, hero->getLocalZOrder() - 1);
    effectSprite = aura;
}

void BoostMagnetComp::switchOff() {
    if (!effectSprite) return;
    effectSprite->removeFromParentAndCleanup(true);
    // A null pointer is what lets the next switchOn build a new aura.
    effectSprite.reset();
}

void BoostMagnetComp::update(float dt) {
    PlayerBoostComp::update(dt);
    // Checked after the base update, which may have ended the boost in this very step; then
    // nothing more is pulled.
    if (!isEnabled() || !hero) return;
    if (effectSprite) effectSprite->setPosition(hero->getPosition());
    pullItems();
}

void BoostMagnetComp::pullItems() {
    GameLayer* layer = itemsweep::gameLayerOf(*hero);
    if (!layer) return;
    const qe::Size window = qe::Director::getInstance()->getWinSize();
    // The negated layer position is the screen's lower left corner in layer coordinates: a layer
    // at x = -300 gives a visible area starting at x = 300.
    const qe::Vec2 origin = -layer->getPosition();
    const qe::Rect visible(origin.x, origin.y, window.width, window.height);
    const float range = PULL_RANGE_OF_WIDTH * window.width;
    const qe::Vec2 centre = hero->getPosition();
    TiledLayer* items = itemsweep::itemLayerOf(*layer);
    // The limit is inclusive: a window 960 wide gives a range of 720, and an item exactly 720 away
    // still comes.
    auto inRange = [&](const qe::Sprite& tile) { return tile.getPosition().distance(centre) <= range; };
    qe::Vector<StaticItemSprite*> pulled = itemsweep::takeItemsOut(items, itemsweep::visibleTilesIn(*hero, items, visible, inRange));
    // Flights start only after the sweep has gathered its whole list.
    for (StaticItemSprite* item : pulled) item->moveToPlayerByMagnet(hero);
}
