/*
 * Stretches a sprite frame over a box of another size by cutting it into a grid of up to nine
 * slices, so that the corners keep their size while the edges and the centre stretch. Changing the
 * insets, the frame or the box only marks the slices dirty; the next draw() rebuilds them in local
 * space. Each draw() then places the cached slices with the current transform and colour. The
 * insets are stored as given and resolved against the current frame rectangle whenever they are
 * needed.
 */
#include "engine/ui/Scale9Sprite.h"

#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {

constexpr float kDefaultCapShare = 1.f / 3.f;

Vec2 transformPoint(const AffineTransform& t, const Vec2& p) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Slices that share an edge between two frame pixels would each be rounded
// on their own and could leave a pixel column between them uncovered: an
// upright board snaps its slice edges to whole frame pixels instead.
float snapToPixel(float points, float pixelsPerPoint) {
    // With 2 pixels per point, 10.3 becomes 20.6, rounds to 21 and returns as 10.5. The scale must
    // not be zero, which draw() ensures before it calls this.
    return std::round(points * pixelsPerPoint) / pixelsPerPoint;
}

// Destination spans of one axis: the caps keep their length unless the box
// is shorter than both together.
void spans(float capLow, float capHigh, float length, float out[4]) {
    float caps = capLow + capHigh;
    // Caps of 10 and 30 in a length of 20 are halved to 5 and 15, giving 0, 5, 5, 20: the middle
    // span is empty and the caps meet without overlapping. The test for positive caps keeps the
    // division from having a zero divisor.
    float shrink = caps > length && caps > 0.f ? length / caps : 1.f;
    out[0] = 0.f;
    out[1] = capLow * shrink;
    out[2] = length - capHigh * shrink;
    out[3] = length;
}

} // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    return createWith(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    // The inner call loads the frame before the insets are set, and its result is passed on so
    // that a failed load leaves the insets alone and fails the creation.
    return createWith(sprite, sprite->initWithCapInsets(sprite->initWithSpriteFrameName(name), capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return createWith(sprite, sprite->initWithCapInsets(sprite->initWithSpriteFrame(frame), capInsets));
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return createWith(sprite, sprite->initWithCapInsets(sprite->initWithFile(filename), capInsets));
}

bool Scale9Sprite::initWithCapInsets(bool frameOk, const Rect& capInsets) {
    if (!frameOk) return false;
    setCapInsets(capInsets);
    return true;
}

// --- Slicing -------------------------------------------------------------------

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    // Stored unclamped, since the valid range depends on the frame, which may be replaced later.
    _capInsets = capInsets;
    _slicesDirty = true;
}

// Turns the stored centre rectangle, measured from the frame's top-left corner, into four margins.
// A zero rectangle means a third on each side: a 30 by 60 frame gets 10 left and right, 20 top and
// bottom.
Scale9Sprite::Insets Scale9Sprite::resolvedInsets() const {
    const float w = _rect.size.width, h = _rect.size.height;
    Insets in{};
    if (_capInsets.equals(Rect::ZERO)) {
        in.left = in.right = w * kDefaultCapShare;
        in.top = in.bottom = h * kDefaultCapShare;
        return in;
    }
    in.left = std::clamp(_capInsets.origin.x, 0.f, w);
    in.top = std::clamp(_capInsets.origin.y, 0.f, h);
    // The right margin is what remains beyond the centre: in a width of 40, a centre from 10 to 30
    // leaves 10. It is limited to the space left over by the left margin, so the two cannot
    // overlap.
    in.right = std::clamp(w - _capInsets.getMaxX(), 0.f, w - in.left);
    in.bottom = std::clamp(h - _capInsets.getMaxY(), 0.f, h - in.top);
    return in;
}

// The inverse of resolvedInsets(): margins become a centre rectangle again. If they exceed the
// frame the centre collapses to zero and the left and top win: 30 and 20 in a width of 40 read
// back as 30 and 10.
void Scale9Sprite::setInsets(const Insets& in) {
    const float w = _rect.size.width, h = _rect.size.height;
    setCapInsets(Rect(in.left, in.top, std::max(0.f, w - in.left - in.right), std::max(0.f, h - in.top - in.bottom)));
}

void Scale9Sprite::setInsetLeft(float inset) {
    // Resolving first pins the other three sides at their present values. Starting from the
    // default thirds of a 30 wide frame, a left inset of 5 keeps 10 on the right. The numbers
    // refer to the current frame, so set the frame before the insets.
    Insets in = resolvedInsets();
    in.left = inset;
    setInsets(in);
}

void Scale9Sprite::setInsetRight(float inset) {
    Insets in = resolvedInsets();
    in.right = inset;
    setInsets(in);
}

void Scale9Sprite::setInsetTop(float inset) {
    Insets in = resolvedInsets();
    in.top = inset;
    setInsets(in);
}

void Scale9Sprite::setInsetBottom(float inset) {
    Insets in = resolvedInsets();
    in.bottom = inset;
    setInsets(in);
}

// The getters report the resolved margins, so they return the default thirds and clamped values,
// not the raw rectangle.
float Scale9Sprite::getInsetLeft() const { return resolvedInsets().left; }
float Scale9Sprite::getInsetRight() const { return resolvedInsets().right; }
float Scale9Sprite::getInsetTop() const { return resolvedInsets().top; }
float Scale9Sprite::getInsetBottom() const { return resolvedInsets().bottom; }

