#pragma once
// Actions that move a node: straight, in hops, along a cubic Bézier curve.
//
// The "to" actions end exactly on the given point. The "by" actions end
// exactly on start + offset and add their motion to whatever else moves the
// node meanwhile (another action, game code).

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace qe {

// The bookkeeping of a "by" motion: where it last put the node and how far
// others have moved it since the start. With nobody else moving the node the
// drift stays exactly zero and the node lands exactly on the planned point.
struct AddedMotion {
    void start(const Vec2& position) {
        last = position;
        drift = Vec2();
    }
    // The position to set for the planned point `goal`, the node being at `now`.
    Vec2 place(const Vec2& now, const Vec2& goal) {
        drift += now - last;
        last = goal + drift;
        return last;
    }

    Vec2 last;
    Vec2 drift;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float seconds, const Vec2& offset);
    [[nodiscard]] bool initWithDuration(float seconds, const Vec2& offset);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

    Vec2 _offset;
    Vec2 _start;
    AddedMotion _motion;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float seconds, const Vec2& position);
    [[nodiscard]] bool initWithDuration(float seconds, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

    Vec2 _end;
    Vec2 _start;
};

// `jumps` parabolic hops of the given height while travelling by the offset.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float seconds, const Vec2& offset, float height, int jumps);
    [[nodiscard]] bool initWithDuration(float seconds, const Vec2& offset, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    // The displacement from the start at progress t.
    Vec2 displacement(const Vec2& offset, float t) const;

    Vec2 _offset;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _start;
    AddedMotion _motion;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, const Vec2& position, float height, int jumps);
    [[nodiscard]] bool initWithDuration(float seconds, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;

    Vec2 _end;
};

// A cubic Bézier curve from the node's position: two control points and the
// end point.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// The curve's points are offsets from the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float seconds, const BezierConfig& config);
    [[nodiscard]] bool initWithDuration(float seconds, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    // The curve point at t, relative to the start.
    static Vec2 curve(const BezierConfig& relative, float t);

    BezierConfig _config;
    Vec2 _start;
    AddedMotion _motion;
};

// The curve's points are positions in the node's parent.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float seconds, const BezierConfig& config);
    [[nodiscard]] bool initWithDuration(float seconds, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;

    BezierConfig _absolute;
};

} // namespace qe
