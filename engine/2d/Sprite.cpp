/*
 * Draws one rectangle of a texture as a quad. Initialising from a texture or frame sets the
 * texture first, then calls showRect, which stores the rectangle in points, sets the content size
 * and marks the quad dirty. Changing the texture, flips or content size marks it too, and draw
 * calls updateLocalQuad only when the mark is set. The cached corners are in node space, so moving
 * the node needs no rebuild: draw applies the transform each time.
 */
#include "engine/2d/Sprite.h"

#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"

#include <utility>

namespace qe {

namespace {
float contentScale() { return Director::getInstance()->getContentScaleFactor(); }
} // namespace

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() { releaseAndNull(_texture); }

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->init());
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->initWithSpriteFrameName(name));
}

bool Sprite::init() { return true; }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0.f, 0.f, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    // The texture goes first because a sprite without one may get a whole-picture rectangle from
    // setTexture, which showRect then replaces. In the opposite order a zero-sized rect would be
    // taken as unset and overwritten.
    setTexture(texture);
    showRect(rect, rotated, rect.size, Vec2::ZERO);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A name that yields a null frame makes initWithSpriteFrame return false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->requireSpriteFrame(name));
}

// --- Frames -----------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    showRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame->getOffset());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->requireSpriteFrame(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    float s = contentScale();
    // The sprite stores points while SpriteFrame takes pixels, so every length is scaled up: at
    // scale 2 a 10 by 20 rectangle is passed as 20 by 40.
    return SpriteFrame::createWithTexture(_texture, Rect(_rect.origin * s, _rect.size * s), _rectRotated,
                                          _frameOffset * s, _contentSize * s);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares the unflipped offset, so flipping the sprite does not change the answer.
    return frame && frame->getTexture() == _texture && frame->isRotated() == _rectRotated &&
           frame->getRect() == _rect && frame->getOffset() == _frameOffset;
}

// --- Texture ----------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    bool hadTexture = _texture != nullptr;
    setRetained(_texture, texture);
    _quadDirty = true;
    // Only a sprite that has no rectangle yet takes the whole picture. One whose texture was set
    // to null and later replaced keeps its old rectangle.
    if (!hadTexture && texture && _rect.size == Size::ZERO) {
        Size size = texture->getContentSize();
        showRect(Rect(0.f, 0.f, size.width, size.height), false, size, Vec2::ZERO);
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, _rectRotated, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    showRect(rect, rotated, untrimmedSize, Vec2::ZERO);
}

void Sprite::showRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& offset) {
    _rect = rect;
    _rectRotated = rotated;
    _frameOffset = offset;
    setContentSize(untrimmedSize);
    _quadDirty = true;
}

Vec2 Sprite::getOffsetPosition() const {
    // A flip mirrors the whole untrimmed picture, so the trim offset too.
    float ox = _flippedX ? -_frameOffset.x : _frameOffset.x;
    // With content width 100, rectangle width 60 and offset 5, the left edge is at 20 + 5 = 25,
    // leaving 15 on the right. Flipped, it is at 20 - 5 = 15, so the margins trade places.
    float oy = _flippedY ? -_frameOffset.y : _frameOffset.y;
    return Vec2((_contentSize.width - _rect.size.width) * 0.5f + ox, (_contentSize.height - _rect.size.height) * 0.5f + oy);
}

// --- Appearance ---------------------------------------------------------------

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    _quadDirty = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    _quadDirty = true;
}

// --- Drawing ------------------------------------------------------------------

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The picture is centred in the content box, so a new size moves its corners.
    _quadDirty = true;
}

// Texture coordinates of the upright picture's corners. A rotated frame lies
// turned clockwise in the atlas: its top-left corner is the region's top-right.
void Sprite::updateLocalQuad() {
    // Needs a texture, which draw checks before calling. A flip moves these corners only through
    // the trim offset; the mirroring itself is done by swapping texture coordinates below.
    Vec2 origin = getOffsetPosition();
    _x0 = origin.x;
    _y0 = origin.y;
    _x1 = _x0 + _rect.size.width;
    _y1 = _y0 + _rect.size.height;
    float s = contentScale();
    float tw = static_cast<float>(_texture->getPixelsWide()), th = static_cast<float>(_texture->getPixelsHigh());
    // _rect.size is the upright size, so a rotated frame swaps its sides in the atlas: a 50 by 30
    // picture covers 30 by 50 there.
    float atlasW = (_rectRotated ? _rect.size.height : _rect.size.width) * s;
    float atlasH = (_rectRotated ? _rect.size.width : _rect.size.height) * s;
    // Texture coordinates are pixels divided by the texture size. At scale 1, x 20 and width 50 in
    // a texture 200 wide give 0.1 and 0.35.
    float left = _rect.origin.x * s / tw, right = (_rect.origin.x * s + atlasW) / tw;
    float top = _rect.origin.y * s / th, bottom = (_rect.origin.y * s + atlasH) / th;
    if (_rectRotated) {
        // The picture's top edge runs down the region's right side, so both top corners take the
        // right coordinate.
        _uvTL = {right, top};
        _uvTR = {right, bottom};
        _uvBL = {left, top};
        _uvBR = {left, bottom};
    } else {
        _uvTL = {left, top};
        _uvTR = {right, top};
        _uvBL = {left, bottom};
        _uvBR = {right, bottom};
    }
    // Swapped after the rotation is resolved, so a flip acts on the upright picture whichever way
    // it lies in the atlas. Both flips together amount to a half turn.
    if (_flippedX) {
        std::swap(_uvTL, _uvTR);
        std::swap(_uvBL, _uvBR);
    }
    if (_flippedY) {
        std::swap(_uvTL, _uvBL);
        std::swap(_uvTR, _uvBR);
    }
    _quadDirty = false;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t) {
    // Returning before the rebuild leaves the quad dirty, so it is brought up to date once the
    // sprite has a texture and is visible.
    if (!_texture || _displayedOpacity == 0) return;
    if (_quadDirty) updateLocalQuad();
    // Shared products: each corner combines one x and one y term.
    float ax0 = t.a * _x0, ax1 = t.a * _x1, bx0 = t.b * _x0, bx1 = t.b * _x1;
    // Eight products serve all four corners, since x maps to a*x + c*y + tx and y to b*x + d*y +
    // ty.
    float cy0 = t.c * _y0, cy1 = t.c * _y1, dy0 = t.d * _y0, dy1 = t.d * _y1;
    Color4B color(_displayedColor, _displayedOpacity);
    V2F_C4B_T2F_Quad quad;
    quad.bl = {Vec2(ax0 + cy0 + t.tx, bx0 + dy0 + t.ty), color, _uvBL};
    quad.br = {Vec2(ax1 + cy0 + t.tx, bx1 + dy0 + t.ty), color, _uvBR};
    quad.tl = {Vec2(ax0 + cy1 + t.tx, bx0 + dy1 + t.ty), color, _uvTL};
    quad.tr = {Vec2(ax1 + cy1 + t.tx, bx1 + dy1 + t.ty), color, _uvTR};
    renderer->addQuad(_texture, quad, _blendMode);
}

} // namespace qe
