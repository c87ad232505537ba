#include "level/ParalaxBackgroundNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"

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
    qe::Sprite* probe = qe::Sprite::createWithSpriteFrameName(frameName);
    if (!probe) return false;
    probe->setScale(kStripScale);
    float pictureWidth = probe->getBoundingBox().size.width;
    if (pictureWidth <= 0.f) return false;
    int count = static_cast<int>(std::ceil(factorX * bounds.size.width / pictureWidth));
    float x = 0.f;
    float lastHeight = 0.f;
    for (int i = 0; i < count; ++i) {
        qe::Sprite* strip = qe::Sprite::createWithSpriteFrameName(frameName);
        if (!strip) continue;
        strip->setAnchorPoint(qe::Vec2(0.f, 0.f));
        strip->setScale(kStripScale);
        strip->setPosition(x, 0.f);
        addChild(strip);
        strips.push_back(strip);
        x = strip->getBoundingBox().getMaxX() - kStripOverlap;
        lastHeight = strip->getBoundingBox().size.height;
    }
    setContentSize(qe::Size(bounds.size.width, lastHeight));
    setAnchorPoint(qe::Vec2(0.f, 0.f));
    setPosition(0.f, 0.f);
    return true;
}

void ParalaxBackgroundNode::subjectNotifyUpdate(const qe::Node*, const qe::Vec2& p) {
    if (p == lastSubjectPosition) return;
    float dx = p.x - lastSubjectPosition.x;
    float dy = p.y - lastSubjectPosition.y;
    float x = getPositionX();
    float y = getPositionY();
    float h = getContentSize().height;
    float newX = x - dx * factorX;
    float newY = y - dy * factorY;
    if (y != 0.f) {
        float screenBottom = -p.y;
        float screenTop = viewSize.height - p.y;
        // Keep the strip's bottom on the screen's bottom edge while its top is inside the screen.
        if (newY < screenBottom && screenTop > y + h) newY += screenTop - (y + h);
        if (y > screenBottom) newY = screenBottom;
    }
    setPosition(newX, newY);
    lastSubjectPosition = p;
}
