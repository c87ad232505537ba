/*
 * Draws the part of a sprite's picture that matches a percentage, as one textured triangle fan.
 * The setters only store clamped values; the geometry is worked out afresh in draw(). There an
 * outline is built in fractions of the picture, from 0,0 at the bottom left to 1,1 at the top
 * right. Each outline point then yields both a position and a texture coordinate, so the picture
 * is cut and not stretched.
 */
#include "engine/ui/ProgressTimer.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/math/StableMath.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qe {

namespace {

constexpr float kFullTurn = 6.2831853f;  // radians
constexpr float kFullPercentage = 100.f;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Clockwise angle from straight up, in [0, 2 pi).
float clockwiseFromUp(const Vec2& v) {
    // The arguments are swapped compared with the usual y, x order, which measures from the up
    // axis and turns clockwise. Right (1,0) gives a quarter turn; left (-1,0) gives minus a
    // quarter, which the next line lifts to three quarters.
    float a = stableAtan2(v.x, v.y);
    return a < 0.f ? a + kFullTurn : a;
}

// Where a ray from `from` (inside the unit box) leaves the box.
Vec2 exitPoint(const Vec2& from, const Vec2& dir) {
    // Takes the nearest box side the ray runs towards; a zero component never reaches its sides
    // and is left out, which also avoids dividing by zero. From (0.5,0.5) along (1,0), t is 0.5
    // and the exit is (1,0.5). A zero direction leaves t infinite and returns the start.
    float t = INFINITY;
    if (dir.x > 0.f) t = std::min(t, (1.f - from.x) / dir.x);
    if (dir.x < 0.f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 0.f) t = std::min(t, (1.f - from.y) / dir.y);
    if (dir.y < 0.f) t = std::min(t, -from.y / dir.y);
    return std::isfinite(t) ? from + dir * t : from;
}

// Texture coordinates of the sprite picture's corners, as the sprite draws them.
struct PictureUVs {
    Tex2F bl, br, tl, tr;

    // Blends along the bottom and top edges by f.x, then between them by f.y. Working from the
    // four corners lets rotated and flipped frames share this code.
    Tex2F at(const Vec2& f) const {
        Tex2F bottom{bl.u + (br.u - bl.u) * f.x, bl.v + (br.v - bl.v) * f.x};
        Tex2F top{tl.u + (tr.u - tl.u) * f.x, tl.v + (tr.v - tl.v) * f.x};
        return {bottom.u + (top.u - bottom.u) * f.y, bottom.v + (top.v - bottom.v) * f.y};
    }
};

// A rotated frame lies turned clockwise in the atlas: its upright top-left
// corner is the region's top-right.
PictureUVs pictureUVs(const Sprite& sprite) {
    const Texture2D* texture = sprite.getTexture();
    const Rect& rect = sprite.getTextureRect();
    const bool rotated = sprite.isTextureRectRotated();
    const float s = Director::getInstance()->getContentScaleFactor();
    const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    // The rectangle keeps the upright size, so a rotated frame of 40 by 20 covers 20 by 40 in the
    // atlas. The factor s turns points into texture pixels.
    const float atlasW = (rotated ? rect.size.height : rect.size.width) * s;
    const float atlasH = (rotated ? rect.size.width : rect.size.height) * s;
    const float left = rect.origin.x * s / tw, right = (rect.origin.x * s + atlasW) / tw;
    const float top = rect.origin.y * s / th, bottom = (rect.origin.y * s + atlasH) / th;
    PictureUVs uv;
    if (rotated)
        uv = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    else
        uv = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    // Flips act on the upright picture's corners, after the rotation has been resolved, so they
    // need no separate case for rotated frames.
    if (sprite.isFlippedX()) {
        std::swap(uv.tl, uv.tr);
        std::swap(uv.bl, uv.br);
    }
    if (sprite.isFlippedY()) {
        std::swap(uv.tl, uv.bl);
        std::swap(uv.tr, uv.br);
    }
    return uv;
}

// 255 leaves the other value unchanged, and 128 with 128 gives 64. The product is computed as int,
// so it cannot overflow a byte before the division.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

} // namespace

