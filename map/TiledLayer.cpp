/*
 * Answers collision queries for the cells of a tile layer, smashes blocks into flying fragments,
 * and keeps nodes linked to its tiles in step with them. Smashing plays the sound, throws the
 * fragments, then hides and removes the block's sprite. That removal goes through removeChild(),
 * where the sprite's components pass visibility and removal on to linked nodes. Cell lookups are
 * checked by validCoord(), so coordinates outside the layer read as empty.
 */
#include "map/TiledLayer.h"

#include "actors/CollisionFlags.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "level/RemoveSubjectComp.h"
#include "level/VisibleSubjectComp.h"
#include "map/CollisionTile.h"
#include "map/Tile.h"
#include "map/TiledSprite.h"
#include "toolkit/GameRandom.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

const char* const kBreakBrickSound = "sounds/sound_break_brick.mp3";

// Blocks whose collision depends on their neighbours, and the slopes that
// turn them into ledges from the right or from the left.
constexpr std::array<int, 11> kEdgeBlocks = {47, 48, 49, 50, 57, 58, 59, 60, 105, 106, 107};
constexpr std::array<int, 8> kLedgeMakersOnTheRight = {3, 4, 11, 12, 16, 21, 95, 97};
// Differs from the right-hand table in two ids: 15 and 25 stand here in place of 12 and 21.
constexpr std::array<int, 8> kLedgeMakersOnTheLeft = {3, 4, 11, 15, 16, 25, 95, 97};

// Fragment pictures of the blocks that have their own, and of all others.
constexpr std::array<int, 4> kBrickFragments = {22, 23, 24, 25};
constexpr std::array<int, 4> kStoneFragments = {62, 63, 64, 66};
constexpr std::array<int, 4> kPlainFragments = {41, 42, 45, 46};

// Fragment flight, in design points (divided by the content scale factor).
constexpr std::array<float, 4> kSpreadX = {-100.f, 100.f, -75.f, 75.f};
constexpr std::array<float, 4> kJumpHeight = {170.f, 170.f, 350.f, 350.f};
constexpr float kFallDepth = 500.f;
constexpr float kSpinDegrees = 900.f;
// Flight time in tenths of a second, and the spread's random share in tenths.
constexpr int kMinFlightTenths = 7, kMaxFlightTenths = 11;
constexpr int kMinSpreadTenths = 9, kMaxSpreadTenths = 11;
constexpr float kFadeShareOfFlight = 0.5f;

// One callback shared by all layers. As a local static it is built on first use, so it can be set
// before any layer exists.
TiledLayer::SoundEffectPlayer& soundEffectPlayer() {
    static TiledLayer::SoundEffectPlayer player;
    return player;
}

template <size_t N>
bool isOneOf(uint32_t gid, const std::array<int, N>& ids) {
    return std::find(ids.begin(), ids.end(), int(gid)) != ids.end();
}

// The game's seedable source, so that a seeded run breaks blocks the same way every time.
int randomBetween(int low, int high) { return GameRandom::nextInt(low, high); }

const std::array<int, 4>& fragmentsOf(int gid) {
    if (gid == TileId::BRICK_BLOCK) return kBrickFragments;
    if (gid == TileId::STONE_BLOCK) return kStoneFragments;
    return kPlainFragments;
}

} // namespace

TiledLayer* TiledLayer::create(qe::TMXTilesetInfo* tileset, qe::TMXLayerInfo* layerInfo, qe::TMXMapInfo* mapInfo) {
    auto* layer = new TiledLayer();
    return qe::createWith(layer, layer->initWithTilesetInfo(tileset, layerInfo, mapInfo));
}

TiledLayer::~TiledLayer() { _maskedNodes.clear(); }

void TiledLayer::setSoundEffectPlayer(SoundEffectPlayer player) { soundEffectPlayer() = std::move(player); }

// --- Cells -----------------------------------------------------------------------

bool TiledLayer::validCoord(const qe::Vec2& coord) const { return validCoord(coord.x, coord.y); }

// Fractions are accepted: in a layer 10 cells wide, x = 9.5 is valid and x = 10 is not.
bool TiledLayer::validCoord(const float& x, const float& y) const {
    return x >= 0.f && y >= 0.f && x < getLayerSize().width && y < getLayerSize().height;
}

uint32_t TiledLayer::getTileGIDAt(const qe::Vec2& coord, uint32_t* flags) const {
    if (!validCoord(coord)) {
        // Cleared so that the caller does not read a stale value for a cell outside the layer.
        if (flags) *flags = 0;
        return 0;
    }
    return TMXLayer::getTileGIDAt(coord, flags);
}

bool TiledLayer::overlapWithTileCoord(const qe::Vec2& coord) const {
    return validCoord(coord) && getTileGIDAt(coord) != 0;
}

