/*
 * Shakes items loose around the hero while the boost runs and shows two pulsing pictures above his
 * head. reset restarts the time and the bobbing, switchOn and switchOff add and remove the
 * pictures, and update runs the drop, the bob and the placement in that order. The pictures are
 * siblings of the hero, so they must be placed again each step.
 */
#include "actors/BoostWeightComp.h"

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "actors/ItemSweep.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInterval.h"
#include "level/GameLayer.h"

namespace {

constexpr float kFadeSeconds = 0.5f;  // each way
constexpr uint8_t kFadedOpacity = 100;
constexpr uint8_t kFullOpacity = 255;

// The picture, fading in and out forever, under the hero; null without its frame.
qe::Sprite* addPulsingUnder(Player& hero, const char* frame) {
    qe::Node* parent = hero.getParent();
    if (!parent) return nullptr;
    qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->runAction(qe::RepeatForever::create(qe::Sequence::create(
        qe::FadeTo::create(kFadeSeconds, kFadedOpacity), qe::FadeTo::create(kFadeSeconds, kFullOpacity), nullptr)));
    parent->addChild(sprite, hero.getLocalZOrder() - 1);
    return sprite;
}

// Takes the owner's pointer by reference so that it ends up null, which switchOn reads as "not
// there yet".
void removeSprite(qe::RefPtr<qe::Sprite>& sprite) {
    if (!sprite) return;
    sprite->removeFromParentAndCleanup(true);
    sprite.reset();
}

} // namespace

BoostWeightComp* BoostWeightComp::create() { return createNamed(new BoostWeightComp(), COMPONENT_NAME); }

void BoostWeightComp::reset() {
    timeLeft = DURATION_SECONDS;
    bobUp = true;
    // With a content scale of 2 the bob starts at -2.5 and turns at 5 and -5.
    bobOffset = BOB_START / contentScale();
    PlayerBoostComp::reset();
}

void BoostWeightComp::switchOn() {
    // Each picture is tested on its own: one that exists is not doubled, and one that could not be
    // made is tried again at the next switch-on.
    if (!weightSprite) weightSprite = addPulsingUnder(*hero, WEIGHT_FRAME);
    if (!bobSprite) bobSprite = addPulsingUnder(*hero, BOB_FRAME);
}

void BoostWeightComp::switchOff() {
    removeSprite(weightSprite);
    removeSprite(bobSprite);
}

void BoostWeightComp::update(float dt) {
    PlayerBoostComp::update(dt);
    if (!isEnabled() || !hero) return;
    dropItems();
    bob();
    placeSprites();
}

void BoostWeightComp::dropItems() {
    GameLayer* layer = itemsweep::gameLayerOf(*hero);
    if (!layer) return;
    const qe::Size window = qe::Director::getInstance()->getWinSize();
    const qe::Vec2 at = layer->getPosition();
    // The width grows by the same share as the left edge moves out, so the right edge stays at the
    // screen's. With a 1000 x 600 window and the layer at (-2000, 0), the area runs from x 1700 to
    // 3000 and from y 0 to 900.
    const qe::Rect area(-at.x - LEFT_WIDENING_OF_WIDTH * window.width, -at.y,
                        (1.f + LEFT_WIDENING_OF_WIDTH) * window.width, HEIGHT_OF_WINDOW * window.height);
    TiledLayer* items = itemsweep::itemLayerOf(*layer);
    qe::Vector<StaticItemSprite*> dropped = itemsweep::takeItemsOut(items, itemsweep::visibleTilesIn(*hero, items, area));
    for (StaticItemSprite* item : dropped) item->changeToMovingItemSprite();
}

void BoostWeightComp::bob() {
    if (!weightSprite) return;
    const float limit = BOB_LIMIT / contentScale();
    // Moves one point per call whatever dt is. At scale 1 it takes 15 steps from -5 up to 10, then
    // 20 steps down to -10.
    bobOffset += bobUp ? BOB_STEP : -BOB_STEP;
    // Clamping stops an overshoot when the limit is not a whole number of steps away: at scale 4
    // the offset would go from 1.75 to 2.75 and is held at 2.5.
    if (bobUp && bobOffset >= limit) {
        bobUp = false;
        bobOffset = limit;
    }
    if (!bobUp && bobOffset <= -limit) {
        bobOffset = -limit;
        bobUp = true;
    }
}

void BoostWeightComp::placeSprites() {
    if (!weightSprite) return;
    const qe::Rect head = hero->getBoundingBox();
    const double scale = contentScale();
    // Half the picture's height is added because the sprite is placed by its centre. With the
    // head's top at 100, a picture 40 high and scale 1, the centre is at 140 and the lower edge 20
    // above the head.
    const double hang = double(head.getMaxY()) + double(weightSprite->getBoundingBox().size.height) * 0.5 +
                        double(HANG_ABOVE_HEAD) / scale;
    weightSprite->setPosition(head.getMidX(), float(hang));
    if (bobSprite)
        bobSprite->setPosition(float(double(head.getMidX()) - double(BOB_SHIFT_LEFT) / scale),
                               float(hang + double(bobOffset)));
}
