/*
 * Builds a stage badge from sprites and a number label, then switches it between an open and a
 * locked look. All parts are created once in initWithStageId(); afterwards unlocked() and locked()
 * only swap the base frame, the colours and the visibility. Both also set the visibility of all
 * three stars, so setVisibleStars() has to come after them to have a lasting effect.
 */
#include "ui/StageNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Label.h"
#include "toolkit/UiMetrics.h"

#include <cstdio>

namespace {
const char* const kUnlockedBase = "images/select_world/worldmap_checkpoint_1.png";
const char* const kLockedBase = "images/select_world/worldmap_checkpoint_2.png";
const char* const kShine = "images/select_world/worldmap_checkpoint_3.png";
// Indexed from 0, while getStar() counts from 1: star 1 uses entry 0.
const char* const kStarFrames[] = {
    "images/select_world/worldmap_checkpoint_star1.png",
    "images/select_world/worldmap_checkpoint_star2.png",
    "images/select_world/worldmap_checkpoint_star3.png",
};
const char* const kNumberFont = "images/font_number_3.fnt";
const char* const kNumberFontPage = "images/font_number_3.png";
constexpr float kBaseDropPx = 5.f;
constexpr float kDecorDropPx = 4.f;
constexpr float kNumberXPx = 50.f;
constexpr float kNumberYPx = 81.f;
constexpr unsigned kMaxStars = 3;
} // namespace

StageNode* StageNode::create(const int& stageId) {
    auto* node = new StageNode();
    return qe::createWith(node, node->initWithStageId(stageId));
}

bool StageNode::initWithStageId(int stageId) {
    if (!Node::init()) return false;
    _stageId = stageId;
    _base = qe::Sprite::createWithSpriteFrameName(kUnlockedBase);
    _overlay = qe::Sprite::createWithSpriteFrameName(kShine);
    _star1 = qe::Sprite::createWithSpriteFrameName(kStarFrames[0]);
    _star2 = qe::Sprite::createWithSpriteFrameName(kStarFrames[1]);
    _star3 = qe::Sprite::createWithSpriteFrameName(kStarFrames[2]);
    char number[16];
    // Pads to two digits: stage 7 reads "07", stage 12 reads "12", stage 123 keeps its three
    // digits.
    std::snprintf(number, sizeof number, "%02d", stageId);
    _numberLabel = qe::Label::createWithBMFont(kNumberFont, number, qe::TextHAlignment::CENTER, 0.f,
                                               UiMetrics::imageOffsetOf(kNumberFontPage));
    // Tested before any part is used or added, so the other methods can use the parts without null
    // checks.
    if (!_base || !_overlay || !_star1 || !_star2 || !_star3 || !_numberLabel) return false;
    _numberLabel->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    _numberLabel->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    _numberLabel->setScale(kNumberScale);
    for (qe::Node* part : {static_cast<qe::Node*>(_base), static_cast<qe::Node*>(_overlay),
                           static_cast<qe::Node*>(_star1), static_cast<qe::Node*>(_star2),
                           static_cast<qe::Node*>(_star3), static_cast<qe::Node*>(_numberLabel)})
        addChild(part);
    // The base and the number are left out because they stay visible on a locked badge.
    _showable = {_star1, _star2, _star3, _overlay};

    const float safeWidth = qe::Director::getInstance()->getSafeAreaRect().size.width;
    const float baseWidth = _base->getBoundingBox().size.width;
    // Only shrinks, never enlarges: a base 200 wide in a safe area of 150 gets scale 0.75. The
    // other parts keep their own scale.
    if (safeWidth < baseWidth) _base->setScale(safeWidth / baseWidth);

    // Measured after the scaling, so the content size and the centred positions below follow the
    // badge as it is shown.
    const qe::Size box = _base->getBoundingBox().size;
    setContentSize(box);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    _base->setPosition(box.width * 0.5f, box.height * 0.5f - UiMetrics::px(kBaseDropPx));
    // The number sits at a fixed distance from the node's lower left corner, unlike the other
    // parts, which are placed from the middle of the box.
    _numberLabel->setPosition(UiMetrics::px(kNumberXPx), UiMetrics::px(kNumberYPx));
    for (qe::Node* part : {static_cast<qe::Node*>(_overlay), static_cast<qe::Node*>(_star1),
                           static_cast<qe::Node*>(_star2), static_cast<qe::Node*>(_star3)})
        part->setPosition(box.width * 0.5f, box.height * 0.5f - UiMetrics::px(kDecorDropPx));
    // Sets the starting state through the same path as later changes; it needs every part and
    // _showable to be in place.
    unlocked();
    return true;
}

void StageNode::unlocked() {
    _isUnlocked = true;
    _base->setSpriteFrame(kUnlockedBase);
    for (qe::Node* part : _showable) part->setVisible(true);
    for (qe::Node* part : {static_cast<qe::Node*>(_overlay), static_cast<qe::Node*>(_base),
                           static_cast<qe::Node*>(_numberLabel)})
        part->setColor(qe::Color3B::WHITE);
}

// The number and the base turn grey but stay visible. The shine is tinted too although it is
// hidden, and unlocked() turns it white again.
void StageNode::locked() {
    _isUnlocked = false;
    _base->setSpriteFrame(kLockedBase);
    for (qe::Node* part : _showable) part->setVisible(false);
    for (qe::Node* part : {static_cast<qe::Node*>(_overlay), static_cast<qe::Node*>(_base),
                           static_cast<qe::Node*>(_numberLabel)})
        part->setColor(qe::Color3B::GRAY);
}

// Does not look at _isUnlocked: a call after locked() would show stars on the grey badge. With 2,
// stars 1 and 2 show; 0 and 4 both fail the range test and hide all three.
void StageNode::setVisibleStars(const unsigned int& stars) {
    const bool valid = stars >= 1 && stars <= kMaxStars;
    _star1->setVisible(valid);
    _star2->setVisible(valid && stars >= 2);
    _star3->setVisible(valid && stars == 3);
}

qe::Sprite* StageNode::getStar(int index) const {
    switch (index) {
    case 1: return _star1;
    case 2: return _star2;
    case 3: return _star3;
    default: return nullptr;
    }
}
