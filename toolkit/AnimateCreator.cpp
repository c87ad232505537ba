/*
 * Turns sprite-frame names into animations in two stages: each createAnimation overload looks its
 * names up in the shared cache and collects the frames found, then fromFrames builds a one-pass
 * animation from them. The createAnimate overloads wrap that result in an action and pass a null
 * on.
 */
#include "toolkit/AnimateCreator.h"

#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionAnimate.h"

#include <cstdio>

namespace {

qe::Animation* fromFrames(const qe::Vector<qe::SpriteFrame*>& frames, float delay) {
    if (frames.empty()) return nullptr;
    qe::Animation* animation = qe::Animation::createWithSpriteFrames(frames, delay, 1);
    animation->setRestoreOriginalFrame(false);
    return animation;
}

} // namespace

qe::Animation* AnimateCreator::createAnimation(const std::string& pattern, int first, int last, float delay) {
    qe::SpriteFrameCache* cache = qe::SpriteFrameCache::getInstance();
    qe::Vector<qe::SpriteFrame*> frames;
    int step = first <= last ? 1 : -1;
    // The exit test sits at the end of the body, so both ends are included in either direction and
    // n never steps past last: 3 to 1 requests 3, 2, 1, and equal ends request one frame.
    for (int n = first;; n += step) {
        char name[256];
        std::snprintf(name, sizeof name, pattern.c_str(), n);
        if (qe::SpriteFrame* frame = cache->requireSpriteFrame(name)) frames.pushBack(frame);
        if (n == last) break;
    }
    return fromFrames(frames, delay);
}

qe::Animation* AnimateCreator::createAnimation(const std::vector<std::string>& frameNames, float delay) {
    qe::SpriteFrameCache* cache = qe::SpriteFrameCache::getInstance();
    qe::Vector<qe::SpriteFrame*> frames;
    // List order is playing order.
    for (const std::string& name : frameNames)
        if (qe::SpriteFrame* frame = cache->requireSpriteFrame(name)) frames.pushBack(frame);
    return fromFrames(frames, delay);
}

qe::Animate* AnimateCreator::createAnimate(const std::string& pattern, int first, int last, float delay) {
    qe::Animation* animation = createAnimation(pattern, first, last, delay);
    return animation ? qe::Animate::create(animation) : nullptr;
}

qe::Animate* AnimateCreator::createAnimate(const std::vector<std::string>& frameNames, float delay) {
    qe::Animation* animation = createAnimation(frameNames, delay);
    return animation ? qe::Animate::create(animation) : nullptr;
}
