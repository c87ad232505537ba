/*
 * Lays copies of one picture in a row and shifts the row against the moves of the layer it
 * observes. extendTo() builds the row at creation and lengthens it when the view grows; it never
 * removes a picture. subjectNotifyUpdate() works on differences, so lastSubjectPosition must hold
 * the position applied last. heldY() corrects the height after both a move and a resize.
 */
#include "level/ParalaxBackgroundNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {
// Strip pictures are stored at half size and drawn doubled.
constexpr float kStripScale = 2.f;
// Neighbouring copies overlap so no seam shows between them.
constexpr float kStripOverlap = 1.f;
} // namespace

ParalaxBackgroundNode::ParalaxBackgroundNode() : viewSize(qe::Director::getInstance()->getWinSize()) {}

ParalaxBackgroundNode::~ParalaxBackgroundNode() = default;

ParalaxBackgroundNode* ParalaxBackgroundNode::create(const std::string& frameName, const float& factorX,
                                                     const float& factorY, const qe::Rect& bounds) {
    auto* node = new ParalaxBackgroundNode();
    return qe::createWith(node, node->initWithFrame(frameName, factorX, factorY, bounds));
}

bool ParalaxBackgroundNode::initWithFrame(const std::string& name, const float& fx, const float& fy,
                                          const qe::Rect& box) {
    if (!Node::init()) return false;
    frameName = name;
    factorX = fx;
    factorY = fy;
    bounds = box;
    // neededLength() reads the factor and the bounds, so they have to be stored before this call.
    if (!extendTo(neededLength())) return false;
    setAnchorPoint(qe::Vec2(0.f, 0.f));
    setPosition(0.f, 0.f);
    return true;
}

float ParalaxBackgroundNode::neededLength() const {
    // At the map's far end the strip's left edge sits (1 - factor) of the
    // level's travel left of the screen's.
    const float travel = std::max(0.f, bounds.size.width - viewSize.width);
    // For a level 3000 wide, a view of 1000 and a factor of 0.8, the travel is 2000 and the strip
    // needs 1000 + 0.2 * 2000 = 1400 points.
    return viewSize.width + (1.f - factorX) * travel;
}

bool ParalaxBackgroundNode::extendTo(float length) {
    if (strips.empty()) {
        qe::Sprite* probe = qe::Sprite::createWithSpriteFrameName(frameName);
        if (!probe) return false;
        probe->setScale(kStripScale);
        const float pictureWidth = probe->getBoundingBox().size.width;
        // A picture no wider than the overlap would never advance x, and the loop below would not
        // end.
        if (pictureWidth <= kStripOverlap) return false;
        // Counted on the first call only: 0.8 * 3000 / 500 = 4.8, so 5 pictures of width 500.
        pictureCount = static_cast<int>(std::ceil(factorX * bounds.size.width / pictureWidth));
    }
    // A later call goes on from the last picture's right edge, with the same overlap as within the
    // first row.
    float x = strips.empty() ? 0.f : strips.back()->getBoundingBox().getMaxX() - kStripOverlap;
    while (static_cast<int>(strips.size()) < pictureCount || x < length) {
        qe::Sprite* strip = qe::Sprite::createWithSpriteFrameName(frameName);
        if (!strip) break;
        strip->setAnchorPoint(qe::Vec2(0.f, 0.f));
        strip->setScale(kStripScale);
        strip->setPosition(x, 0.f);
        addChild(strip);
        strips.push_back(strip);
        x = strip->getBoundingBox().getMaxX() - kStripOverlap;
    }
    const float height = strips.empty() ? 0.f : strips.back()->getBoundingBox().size.height;
    // The width is the map's, not the row's; heldY() relies on the height set here.
    setContentSize(qe::Size(bounds.size.width, height));
    return true;
}

void ParalaxBackgroundNode::setViewSize(const qe::Size& size) {
    viewSize = size;
    (void)extendTo(neededLength());
    const float y = getPositionY();
    // Passing the same height twice means no movement, so only the correction for the new view
    // size applies.
    setPositionY(heldY(y, y, lastSubjectPosition));
}

float ParalaxBackgroundNode::heldY(float y, float newY, const qe::Vec2& p) const {
    if (y == 0.f) return newY;
    const float h = getContentSize().height;
    // A layer at y -100 with a view 320 high shows the level from 100 to 420.
    const float screenBottom = -p.y;
    const float screenTop = viewSize.height - p.y;
    // Keep the strip's bottom on the screen's bottom edge while its top is inside the screen.
    if (newY < screenBottom && screenTop > y + h) newY += screenTop - (y + h);
    if (y > screenBottom) newY = screenBottom;
    return newY;
}

void ParalaxBackgroundNode::subjectNotifyUpdate(const qe::Node*, const qe::Vec2& p) {
    if (p == lastSubjectPosition) return;
    const float dx = p.x - lastSubjectPosition.x;
    const float dy = p.y - lastSubjectPosition.y;
    const float y = getPositionY();
    // When the layer moves by -10 with a factor of 0.8, the strip moves by +8 inside it and so by
    // -2 on the screen.
    setPosition(getPositionX() - dx * factorX, heldY(y, y - dy * factorY, p));
    lastSubjectPosition = p;
}
