/*
 * Builds a bitmap-font label, passing the page frame's origin as the glyph offset.
 */
#include "ui/NumberLabel.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"

namespace NumberLabel {

qe::Label* create(const std::string& fontFile, const std::string& pageFrame, const std::string& text,
                  qe::TextHAlignment alignment) {
    // A frame starting at (512, 40) gives the offset (512, 40).
    qe::Vec2 offset;
    if (qe::SpriteFrame* frame = qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(pageFrame))
        offset = frame->getRectInPixels().origin;
    return qe::Label::createWithBMFont(fontFile, text, alignment, 0.f, offset);
}

} // namespace NumberLabel
