/*
 * Selects visible tile sprites of a layer by area, and detaches the items linked to such tiles
 * before the tiles are removed. visibleTilesIn() changes nothing in the layer, while
 * takeItemsOut() does. A null layer gives an empty selection, and with an empty selection
 * takeItemsOut() does not touch its layer.
 */
#include "actors/ItemSweep.h"

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "level/GameLayer.h"
#include "level/RemoveSubjectComp.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"

#include <algorithm>

namespace itemsweep {

GameLayer* gameLayerOf(const Player& hero) { return dynamic_cast<GameLayer*>(hero.getParent()); }

TiledLayer* itemLayerOf(const GameLayer& layer) {
    TiledMap* map = layer.getTiledMap();
    return map ? map->getItemsLayer() : nullptr;
}

qe::Vector<qe::Sprite*> visibleTilesIn(const Player& hero, TiledLayer* layer, const qe::Rect& area,
                                       const std::function<bool(const qe::Sprite&)>& accept) {
    qe::Vector<qe::Sprite*> tiles;
    if (!layer) return tiles;
    // Rows count from the top, so the area's upper edge gives the first row and its lower edge the
    // last. In a map of 20 rows a lower edge in row 25 still ends the loop after row 19.
    qe::Vec2 low = hero.coordForPosition(area.getMinX(), area.getMinY());
    qe::Vec2 high = hero.coordForPosition(area.getMaxX(), area.getMaxY());
    for (int row = std::max(int(high.y), 0); row < std::min(hero.mapRows, int(low.y) + 1); ++row) {
        for (int col = std::max(int(low.x), 0); col < std::min(hero.mapCols, int(high.x) + 1); ++col) {
            const qe::Vec2 cell{float(col), float(row)};
            if (layer->getTileGIDAt(cell) == 0) continue;
            qe::Sprite* tile = layer->getTileAt(cell);
            if (!tile || !tile->isVisible()) continue;
            if (accept && !accept(*tile)) continue;
            tiles.pushBack(tile);
        }
    }
    return tiles;
}

qe::Vector<StaticItemSprite*> takeItemsOut(TiledLayer* layer, const qe::Vector<qe::Sprite*>& tiles) {
    qe::Vector<StaticItemSprite*> items;
    for (qe::Sprite* tile : tiles) {
        if (auto* link = dynamic_cast<RemoveSubjectComp*>(tile->getComponent(RemoveSubjectComp::COMPONENT_NAME))) {
            // A list of its own, because removeLinkedNode() below alters the component's list
            // while this loop runs.
            qe::Vector<qe::Node*> linked = link->getLinkedNodes();
            for (qe::Node* node : linked) {
                auto* item = dynamic_cast<StaticItemSprite*>(node);
                if (!item) continue;
                items.pushBack(item);
                // Has to come before removeChild(), whose clean-up also removes what is still
                // linked. Linked nodes of other types are left for that clean-up.
                link->removeLinkedNode(item);
            }
        }
        layer->removeChild(tile, true);
    }
    return items;
}

} // namespace itemsweep
