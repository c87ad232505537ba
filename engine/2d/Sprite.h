#pragma once
// A node that shows one rectangle of a texture: a sprite frame from a sheet,
// a whole picture, or any texture rectangle. Its content size is the
// untrimmed picture size, in design points; the anchor defaults to the
// middle. Flips mirror the picture, not the node's transform.

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

#include <string>

namespace qe {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // A sprite without a texture: draws nothing until given one.
    static Sprite* create();
    // The whole picture file (relative to the resource root); null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in design points inside the texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithFile(const std::string& filename);
    [[nodiscard]] virtual bool initWithTexture(Texture2D* texture);
    [[nodiscard]] virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    [[nodiscard]] virtual bool initWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] virtual bool initWithSpriteFrameName(const std::string& name);

    // --- Frames ------------------------------------------------------------
    // Shows the frame (texture, rectangle, trim); a null frame changes nothing.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A name missing from the sprite-frame cache changes nothing.
    void setSpriteFrame(const std::string& name);
    // A new frame describing what the sprite shows now; null without a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // --- Texture -----------------------------------------------------------
    // Keeps the texture rectangle; a sprite that had no texture shows all of it.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Shows `rect` (design points, in the texture) filling the content size,
    // which becomes the rectangle's size; keeps the rotated flag.
    void setTextureRect(const Rect& rect);
    // Shows `rect` centred in a content box of `untrimmedSize`.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the picture's bottom-left corner sits in the content box (points).
    Vec2 getOffsetPosition() const;

    // --- Appearance --------------------------------------------------------
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }
    BlendMode getBlendMode() const { return _blendMode; }

    // The picture keeps its size and is centred again in the new box.
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    ~Sprite() override;

protected:
    Sprite();
    // `offset` is the trimmed picture's centre offset (points, y up), unflipped.
    void showRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& offset);
    void updateLocalQuad();

    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _frameOffset;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blendMode = BlendMode::ALPHA;

    // The picture's corners in node space and their texture coordinates,
    // refreshed before drawing when the rectangle, texture or flips change.
    bool _quadDirty = true;
    float _x0 = 0.f, _y0 = 0.f, _x1 = 0.f, _y1 = 0.f;
    Tex2F _uvBL, _uvBR, _uvTL, _uvTR;
};

} // namespace qe
