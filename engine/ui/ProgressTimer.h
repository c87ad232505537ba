#pragma once
// Shows part of a sprite's picture by a percentage: a sector swept
// clockwise from twelve o'clock around a midpoint (RADIAL), or a box growing
// out of the midpoint (BAR). ProgressTo and ProgressFromTo drive it. The
// sprite is kept, not added as a child; its picture, colour, opacity and
// blend mode are drawn in the timer's content box, which takes the sprite's
// content size. The anchor defaults to the middle.

#include "engine/2d/Node.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/renderer/Renderer.h"

#include <vector>

namespace qe {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { RADIAL, BAR };

    // Radial, at 0 percent, midpoint in the middle. Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    [[nodiscard]] bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }

    // Radial: sweep counter-clockwise instead (the sector mirrored left to
    // right). Bar: grow out of the midpoint reflected through the centre.
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    bool isReverseDirection() const { return _reverse; }

    // Fractions of the picture (0,0 bottom-left), clamped to 0..1: the
    // sector's centre, or the point a bar grows out of.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Bar only: how much each axis follows the percentage ((1,0) grows
    // sideways only, (1,1) both ways). Clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer();

private:
    // The shown outline as fractions of the picture (y up); a fan from the
    // first point for RADIAL, a box for BAR. Empty when nothing shows.
    std::vector<Vec2> radialOutline(const Vec2& midpoint, float share) const;
    std::vector<Vec2> barOutline(const Vec2& midpoint, float share) const;

    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::RADIAL;
    float _percentage = 0.f;
    bool _reverse = false;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    std::vector<V2F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
};

} // namespace qe
