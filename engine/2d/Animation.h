#pragma once
// Frame animations as data: the sprite frames to show in turn, how long each
// one stays (in delay units times the delay per unit), how many times the
// sequence plays and whether the sprite gets its first picture back at the
// end. The Animate action plays one on a sprite (written with the actions).

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Rect.h"

#include <climits>

namespace qe {

class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo = ValueMap());
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _frame; }
    void setSpriteFrame(SpriteFrame* frame);
    // How long the frame shows, in multiples of the animation's delay per unit.
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }
    // Free data for whoever plays the animation.
    const ValueMap& getUserInfo() const { return _userInfo; }
    void setUserInfo(const ValueMap& info) { _userInfo = info; }

private:
    AnimationFrame() = default;

    SpriteFrame* _frame = nullptr;  // retained
    float _delayUnits = 1.f;
    ValueMap _userInfo;
};

class Animation : public Ref {
public:
    static constexpr unsigned LOOPS_FOREVER = UINT_MAX;

    static Animation* create();
    // Each frame for one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    // Appends a frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // Appends the texture rectangle (design points) as a frame of one unit.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    float getTotalDelayUnits() const;

    // Seconds per delay unit.
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Seconds for one pass over the frames.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // Shares the frames, copies the timing.
    Animation* clone() const;

private:
    Animation() = default;

    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace qe
