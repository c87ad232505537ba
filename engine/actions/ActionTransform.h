#pragma once
// Actions that scale and rotate a node. Angles are degrees, clockwise, as
// Node::setRotation takes them. Every action ends exactly on its end value.

#include "engine/actions/ActionInterval.h"

namespace qe {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    [[nodiscard]] bool initWithDuration(float seconds, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float factor);
    static ScaleBy* create(float seconds, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    float _factorX = 1.f, _factorY = 1.f;
};

// Turns from the current angle to the given one by the plain difference:
// from 0 to 900 is two and a half turns.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    [[nodiscard]] bool initWithDuration(float seconds, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

    float _end = 0.f;
    float _start = 0.f;
};

// Turns by an angle from the angle the node has when the action starts.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float seconds, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    RotateBy() = default;

    float _delta = 0.f;
};

} // namespace qe
