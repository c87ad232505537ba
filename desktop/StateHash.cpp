/*
 * Folds the state of a running level into one 64-bit number, so two runs can be compared by
 * comparing numbers. levelStateHash feeds a single Hasher with the level's counters, then the
 * player, enemies, platforms, items and bullets, using addBody and addNode for the fields that
 * several kinds of actor share. Order counts: moving, adding or dropping a field changes the
 * results, so compare only hashes made by the same code. Different hashes mean different states;
 * equal ones make equal states very likely, not certain.
 */
#include "desktop/StateHash.h"

#include "actors/Bullet.h"
#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "actors/StaticItemSprite.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"

#include <cstring>

namespace desktop {

namespace {

// FNV-1a over 32-bit words.
class Hasher {
public:
    // Takes the low byte first by shifting, so the machine's byte order has no effect: 0x0102 goes
    // in as 02, 01, 00, 00. The multiplication after each byte makes its place in the sequence
    // count.
    void add(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            _hash ^= (word >> shift) & 0xffu;
            _hash *= 1099511628211ull;
        }
    }
    void add(int value) { add(static_cast<uint32_t>(value)); }
    void add(bool value) { add(value ? 1u : 0u); }
    // Hashes the exact bits, with no tolerance: the smallest rounding difference shows, and 0.0
    // and -0.0 differ although they compare equal.
    void add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(const qe::Vec2& v) {
        add(v.x);
        add(v.y);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 1469598103934665603ull;
};

// Where the picture is and how it is turned: actions move and turn some
// actors, and the turn reaches their bounding boxes.
void addNode(Hasher& h, const qe::Node& node) {
    h.add(node.getPosition());
    h.add(node.getRotation());
    h.add(node.isVisible());
}

// These are the object's own fields; its `position` is hashed apart from the node position that
// addNode adds, so a picture drifting from its object shows up.
void addBody(Hasher& h, const GameObject& o) {
    h.add(o.position);
    h.add(o.velocity);
    h.add(o.dead);
    h.add(o.removed);
    h.add(o.grounded);
    h.add(o.carried);
    h.add(static_cast<int>(o.moveState));
    h.add(o.jumpHoldTime);
    h.add(static_cast<int>(o.animation));
    h.add(o.facing);
    h.add(o.activated);
    h.add(o.inViewArea);
}

} // namespace

uint64_t levelStateHash(const GameLayer& layer) {
    Hasher h;
    // These counters come from the shared LevelData and not from `layer`, so the two must belong
    // to the same level.
    const LevelData* level = LevelData::getInstance();
    h.add(level->coins);
    h.add(level->timeRemaining);
    h.add(level->lives);
    h.add(level->bullets);
    h.add(static_cast<int>(layer.getPlayState()));
    if (const Player* p = layer.getPlayer()) {
        addBody(h, *p);
        addNode(h, *p);
        h.add(p->jumpCount);
        h.add(p->invulnerableTime);
        h.add(p->springLaunchTime);
        h.add(p->shieldTime);
        h.add(p->speedMultiplier);
        h.add(p->jumpMultiplier);
        h.add(p->onPlatform);
    }
    // The count goes in before the entries, so a change in their number is hashed in its own
    // right. Entries follow in list order and by their fields, never by pointer, as addresses
    // differ between runs.
    h.add(static_cast<int>(layer.getEnemies().size()));
    for (const Enemy* e : layer.getEnemies()) {
        addBody(h, *e);
        addNode(h, *e);
        h.add(e->chasing);
        h.add(e->returning);
        h.add(e->chaseSpeed);
        h.add(e->restTime);
        h.add(e->alertTime);
        h.add(e->chaseTime);
        h.add(e->shellTime);
        h.add(e->harmlessTime);
        h.add(e->hopCountdown);
    }
    h.add(static_cast<int>(layer.getStaticEnemies().size()));
    // No addBody here: the fields that drive these enemies, such as `phase` and `waitTime`, are
    // added one by one.
    for (const StaticEnemy* s : layer.getStaticEnemies()) {
        addNode(h, *s);
        h.add(s->position);
        h.add(s->dead);
        h.add(s->removed);
        h.add(s->phase);
        h.add(s->waitTime);
        h.add(s->reach);
        h.add(s->animClock);
    }
    h.add(static_cast<int>(layer.getPlatforms().size()));
    for (const Platform* p : layer.getPlatforms()) {
        addNode(h, *p);
        h.add(p->position);
        h.add(p->velocity);
        h.add(p->removed);
        h.add(p->solid);
        h.add(p->heroStanding);
        h.add(p->hiding);
        h.add(p->pathIndex);
        h.add(p->standTime);
    }
    const auto& items = layer.getMovingItems();
    h.add(static_cast<int>(items.size()));
    for (const MovingItemSprite* m : items) {
        addBody(h, *m);
        addNode(h, *m);
    }
    // Each bullet in the list is hashed whether or not it is in flight, so the values left in a
    // resting one count as well.
    for (const Bullet* b : layer.getBullets()) {
        addNode(h, *b);
        h.add(b->inFlight);
        h.add(b->position);
        h.add(b->velocity);
    }
    h.add(static_cast<int>(layer.getStaticItems().size()));
    for (const StaticItemSprite* s : layer.getStaticItems()) {
        addNode(h, *s);
        h.add(s->position);
    }
    return h.value();
}

} // namespace desktop
