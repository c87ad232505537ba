/*
 * Holds the frames and timing of an animation as reference-counted data. An AnimationFrame retains
 * its sprite frame; an Animation keeps a list of such frames, and the factories that take sprite
 * frames wrap each one through addSpriteFrame().
 */
#include "engine/2d/Animation.h"

#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"

namespace qe {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
    auto* f = new AnimationFrame();
    f->setSpriteFrame(frame);
    f->_delayUnits = delayUnits;
    f->_userInfo = userInfo;
    // A null sprite frame makes the creation fail, and the caller gets null.
    return createWith(f, frame != nullptr);
}

AnimationFrame::~AnimationFrame() { releaseAndNull(_frame); }

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) { setRetained(_frame, frame); }

Animation* Animation::create() {
    auto* a = new Animation();
    return createWith(a, true);
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* frame : frames) a->addSpriteFrame(frame);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    a->_frames = frames;
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null sprite frame is skipped, so the animation can end up with fewer frames than it was
    // given.
    if (AnimationFrame* f = AnimationFrame::create(frame, 1.f)) _frames.pushBack(f);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    // Scales points to pixels: at a factor of 2, a rectangle at (10, 5) sized 20 by 30 becomes one
    // at (20, 10) sized 40 by 60.
    float s = Director::getInstance()->getContentScaleFactor();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(rect.origin * s, rect.size * s)));
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) { _frames = frames; }

float Animation::getTotalDelayUnits() const {
    float units = 0.f;
    for (const AnimationFrame* f : _frames) units += f->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* a = create(_frames, _delayPerUnit, _loops);
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

} // namespace qe
