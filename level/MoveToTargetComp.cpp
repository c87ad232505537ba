/*
 * Moves its owner along the straight line to the target's centre, worked out anew on each step, so
 * a moving target is followed. update() only forwards to step(), which ignores the frame time.
 * Without an owner or a target a step does nothing, and the speed does not grow either.
 */
#include "level/MoveToTargetComp.h"

#include <algorithm>

MoveToTargetComp* MoveToTargetComp::create(qe::Node* target) {
    auto* comp = new MoveToTargetComp();
    return qe::createWith(comp, comp->init(target));
}

MoveToTargetComp::~MoveToTargetComp() { qe::releaseAndNull(_target); }

bool MoveToTargetComp::init(qe::Node* target) {
    if (!Component::init()) return false;
    setName(COMPONENT_NAME);
    setTarget(target);
    return true;
}

void MoveToTargetComp::setTarget(qe::Node* target) { qe::setRetained(_target, target); }

void MoveToTargetComp::update(float) { step(); }

// A bounding box is given in the space of the node's parent, so the conversion goes through the
// parents; a node without one counts as being in world space.
qe::Vec2 MoveToTargetComp::targetCentreInOwnerSpace(const qe::Node* owner) const {
    qe::Rect box = _target->getBoundingBox();
    qe::Vec2 centre(box.getMidX(), box.getMidY());
    const qe::Node* targetParent = _target->getParent();
    const qe::Node* ownerParent = owner->getParent();
    if (targetParent == ownerParent) return centre;
    qe::Vec2 world = targetParent ? targetParent->convertToWorldSpace(centre) : centre;
    return ownerParent ? ownerParent->convertToNodeSpace(world) : world;
}

void MoveToTargetComp::step() {
    qe::Node* owner = getOwner();
    if (!owner || !_target) return;
    // With no acceleration the steps are 0.1, 0.2, 0.3 and so on, about 5.5 points after ten
    // frames.
    _speed += _acceleration + SPEED_GAIN_PER_FRAME;
    qe::Rect box = owner->getBoundingBox();
    qe::Vec2 offset = targetCentreInOwnerSpace(owner) - qe::Vec2(box.getMidX(), box.getMidY());
    float distance = offset.length();
    if (distance <= 0.f) return;
    // Closer than one step: land exactly rather than by a rounded unit vector.
    qe::Vec2 move = _speed >= distance ? offset : offset.getNormalized() * _speed;
    owner->setPosition(owner->getPosition() + move);
}
