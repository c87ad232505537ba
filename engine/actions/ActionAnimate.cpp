/*
 * Turns the progress of an interval action into the frame a sprite should show. Initialising works
 * out where in a pass each frame starts, and update scales progress by the loop count, finds the
 * frame for that point and sets it only when it changes. A target that is not a sprite is
 * accepted, but nothing is shown on it.
 */
#include "engine/actions/ActionAnimate.h"

#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace qe {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    return createWith(a, a->initWithAnimation(animation));
}

Animate::~Animate() {
    releaseAndNull(_animation);
    releaseAndNull(_originalFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    // Endless animations count as one pass, and a loop count of 0 is raised to 1.
    unsigned loops = animation->getLoops() == Animation::LOOPS_FOREVER ? 1u : std::max(1u, animation->getLoops());
    if (!initWithDuration(animation->getDuration() * static_cast<float>(loops))) return false;
    setRetained(_animation, animation);
    float total = animation->getTotalDelayUnits();
    float accumulated = 0.f;
    _splitTimes.clear();
    for (AnimationFrame* frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. With no delay at all every
        // start is 0, which also avoids dividing by zero.
        _splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return Animate::create(_animation->clone()); }

Animate* Animate::reverse() const {
    Vector<AnimationFrame*> frames;
    const auto& source = _animation->getFrames();
    // The frame objects are shared with the source animation; only their order is new.
    for (auto it = source.data().rbegin(); it != source.data().rend(); ++it) frames.pushBack(*it);
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    releaseAndNull(_originalFrame);
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && _animation->getRestoreOriginalFrame())
        setRetained(_originalFrame, sprite->getSpriteFrame());
    // No frame has index -1, so the first update is sure to set one.
    _currentFrame = -1;
    _executedLoops = 0;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()); sprite && _originalFrame)
        sprite->setSpriteFrame(_originalFrame);
    releaseAndNull(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    unsigned loops = _animation->getLoops() == Animation::LOOPS_FOREVER ? 1u : std::max(1u, _animation->getLoops());
    // Progress within the current pass; a new pass starts from frame 0.
    float scaled = t * static_cast<float>(loops);
    unsigned loop = static_cast<unsigned>(scaled);
    // Forgetting the index makes a new pass set its frame again. With 2 loops, t = 0.75 scales to
    // 1.5, which is pass 1 at 0.5.
    if (loop > _executedLoops) {
        _executedLoops = loop;
        _currentFrame = -1;
    }
    // At the end the fraction would drop back to 0 and show the first frame, so the pass is held
    // at 1 to finish on the last.
    float pass = t >= 1.f ? 1.f : scaled - std::floor(scaled);
    if (t >= 1.f) pass = 1.f;
    const auto& frames = _animation->getFrames();
    int index = 0;
    // Starts never decrease, so the last one not beyond `pass` wins: 0.5 among 0, 0.25 and 0.75
    // gives index 1.
    for (size_t i = 0; i < _splitTimes.size(); ++i)
        if (_splitTimes[i] <= pass) index = static_cast<int>(i);
    if (index != _currentFrame) {
        _currentFrame = index;
        sprite->setSpriteFrame(frames.at(static_cast<size_t>(index))->getSpriteFrame());
    }
}

} // namespace qe