// For an empty or outside cell only `gid` and `collidable` are reset; `flags` keeps what it held,
// so read `collidable` first.
void TiledLayer::collisionTileAt(const float& x, const float& y, CollisionTile& out) const {
    out.gid = 0;
    out.collidable = false;
    if (!validCoord(x, y)) return;
    uint32_t gid = getTileGIDAt(qe::Vec2(x, y));
    if (gid == 0) return;
    out.reinit(int(gid), true, 0);
    if (!isOneOf(gid, kEdgeBlocks)) return;
    // Next to a slope on either side an edge block is a ledge; the right side is asked first.
    qe::Vec2 right(x + 1.f, y), left(x - 1.f, y);
    // Replaces the table's flags. With id 12 to its right, block 47 becomes a ledge; with 12 only
    // to its left it stays solid, as 12 is not in the left table.
    if ((validCoord(right) && isOneOf(getTileGIDAt(right), kLedgeMakersOnTheRight)) ||
        (validCoord(left) && isOneOf(getTileGIDAt(left), kLedgeMakersOnTheLeft)))
        out.flags = CollisionFlags::LEDGE;
    else
        out.flags = CollisionFlags::SOLID;
}

// --- Breaking blocks -----------------------------------------------------------------

void TiledLayer::smashTile(const qe::Vec2& coord, const int& gid) {
    if (!validCoord(coord)) return;
    // -1 means "whatever the cell holds". Any other id chooses the fragment pictures, while the
    // sprite removed below is still the cell's own.
    int id = gid == -1 ? int(getTileGIDAt(coord)) : gid;
    if (id == 0) return;
    if (soundEffectPlayer()) soundEffectPlayer()(kBreakBrickSound);
    throwFragments(getPositionAt(coord), id);
    if (qe::Sprite* block = getTileAt(coord)) {
        // Hidden before removal, so that removeChild() copies "hidden" to the nodes shown with the
        // block and shows those tied against it.
        block->setVisible(false);
        removeChild(block, true);
    }
}

void TiledLayer::throwFragments(const qe::Vec2& cellCorner, int gid) {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    const std::array<int, 4>& fragments = fragmentsOf(gid);
    for (size_t k = 0; k < fragments.size(); ++k) {
        TiledSprite* fragment = TiledSprite::create(this, fragments[k]);
        // A missing picture drops this fragment only; the others still fly.
        if (!fragment) continue;
        fragment->setAnchorPoint(qe::Vec2::ANCHOR_MIDDLE);
        const qe::Size& size = fragment->getContentSize();
        // The anchor is the middle, so half the size is added to the corner: a 32 by 32 fragment
        // starts 16 points right of it and 16 above.
        fragment->setPosition(cellCorner + qe::Vec2(size.width * 0.5f, size.height * 0.5f));
        float flight = float(randomBetween(kMinFlightTenths, kMaxFlightTenths)) * 0.1f;
        float spread = float(randomBetween(kMinSpreadTenths, kMaxSpreadTenths)) * 0.1f;
        float spreadX = kSpreadX[k] / scale;
        const qe::Vec2& from = fragment->getPosition();
        // At scale 2, the first fragment with a spread of 0.9 lands 45 points to the left and 250
        // below its start.
        qe::Vec2 target(from.x + spreadX * spread, from.y - kFallDepth / scale);
        auto* flightAction = qe::Spawn::create(qe::RotateTo::create(flight, spreadX > 0.f ? kSpinDegrees : -kSpinDegrees),
                                               qe::JumpTo::create(flight, target, kJumpHeight[k] / scale, 1));
        // The steps run one after another: a flight of 0.8 s is followed by a fade of 0.4 s, and
        // only then does the fragment remove itself.
        fragment->runAction(qe::Sequence::create(flightAction, qe::FadeOut::create(flight * kFadeShareOfFlight),
                                                 qe::RemoveSelf::create()));
    }
}

// --- Masks ---------------------------------------------------------------------------

void TiledLayer::addToMask(qe::Node* node) {
    if (node) _maskedNodes.pushBack(node);
}

bool TiledLayer::removeFromMask(qe::Node* node) { return _maskedNodes.eraseObject(node); }

void TiledLayer::applyVisibleLinks(qe::Node* node, bool emptyShownWithOwner) {
    // dynamic_cast of a null pointer gives null, so a node without the component simply has no
    // links to apply.
    auto* links = dynamic_cast<VisibleSubjectComp*>(node->getComponent(VisibleSubjectComp::COMPONENT_NAME));
    if (!links) return;
    links->applyOwnerVisibility();
    // Done after the visibility is applied, so the nodes get their last state and are then let go.
    if (emptyShownWithOwner) links->getShowWithOwner().clear();
}

void TiledLayer::setVisible(bool visible) {
    // Masked nodes show exactly when the layer is hidden. Their own links are applied at once,
    // without waiting for the components' next update.
    if (_isMask) {
        for (qe::Node* node : _maskedNodes) {
            node->setVisible(!visible);
            applyVisibleLinks(node, false);
        }
    }
    TMXLayer::setVisible(visible);
}

// --- Removal hooks -------------------------------------------------------------------

void TiledLayer::removeChild(qe::Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // Keeps the child alive while its linked nodes leave.
    qe::RefPtr<qe::Node> keep(child);
    // Both link steps come before the base call, while the child is still attached and its
    // components can be looked up.
    applyVisibleLinks(child, true);
    // Empties the component's list at once, so a later onRemove() finds none of these nodes left
    // to queue.
    if (auto* linked = dynamic_cast<RemoveSubjectComp*>(child->getComponent(RemoveSubjectComp::COMPONENT_NAME)))
        linked->removeLinkedNodesNow();
    TMXLayer::removeChild(child, cleanup);
}
