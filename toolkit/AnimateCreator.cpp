#include "toolkit/AnimateCreator.h"

#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionAnimate.h"

#include <cstdio>

namespace {

std::string formatName(const std::string& pattern, int number) {
    char name[256];
    std::snprintf(name, sizeof name, pattern.c_str(), number);
    return name;
}

} // namespace

qe::Animation* AnimateCreator::createAnimation(const std::string& pattern, int first, int last, float delay) {
    std::vector<std::string> names;
    int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
        names.push_back(formatName(pattern, i));
        if (i == last) break;
    }
    return createAnimation(names, delay);
}

qe::Animation* AnimateCreator::createAnimation(const std::vector<std::string>& frameNames, float delay) {
    qe::Vector<qe::SpriteFrame*> frames;
    for (const std::string& name : frameNames)
        if (qe::SpriteFrame* frame = qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            frames.pushBack(frame);
    qe::Animation* animation = qe::Animation::createWithSpriteFrames(frames, delay, 1);
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}

qe::Animate* AnimateCreator::createAnimate(const std::string& pattern, int first, int last, float delay) {
    return qe::Animate::create(createAnimation(pattern, first, last, delay));
}

qe::Animate* AnimateCreator::createAnimate(const std::vector<std::string>& frameNames, float delay) {
    return qe::Animate::create(createAnimation(frameNames, delay));
}
