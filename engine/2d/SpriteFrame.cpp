/*
 * Describes a region of a texture, with its trim offset and untrimmed size. Lengths are stored in
 * pixels, and the getters divide by the Director's content scale factor on each call, giving the
 * points that Sprite works in.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"

namespace qe {

namespace {
float contentScale() { return Director::getInstance()->getContentScaleFactor(); }
} // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    return createWith(frame, frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels,
                                                    originalSizeInPixels));
}

// Gives up the reference taken in initWithTexture.
SpriteFrame::~SpriteFrame() { releaseAndNull(_texture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    // Checked before anything is stored, so a failed init leaves the fields untouched.
    if (!texture) return false;
    setRetained(_texture, texture);
    _rectInPixels = rectInPixels;
    _rotated = rotated;
    _offsetInPixels = offsetInPixels;
    // A zero original size means untrimmed, so the rectangle's own size is used.
    _originalSizeInPixels = originalSizeInPixels == Size::ZERO ? rectInPixels.size : originalSizeInPixels;
    return true;
}

Rect SpriteFrame::getRect() const {
    float s = contentScale();
    // At scale 2, a 64 by 32 pixel region at (20, 40) becomes 32 by 16 points at (10, 20).
    return Rect(_rectInPixels.origin / s, _rectInPixels.size / s);
}

Vec2 SpriteFrame::getOffset() const { return _offsetInPixels / contentScale(); }
Size SpriteFrame::getOriginalSize() const { return _originalSizeInPixels / contentScale(); }

} // namespace qe
