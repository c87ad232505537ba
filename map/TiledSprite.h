#pragma once
// A free sprite showing one tile of a layer's tile-set, drawn in that
// layer's batch: the pieces a smashed block flies apart into.

#include "engine/2d/Sprite.h"

namespace qe {
class TMXLayer;
}

class TiledSprite : public qe::Sprite {
public:
    // A child of `layer` showing the tile `gid`, anchored at its middle.
    // Null without a layer, without the layer's picture, or for an id the
    // layer's tile-set does not hold.
    static TiledSprite* create(qe::TMXLayer* layer, const int& gid);

    int getGID() const { return _gid; }

protected:
    TiledSprite() = default;
    [[nodiscard]] bool initWithLayer(qe::TMXLayer* layer, int gid);

    int _gid = 0;
};
