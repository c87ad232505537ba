/*
 * Cuts one tile out of a layer's texture as a sprite and hands it to that layer's batch; create()
 * yields null when initWithLayer() refuses the layer or id.
 */
#include "map/TiledSprite.h"

#include "engine/tmx/TMXLayer.h"

TiledSprite* TiledSprite::create(qe::TMXLayer* layer, const int& gid) {
    auto* sprite = new TiledSprite();
    if (!sprite->initWithLayer(layer, gid)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    layer->addBatchSprite(sprite);
    return sprite;
}

bool TiledSprite::initWithLayer(qe::TMXLayer* layer, int gid) {
    if (!layer || !layer->getTexture() || gid <= 0) return false;
    qe::Rect rect = layer->getTileRectInPointsForGID(uint32_t(gid));
    // A rect without area leaves nothing to draw.
    if (rect.size.width <= 0.f || rect.size.height <= 0.f) return false;
    if (!initWithTexture(layer->getTexture(), rect, false)) return false;
    _gid = gid;
    return true;
}
