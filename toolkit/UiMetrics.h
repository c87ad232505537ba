#pragma once
// Lengths and font offsets of the interface, which is authored in picture
// pixels at the content scale factor.

#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/math/Vec2.h"

#include <string>

struct UiMetrics {
    // A length given in picture pixels, in design points.
    static float px(float pixels) { return pixels / qe::Director::getInstance()->getContentScaleFactor(); }

    // Where a font page packed into a sheet starts in the sheet's texture
    // (pixels); zero when the frame is not loaded.
    static qe::Vec2 imageOffsetOf(const std::string& frameName) {
        qe::SpriteFrame* frame = qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        return frame ? frame->getRectInPixels().origin : qe::Vec2::ZERO;
    }
};
