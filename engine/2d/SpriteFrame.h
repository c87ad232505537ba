#pragma once
// One picture inside a texture (usually an atlas): where it is, whether the
// packer turned it, and how it was trimmed. Rectangles, offsets and sizes
// are kept in texture pixels and reported in design points as well.
//
// A rotated frame is stored turned 90 degrees clockwise: its rectangle keeps
// the upright width and height, and it covers height x width in the atlas.
// The offset is that of the trimmed picture's centre from the untrimmed
// picture's centre, y up.

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

namespace qe {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // All in texture pixels; a zero original size means the rectangle's size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated = false,
                                          const Vec2& offsetInPixels = Vec2::ZERO,
                                          const Size& originalSizeInPixels = Size::ZERO);
    ~SpriteFrame() override;
    [[nodiscard]] bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                         const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    // The same, in design points (pixels / content scale factor).
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

private:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;  // retained
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
};

} // namespace qe
