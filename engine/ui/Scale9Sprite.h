#pragma once
// A nine-slice sprite: a frame cut by its cap insets into corners, edges and
// a middle, drawn to fill any content size. Corners keep their size, edges
// stretch along their side and the middle both ways; a box smaller than the
// two caps of a side shrinks those caps in proportion. Sizes and insets are
// design points. A trimmed frame is sliced as drawn (its transparent margin
// is dropped); flips are not applied.

#include "engine/2d/Sprite.h"

#include <string>
#include <vector>

namespace qe {

class Scale9Sprite : public Sprite {
public:
    // Without a frame: draws nothing until given one.
    static Scale9Sprite* create();
    // `capInsets` is the middle part as a rectangle inside the frame: x from
    // the left edge, y from the top edge, then its width and height. A zero
    // rectangle means the middle third both ways. Null when the frame is missing.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // The whole picture file; null when it cannot be loaded.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);

    // --- Slicing ---------------------------------------------------------------
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The four caps (points); setting one keeps the other three.
    void setInsetLeft(float inset);
    void setInsetRight(float inset);
    void setInsetTop(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const;
    float getInsetRight() const;
    float getInsetTop() const;
    float getInsetBottom() const;

    // --- Size ------------------------------------------------------------------
    // The box the slices fill; the same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    // The frame's own size, the size before any stretching.
    Size getOriginalSize() const { return _rect.size; }

    // A new frame keeps the current box once the sprite had a frame.
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Scale9Sprite() = default;
    [[nodiscard]] bool initWithCapInsets(bool frameOk, const Rect& capInsets);

private:
    struct Insets {
        float left, right, top, bottom;
    };
    Insets resolvedInsets() const;
    void setInsets(const Insets& insets);
    void buildSlices();
    Tex2F texCoordAt(float x, float yFromTop) const;

    Rect _capInsets;
    bool _slicesDirty = true;
    std::vector<V2F_C4B_T2F_Quad> _slices;  // in the node's space
    std::vector<V2F_C4B_T2F_Quad> _drawQuads;
};

} // namespace qe
