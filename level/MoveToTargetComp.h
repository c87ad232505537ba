#pragma once
// Pulls its owner (a sprite anchored at its middle) towards a target node,
// a little faster every frame, independent of the frame time. Users take
// the owner away when it arrives.

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"

class MoveToTargetComp : public qe::Component {
public:
    static constexpr const char* COMPONENT_NAME = "MoveToTargetComp";
    // Added to the speed every frame on top of the acceleration (points per frame).
    static constexpr float SPEED_GAIN_PER_FRAME = 0.1f;

    // The target is retained so that it cannot vanish under the component.
    static MoveToTargetComp* create(qe::Node* target);
    ~MoveToTargetComp() override;

    // Points per frame; starts at 0.
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    // Extra speed gained per frame; starts at 0.
    float getAcceleration() const { return _acceleration; }
    void setAcceleration(float acceleration) { _acceleration = acceleration; }
    qe::Node* getTarget() const { return _target; }
    void setTarget(qe::Node* target);

    // One frame's pull: speed grows, then the owner's box centre moves
    // towards the target's by at most the speed, landing on it when closer.
    // Boxes in different parents are compared in world space.
    void step();

    [[nodiscard]] bool init(qe::Node* target);
    void update(float delta) override;

private:
    qe::Vec2 targetCentreInOwnerSpace(const qe::Node* owner) const;

    float _speed = 0.f;
    float _acceleration = 0.f;
    qe::Node* _target = nullptr;  // retained
};