// --- Size and frame ---------------------------------------------------------------

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // An existing texture means the box may already have been sized by the caller, so it is saved
    // and put back after the swap. On the first frame there is no such box, and the size the base
    // class leaves is kept.
    bool keepBox = _texture != nullptr;
    Size box = _contentSize;
    Sprite::setSpriteFrame(frame);
    if (keepBox) setContentSize(box);
    // Needed besides the mark in setContentSize(), which this method does not call itself for the
    // first frame.
    _slicesDirty = true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Sprite::setContentSize(size);
    _slicesDirty = true;
}

// A point of the upright frame (points from its left and top edges) in the
// texture. A rotated frame lies turned clockwise: its upright top-left
// corner is the atlas region's top-right.
Tex2F Scale9Sprite::texCoordAt(float x, float yFromTop) const {
    const float s = Director::getInstance()->getContentScaleFactor();
    const float tw = static_cast<float>(_texture->getPixelsWide());
    const float th = static_cast<float>(_texture->getPixelsHigh());
    // For a rotated 40 by 20 frame at (100,50), the upright top-left corner maps to (120,50), the
    // right end of the region's top edge. Moving right in the frame then moves down in the atlas.
    float ax = _rectRotated ? _rect.origin.x + _rect.size.height - yFromTop : _rect.origin.x + x;
    float ay = _rectRotated ? _rect.origin.y + x : _rect.origin.y + yFromTop;
    return {ax * s / tw, ay * s / th};
}

void Scale9Sprite::buildSlices() {
    _slices.clear();
    // Cleared even if the frame turns out to be empty, so draw() does not try again until
    // something changes.
    _slicesDirty = false;
    const float w = _rect.size.width, h = _rect.size.height;
    if (w <= 0.f || h <= 0.f) return;
    const Insets in = resolvedInsets();
    // Source columns from the left and rows from the top; destination
    // columns from the left and rows from the bottom.
    const float srcX[4] = {0.f, in.left, w - in.right, w};
    const float srcY[4] = {0.f, in.top, h - in.bottom, h};
    float dstX[4], dstY[4];
    spans(in.left, in.right, _contentSize.width, dstX);
    // The bottom cap goes in first because destination y grows upwards, while the source rows
    // above are counted from the top.
    spans(in.bottom, in.top, _contentSize.height, dstY);
    for (int row = 0; row < 3; ++row) {      // top to bottom in the frame
        int drow = 2 - row;                  // bottom to top on screen
        for (int col = 0; col < 3; ++col) {
            float x0 = dstX[col], x1 = dstX[col + 1];
            float y0 = dstY[drow], y1 = dstY[drow + 1];
            // Slices without area are dropped, such as the left column when its inset is 0 or the
            // middle one when the caps fill the box.
            if (x1 <= x0 || y1 <= y0 || srcX[col + 1] <= srcX[col] || srcY[row + 1] <= srcY[row]) continue;
            V2F_C4B_T2F_Quad q;
            // White is only a filler, since draw() writes the real colour into its own copy; a
            // change of tint therefore needs no rebuild.
            q.tl = {Vec2(x0, y1), Color4B::WHITE, texCoordAt(srcX[col], srcY[row])};
            q.tr = {Vec2(x1, y1), Color4B::WHITE, texCoordAt(srcX[col + 1], srcY[row])};
            q.bl = {Vec2(x0, y0), Color4B::WHITE, texCoordAt(srcX[col], srcY[row + 1])};
            q.br = {Vec2(x1, y0), Color4B::WHITE, texCoordAt(srcX[col + 1], srcY[row + 1])};
            _slices.push_back(q);
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!_texture || _displayedOpacity == 0) return;
    if (_slicesDirty) buildSlices();
    if (_slices.empty()) return;
    Color4B color(_displayedColor, _displayedOpacity);
    const RenderView* view = Director::getInstance()->getRenderView();
    // Snapping is limited to boards without rotation or skew, as rounding the corners of a turned
    // one would distort it. The positive scales also protect the division in snapToPixel().
    const bool upright = view && transform.b == 0.f && transform.c == 0.f && view->getScaleX() > 0.f &&
                         view->getScaleY() > 0.f;
    // Neighbouring slices pass the same local coordinate for a shared edge and so get the same
    // snapped result, which leaves no gap between them.
    auto place = [&](const Vec2& local) {
        Vec2 p = transformPoint(transform, local);
        if (upright) p = Vec2(snapToPixel(p.x, view->getScaleX()), snapToPixel(p.y, view->getScaleY()));
        return p;
    };
    _drawQuads.resize(_slices.size());
    for (size_t i = 0; i < _slices.size(); ++i) {
        const V2F_C4B_T2F_Quad& local = _slices[i];
        V2F_C4B_T2F_Quad& world = _drawQuads[i];
        world.bl = {place(local.bl.position), color, local.bl.texCoord};
        world.br = {place(local.br.position), color, local.br.texCoord};
        world.tl = {place(local.tl.position), color, local.tl.texCoord};
        world.tr = {place(local.tr.position), color, local.tr.texCoord};
    }
    renderer->addQuads(_texture, _drawQuads.data(), _drawQuads.size(), _blendMode);
}

} // namespace qe
