/*
 * Draws a row of dots by laying a lit sprite over an unlit one at each place, and shows a level by
 * hiding the lit ones beyond it. A rebuild replaces the sprites and forgets which were lit, so
 * setEnabledDot has to follow it.
 */
#include "ui/UpgradeDotNode.h"

#include "engine/2d/Sprite.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kLitFrame = "images/shop/shop_item_tab_pont_2.png";
const char* const kUnlitFrame = "images/shop/shop_item_tab_pont_1.png";
} // namespace

UpgradeDotNode* UpgradeDotNode::create(unsigned int count) {
    auto* node = new UpgradeDotNode();
    return qe::createWith(node, node->initWithCount(count));
}

bool UpgradeDotNode::initWithCount(unsigned int levels) {
    if (!Node::init()) return false;
    count = levels;
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    createUIWithDots();
    return true;
}

void UpgradeDotNode::setCount(unsigned int levels) {
    // An unchanged count keeps the sprites and their lit state.
    if (levels == count) return;
    count = levels;
    createUIWithDots();
}

void UpgradeDotNode::createUIWithDots() {
    removeAllChildren();
    // The list holds plain pointers to the children just removed, so it must be emptied with them.
    dots.clear();
    float x = 0.f, height = 0.f;
    for (unsigned int i = 0; i < count; ++i) {
        qe::Sprite* lit = qe::Sprite::createWithSpriteFrameName(kLitFrame);
        qe::Sprite* unlit = qe::Sprite::createWithSpriteFrameName(kUnlitFrame);
        // A missing picture ends the row early, so there can be fewer dots than count.
        if (!lit || !unlit) break;
        const qe::Size size = lit->getContentSize();
        const qe::Vec2 at(x + size.width * 0.5f, size.height * 0.5f);
        unlit->setPosition(at);
        lit->setPosition(at);
        addChild(unlit);
        addChild(lit);
        dots.push_back(lit);
        x += size.width + UiMetrics::px(kDotGapPx);
        height = size.height;
    }
    // Takes off the gap after the last dot: three dots 10 wide with gaps of 4 bring x to 42, and
    // the row is 38 wide.
    const float width = dots.empty() ? 0.f : x - UiMetrics::px(kDotGapPx);
    setContentSize(qe::Size(width, height));
}

void UpgradeDotNode::setEnabledDot(unsigned int n) {
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->setVisible(i < n);
}
