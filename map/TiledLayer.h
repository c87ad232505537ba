#pragma once
// A drawn layer of a level: answers what collision a cell has, breaks
// blocks into flying fragments, hides the nodes placed behind it while it
// is a shown mask, and reveals or removes the nodes linked to a tile sprite
// (VisibleSubjectComp, RemoveSubjectComp) when that sprite is removed.
//
// Cells are (column, row) with rows from the top, as in the engine layer.

#include "engine/base/Vector.h"
#include "engine/tmx/TMXLayer.h"

#include <functional>
#include <string>

struct CollisionTile;

class TiledLayer : public qe::TMXLayer {
public:
    static TiledLayer* create(qe::TMXTilesetInfo* tileset, qe::TMXLayerInfo* layerInfo, qe::TMXMapInfo* mapInfo);
    ~TiledLayer() override;

    // --- Cells -------------------------------------------------------------------
    // 0 <= x < width and 0 <= y < height, in tiles.
    bool validCoord(const qe::Vec2& coord) const;
    bool validCoord(const float& x, const float& y) const;
    // 0 for a coordinate outside the layer.
    uint32_t getTileGIDAt(const qe::Vec2& coord, uint32_t* flags = nullptr) const override;
    // The coordinate is inside and its cell is not empty.
    bool overlapWithTileCoord(const qe::Vec2& coord) const;
    // The collision of cell (x, y): an empty record (gid 0, not collidable,
    // flags untouched) outside the layer or for an empty cell; otherwise the
    // table's flags, except that edge blocks next to a slope become ledges.
    void collisionTileAt(const float& x, const float& y, CollisionTile& out) const;

    // --- Breaking blocks ---------------------------------------------------------
    // Plays the breaking sound, throws four fragments of the block and
    // removes the cell's tile sprite (which empties the cell and runs the
    // removal hooks). `gid` -1 reads the id from the cell; an empty cell or
    // one outside the layer does nothing.
    void smashTile(const qe::Vec2& coord, const int& gid = -1);

    // --- Masks -------------------------------------------------------------------
    void setMask(bool mask) { _isMask = mask; }
    bool isMask() const { return _isMask; }
    // A node shown exactly while this mask layer is hidden (retained).
    void addToMask(qe::Node* node);
    // False when the node was not masked by this layer.
    bool removeFromMask(qe::Node* node);
    bool isMasking(qe::Node* node) const { return _maskedNodes.contains(node); }
    const qe::Vector<qe::Node*>& getMaskedNodes() const { return _maskedNodes; }
    // A mask layer shows its masked nodes against its own visibility.
    void setVisible(bool visible) override;

    // Runs the removal hooks of a child that carries them, then removes it.
    void removeChild(qe::Node* child, bool cleanup = true) override;

    // The sound manager is not part of this layer: the breaking sound is
    // played through this hook (no sound until one is set; null resets).
    using SoundEffectPlayer = std::function<void(const std::string& file)>;
    static void setSoundEffectPlayer(SoundEffectPlayer player);

protected:
    TiledLayer() = default;
    void throwFragments(const qe::Vec2& cellCorner, int gid);
    static void applyVisibleLinks(qe::Node* node, bool emptyShownWithOwner);

    qe::Vector<qe::Node*> _maskedNodes;
    bool _isMask = false;
};
