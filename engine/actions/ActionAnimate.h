#pragma once
// Plays a frame animation on a sprite: each frame shows for its delay units
// times the animation's delay per unit; loops repeat the sequence.

#include "engine/actions/ActionInterval.h"

#include <vector>

namespace qe {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null or empty animation. The action lasts loops x one pass;
    // an animation that loops forever plays one pass (wrap it in RepeatForever).
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    // The index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    [[nodiscard]] bool initWithAnimation(Animation* animation);

    Animation* _animation = nullptr;      // retained
    SpriteFrame* _originalFrame = nullptr;  // retained while running
    // Where each frame starts, as a fraction of one pass.
    std::vector<float> _splitTimes;
    int _currentFrame = -1;
    unsigned _executedLoops = 0;
};

} // namespace qe
