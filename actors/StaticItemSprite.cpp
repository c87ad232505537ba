/*
 * Builds a collectable from its type, keeps its box and its sprite in step at creation, and
 * handles the ways it leaves the level. The magnet path attaches a pull component and polls each
 * frame until the item is close enough for the hero to eat it. The weight path puts a falling item
 * in its place. Both end with the item leaving its parent, and onExit then launches whatever coins
 * a treasure still holds, so coins that should stay unlaunched must be moved out first.
 */
#include "actors/StaticItemSprite.h"

#include "actors/MovingItemSprite.h"
#include "actors/Player.h"
#include "actors/TreasureCoinSprite.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "level/GameLayer.h"
#include "level/MoveToTargetComp.h"
#include "map/Tile.h"
#include "map/TiledMap.h"
#include "toolkit/AnimateCreator.h"

#include <array>

namespace {

const char* const kMagnetKey = "StaticItemSprite::scheduleMoveToPlayer";
const char* const kCoinFramePattern = "images/tile/coin_%d.png";
constexpr int kCoinFirstFrame = 1;
constexpr int kCoinLastFrame = 6;
// Marks the spin so that onEnter can tell whether one is already running.
constexpr int kCoinSpinTag = 0x7107;

// Indexed by ItemType.
const std::array<const char*, 10> kItemFrames = {
    "images/tile/coin_1.png",          "images/tile/item_bullet.png",       "images/tile/item_extratime.png",
    "images/tile/item_life.png",       "images/tile/item_magnet.png",       "images/tile/item_shield.png",
    "images/tile/item_springshoes.png", "images/tile/item_speedupshoes.png", "images/tile/item_treasure.png",
    "images/tile/item_wieght_1.png",
};

} // namespace

// The table has ten pictures, so types 0 to 9 pass; -1 or 10 gives null, which makes initItem fail
// and create return null.
const char* StaticItemSprite::frameForType(int type) {
    if (type < 0 || type >= int(kItemFrames.size())) return nullptr;
    return kItemFrames[size_t(type)];
}

qe::Action* StaticItemSprite::createCoinSpin(float frameSeconds) {
    qe::Animate* spin = AnimateCreator::createAnimate(kCoinFramePattern, kCoinFirstFrame, kCoinLastFrame, frameSeconds);
    if (!spin) return nullptr;
    qe::Action* forever = qe::RepeatForever::create(spin);
    forever->setTag(kCoinSpinTag);
    return forever;
}

StaticItemSprite* StaticItemSprite::create(const int& type, const int& column_, const int& row_,
                                           const qe::Vec2& centre) {
    auto* item = new StaticItemSprite();
    return qe::createWith(item, item->initItem(type, column_, row_, centre));
}

StaticItemSprite::~StaticItemSprite() = default;

bool StaticItemSprite::initItem(int type, int column_, int row_, const qe::Vec2& centre) {
    const char* frame = frameForType(type);
    if (!frame || !initWithSpriteFrameName(frame)) return false;
    column = column_;
    row = row_;
    itemType = type;
    // The box keeps its bottom-left corner while the sprite is placed by its centre: a 40 by 40
    // picture centred at (100, 60) gets its box at (80, 40).
    size = getBoundingBox().size;
    position = qe::Vec2(centre.x - size.width / 2, centre.y - size.height / 2);
    setPosition(centre);
    return true;
}

void StaticItemSprite::onEnterGameViewArea() {
    StaticObject::onEnterGameViewArea();
    if (!alwaysActive) setVisible(true);
}

void StaticItemSprite::onExitGameViewArea() {
    StaticObject::onExitGameViewArea();
    if (!alwaysActive) setVisible(false);
}

void StaticItemSprite::onEnter() {
    qe::Sprite::onEnter();
    // An item can enter a scene more than once; without the tag check each entry would stack
    // another endless spin.
    if (itemType != ITEM_COIN || getActionByTag(kCoinSpinTag)) return;
    if (qe::Action* spin = createCoinSpin(COIN_SPIN_FRAME_SECONDS)) runAction(spin);
}

void StaticItemSprite::onExit() {
    qe::Sprite::onExit();
    // releaseCoins empties the list, so leaving a second time launches nothing.
    if (itemType == ITEM_TREASURE) TreasureCoinSprite::releaseCoins(treasureCoins, getPosition());
}

bool StaticItemSprite::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    // Undoes any per-frame update the base call may have started, so the item's components stay
    // idle until the magnet asks for them.
    unscheduleUpdate();
    return added;
}

// --- Magnet --------------------------------------------------------------------------

void StaticItemSprite::moveToPlayerByMagnet(Player* hero) {
    auto* pull = dynamic_cast<MoveToTargetComp*>(getComponent(MoveToTargetComp::COMPONENT_NAME));
    if (!pull) pull = MoveToTargetComp::create(hero);
    if (!pull) return;
    pull->setAcceleration(MAGNET_ACCELERATION);
    // The update has to be scheduled after the add, because addComponent cancels it; in the
    // reverse order the pull would not tick.
    if (addComponent(pull)) scheduleUpdate();
    magnetTarget = hero;
    schedule([this](float dt) { scheduleMoveToPlayer(dt); }, kMagnetKey);
}

void StaticItemSprite::scheduleMoveToPlayer(float) {
    if (!magnetTarget) {
        unschedule(kMagnetKey);
        return;
    }
    // Both positions are relative to their parents, so the test needs item and hero in the same
    // coordinate space. A distance of exactly 1 counts as arrived.
    if (magnetTarget->getPosition().distance(getPosition()) > MAGNET_ARRIVAL_DISTANCE) return;
    // The check stops before the hero eats the item, since the item stays in the scene for another
    // 0.1 seconds and would otherwise be eaten again.
    unschedule(kMagnetKey);
    magnetTarget->eatItem(itemType);
    runAction(qe::Sequence::create(qe::DelayTime::create(MAGNET_REMOVE_DELAY), qe::RemoveSelf::create(), nullptr));
    magnetTarget = nullptr;
}

// --- Weight --------------------------------------------------------------------------

void StaticItemSprite::changeToMovingItemSprite() {
    // Keeps this item alive until the end, whoever else lets it go.
    qe::RefPtr<StaticItemSprite> keep(this);
    auto* layer = dynamic_cast<GameLayer*>(getParent());
    TiledMap* map = layer ? layer->getTiledMap() : nullptr;
    if (map) {
        MovingItemSprite* falling = MovingItemSprite::create(
            itemType, position.x, position.y, size.width, size.height, 0.f, 0.f, 0.f, 0.f, qe::Vec2::ZERO,
            qe::Size(map->getTileWidth(), map->getTileHeight()), map->getRows(), map->getCols());
        if (falling) {
            layer->addChild(falling, getLocalZOrder());
            layer->getMovingItems().pushBack(falling);
            // The coins change owner before the removal below; left here, a treasure would launch
            // them from onExit at once. If no falling item was made they stay, and that launch
            // does happen.
            falling->treasureCoins.insert(falling->treasureCoins.end(), treasureCoins.begin(), treasureCoins.end());
            treasureCoins.clear();
        }
    }
    removeFromParentAndCleanup(true);
}