ProgressTimer::ProgressTimer() : _midpoint(0.5f, 0.5f), _barChangeRate(1.f, 1.f) {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() { releaseAndNull(_sprite); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return createWith(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    setRetained(_sprite, sprite);
    // The size is copied at this moment; if the sprite is resized later, setSprite() has to be
    // called again for the timer to follow.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::clamp(percentage, 0.f, kFullPercentage); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y)); }

// The sector starts straight above the midpoint, takes in the box corners it
// sweeps past and ends where its last ray leaves the box.
std::vector<Vec2> ProgressTimer::radialOutline(const Vec2& m, float share) const {
    if (share <= 0.f) return {};
    const float sweep = share * kFullTurn;
    // The midpoint comes first because draw() fans its triangles out from vertex 0. At 25 percent
    // around the centre the outline is (0.5,0.5), (0.5,1), (1,1), (1,0.5).
    std::vector<Vec2> outline{m, Vec2(m.x, 1.f)};
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& c : {Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f), Vec2(0.f, 1.f)})
        corners.emplace_back(clockwiseFromUp(c - m), c);
    // The order matters when the midpoint lies on the left edge: the top-left corner is then at
    // angle 0 and has to come first, not last.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, corner] : corners)
        if (angle < sweep) outline.push_back(corner);
    // A full turn reuses the starting point, so the ring closes exactly instead of depending on
    // how the sine and cosine of a whole turn round.
    outline.push_back(share >= 1.f ? outline[1] : exitPoint(m, Vec2(stableSin(sweep), stableCos(sweep))));
    return outline;
}

std::vector<Vec2> ProgressTimer::barOutline(const Vec2& m, float share) const {
    // An axis with rate 1 shows just the share, one with rate 0 is shown in full. With midpoint
    // (0.5,0.5), rate (1,0) and share 0.4 this is (0.4,1), and the box runs from (0.3,0) to
    // (0.7,1).
    const Vec2 shown((1.f - _barChangeRate.x) + _barChangeRate.x * share,
                     (1.f - _barChangeRate.y) + _barChangeRate.y * share);
    const Vec2 lo(m.x * (1.f - shown.x), m.y * (1.f - shown.y));
    const Vec2 hi(m.x + (1.f - m.x) * shown.x, m.y + (1.f - m.y) * shown.y);
    if (hi.x <= lo.x || hi.y <= lo.y) return {};
    return {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& t) {
    if (!_sprite || !_sprite->getTexture() || _displayedOpacity == 0) return;
    // A reversed sector is the clockwise one of the mirrored picture, mapped
    // back; a reversed bar grows out of the opposite point.
    const float share = _percentage / kFullPercentage;
    const bool mirror = _reverse && _type == Type::RADIAL;
    std::vector<Vec2> outline;
    if (_type == Type::RADIAL)
        outline = radialOutline(mirror ? Vec2(1.f - _midpoint.x, _midpoint.y) : _midpoint, share);
    else
        outline = barOutline(_reverse ? Vec2(1.f - _midpoint.x, 1.f - _midpoint.y) : _midpoint, share);
    // Empty outlines, as at 0 percent for a sector, end here.
    if (outline.size() < 3) return;

    const PictureUVs uv = pictureUVs(*_sprite);
    const Vec2 origin = _sprite->getOffsetPosition();
    const Size size = _sprite->getTextureRect().size;
    const Color3B& sc = _sprite->getDisplayedColor();
    // The sprite is not a child, so its own tint and opacity are combined with the timer's by
    // hand.
    const Color4B color(multiply(sc.r, _displayedColor.r), multiply(sc.g, _displayedColor.g),
                        multiply(sc.b, _displayedColor.b), multiply(_sprite->getDisplayedOpacity(), _displayedOpacity));
    _vertices.clear();
    for (Vec2 f : outline) {
        // The point is mirrored back before both the position and the texture lookup, so the
        // sector changes sides while the picture itself stays unmirrored.
        if (mirror) f.x = 1.f - f.x;
        Vec2 p(origin.x + f.x * size.width, origin.y + f.y * size.height);
        _vertices.push_back({Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty), color, uv.at(f)});
    }
    _indices.clear();
    // Four points give the triangles 0,1,2 and 0,2,3. An outline has at most seven points, the
    // midpoint, the start, four corners and the end, so the indices fit in 16 bits easily.
    for (size_t k = 1; k + 1 < _vertices.size(); ++k) {
        _indices.push_back(0);
        _indices.push_back(static_cast<uint16_t>(k));
        _indices.push_back(static_cast<uint16_t>(k + 1));
    }
    renderer->addTriangles(_sprite->getTexture(), _vertices.data(), _vertices.size(), _indices.data(), _indices.size(),
                           _sprite->getBlendMode());
}

} // namespace qe
