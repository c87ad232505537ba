#pragma once
// What the magnet and the weight take out of the item layer: the visible
// tile sprites over an area of the level, and the placed items linked to
// them. Both only act while the hero's sprite is a child of the game layer.

#include "engine/base/Vector.h"
#include "engine/math/Rect.h"

#include <functional>

namespace qe {
class Sprite;
}
class GameLayer;
class Player;
class StaticItemSprite;
class TiledLayer;

namespace itemsweep {

// The game layer holding the hero's sprite, or null.
GameLayer* gameLayerOf(const Player& hero);
// That layer's item layer, or null.
TiledLayer* itemLayerOf(const GameLayer& layer);

// The tile sprites of the non-empty cells that `area` (level points)
// covers, cells found and clamped to the map as the hero's broad phase
// does, rows from the top then columns from the left. Only visible sprites
// that pass `accept` (when given) are kept.
qe::Vector<qe::Sprite*> visibleTilesIn(const Player& hero, TiledLayer* layer, const qe::Rect& area,
                                       const std::function<bool(const qe::Sprite&)>& accept = nullptr);

// Takes every placed item out of each tile's removal list, then removes
// the tile from the layer with clean-up (which reveals and removes what
// is still linked to it). The items keep their own parents.
qe::Vector<StaticItemSprite*> takeItemsOut(TiledLayer* layer, const qe::Vector<qe::Sprite*>& tiles);

} // namespace itemsweep
