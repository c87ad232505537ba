/*
 * Edits a button's size and opacity through two sliders on a panel beside it. init builds and lays
 * out the hidden panel once; showWithButton then binds a button, loads its scale and opacity into
 * the sliders and places the panel. From then on slider events write straight to that button
 * through onSliderEvent, which ignores them while no button is bound. Both values travel as whole
 * percents, and a real change is reported to the parent when that is the layout editor.
 */
#include "ui/OpacityAndScaleSettingSlideNode.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/UiMetrics.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/NumberLabel.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {
const char* const kBoardFrame = "images/control/board.png";
const char* const kBarFrame = "images/control/ui_setting_bar_bg.png";
const char* const kBallFrame = "images/control/ui_setting_bar_point.png";
const char* const kProgressFrame = "images/control/ui_setting_bar.png";
const char* const kSizeCaptionFrame = "images/control/text_buttonsize.png";
const char* const kOpacityCaptionFrame = "images/control/text_transparency.png";
const char* const kValueFont = "images/font_number_1.fnt";
const char* const kValueFontPage = "images/font_number_1.png";
// Holds the place until showWithButton sets the real values; layOut measures the labels with this
// text.
const char* const kFirstValueText = "100";
constexpr float kValueScale = 0.7f;
constexpr float kFullOpacity = 255.f;
constexpr float kPercent = 100.f;

// Picture pixels.
constexpr float kWidthPx = 315.f, kHeightPx = 100.f;
// The stretchable middle of the board picture, x from 24 to 74 and y from 24 to 71; the corners
// outside it keep their shape when the board is resized.
constexpr float kCapXPx = 24.f, kCapYPx = 24.f, kCapWidthPx = 50.f, kCapHeightPx = 47.f;
constexpr float kValueBelowTopPx = 2.f;
constexpr float kSliderFromRightPx = 30.f;
constexpr float kValueGapPx = 5.f;
constexpr float kCaptionGapPx = 10.f;
// The panel overlaps the button's top-right corner by this much.
constexpr float kOverlapPx = 17.f;

float px(float pixels) { return UiMetrics::px(pixels); }

// 45 gives "45%". Sixteen bytes are enough for the longest int, 11 characters, with the percent
// sign and the terminator.
std::string percentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", percent, "%");
    return text;
}

// The bounding box includes the node's own scale, so a label at 0.7 is measured at its drawn size.
float heightOf(const qe::Node* node) { return node->getBoundingBox().size.height; }
float widthOf(const qe::Node* node) { return node->getBoundingBox().size.width; }
} // namespace

OpacityAndScaleSettingSlideNode* OpacityAndScaleSettingSlideNode::create() {
    auto* node = new OpacityAndScaleSettingSlideNode();
    return qe::createWith(node, node->init());
}

bool OpacityAndScaleSettingSlideNode::init() {
    if (!Node::init()) return false;
    // updateLayout therefore positions the bottom-left corner, and the panel extends up and to the
    // right from there.
    setAnchorPoint(qe::Vec2::ZERO);
    setContentSize(qe::Size(px(kWidthPx), px(kHeightPx)));
    setCascadeOpacityEnabled(true);
    setVisible(false);
    _board = qe::Scale9Sprite::createWithSpriteFrameName(
        kBoardFrame, qe::Rect(px(kCapXPx), px(kCapYPx), px(kCapWidthPx), px(kCapHeightPx)));
    _sizeSlider = createSlider(kSizeSliderTag);
    _opacitySlider = createSlider(kOpacitySliderTag);
    _sizeCaption = qe::Sprite::createWithSpriteFrameName(kSizeCaptionFrame);
    _opacityCaption = qe::Sprite::createWithSpriteFrameName(kOpacityCaptionFrame);
    _sizeLabel = NumberLabel::create(kValueFont, kValueFontPage, kFirstValueText, qe::TextHAlignment::CENTER);
    _opacityLabel = NumberLabel::create(kValueFont, kValueFontPage, kFirstValueText, qe::TextHAlignment::CENTER);
    if (!_board || !_sizeSlider || !_opacitySlider || !_sizeCaption || !_opacityCaption || !_sizeLabel ||
        !_opacityLabel)
        return false;
    // Scaled before layOut runs, because the rows are spaced by the labels' scaled heights.
    for (qe::Label* label : {_sizeLabel, _opacityLabel}) {
        label->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
        label->setScale(kValueScale);
    }
    _board->setContentSize(getContentSize());
    // The board goes in first so that it lies behind the sliders, captions and values.
    for (qe::Node* child : std::initializer_list<qe::Node*>{_board, _sizeSlider, _opacitySlider, _sizeCaption,
                                                           _opacityCaption, _sizeLabel, _opacityLabel})
        addChild(child);
    layOut();
    return true;
}

qe::Slider* OpacityAndScaleSettingSlideNode::createSlider(int tag) {
    qe::Slider* slider = qe::Slider::create(kBarFrame, kBallFrame, kProgressFrame, kBallFrame);
    if (!slider) return nullptr;
    // Both ball states use the same picture, so the grey tint is what marks a pressed ball.
    if (qe::Sprite* pressed = slider->getPressedBall()) pressed->setColor(qe::Color3B::GRAY);
    // Both sliders report to onSliderEvent, which tells them apart by this tag.
    slider->setTag(tag);
    slider->addEventListener([this](qe::Ref* sender, qe::Slider::EventType type) { onSliderEvent(sender, type); });
    return slider;
}

// Stacks the rows from the board's top down: size value, size slider, opacity value, opacity
// slider. Each is placed from the box of the one above, so the order of these calls matters.
void OpacityAndScaleSettingSlideNode::layOut() {
    const qe::Size size = getContentSize();
    _board->setPosition(size.width * 0.5f, size.height * 0.5f);
    const qe::Rect board = _board->getBoundingBox();
    // Only the height is final here. The slider is placed under this label, and the label is then
    // centred on the slider.
    _sizeLabel->setPosition(board.getMidX(), board.getMaxY() - heightOf(_sizeLabel) * 0.5f - px(kValueBelowTopPx));
    _sizeSlider->setPosition(board.getMaxX() - widthOf(_sizeSlider) * 0.5f - px(kSliderFromRightPx),
                             _sizeLabel->getBoundingBox().getMinY() - heightOf(_sizeSlider) * 0.5f);
    _sizeLabel->setPositionX(_sizeSlider->getBoundingBox().getMidX());
    _opacityLabel->setPosition(_sizeLabel->getPositionX(), _sizeSlider->getBoundingBox().getMinY() -
                                                               heightOf(_opacityLabel) * 0.5f - px(kValueGapPx));
    _opacitySlider->setPosition(_sizeSlider->getPositionX(),
                                _opacityLabel->getBoundingBox().getMinY() - heightOf(_opacitySlider) * 0.5f);
    for (auto [caption, slider] : {std::pair<qe::Sprite*, qe::Slider*>{_sizeCaption, _sizeSlider},
                                   std::pair<qe::Sprite*, qe::Slider*>{_opacityCaption, _opacitySlider}}) {
        const qe::Rect bar = slider->getBoundingBox();
        caption->setPosition(bar.getMinX() - widthOf(caption) * 0.5f - px(kCaptionGapPx), bar.getMidY());
    }
}

void OpacityAndScaleSettingSlideNode::showWithButton(qe::Node* button) {
    if (!button) return;
    // Set before updateLayout, which returns at once when no button is bound.
    _button = button;
    button->setColor(qe::Color3B::WHITE);
    _sizeSlider->setPercent(static_cast<int>(button->getScale() * kPercent));
    // Integer arithmetic rounds down: opacity 255 gives 100, and 128 gives 12800 / 255 = 50.
    _opacitySlider->setPercent(static_cast<int>(button->getOpacity()) * 100 / 255);
    // The values follow the button shown, not the one edited before.
    _sizeLabel->setString(percentText(_sizeSlider->getPercent()));
    // Read back from the slider, so the number agrees with the value the slider holds.
    _opacityLabel->setString(percentText(_opacitySlider->getPercent()));
    updateLayout();
    setVisible(true);
}

void OpacityAndScaleSettingSlideNode::updateLayout() {
    if (!_button) return;
    const float scale = _button->getScale();
    // The corner is measured at full size and the scale then put back, so the panel lands in the
    // same place whatever size the button has been given.
    _button->setScale(1.f);
    const qe::Rect box = _button->getBoundingBox();
    _button->setScale(scale);
    setPosition(box.getMaxX() - px(kOverlapPx), box.getMaxY() - px(kOverlapPx));
    // Whole points at a time, as many as it takes to clear each edge of the area.
    const float over = getBoundingBox().getMaxX() - _area.getMaxX();
    // An overhang of 3.4 moves the panel 4 points left. Merely touching the edge counts too: 0
    // moves it 1 point.
    if (over >= 0.f) setPositionX(getPositionX() - (std::floor(over) + 1.f));
    // Measured after the shift to the left, so the left edge wins if the area is narrower than the
    // panel.
    const float under = _area.getMinX() - getBoundingBox().getMinX();
    if (under >= 0.f) setPositionX(getPositionX() + (std::floor(under) + 1.f));
}

void OpacityAndScaleSettingSlideNode::onSliderEvent(qe::Ref* sender, qe::Slider::EventType) {
    auto* slider = dynamic_cast<qe::Slider*>(sender);
    if (!_button || !slider) return;
    int percent = slider->getPercent();
    if (percent <= kLowestPercent) percent = kLowestPercent;
    bool changed = false;
    if (slider->getTag() == kOpacitySliderTag) {
        // The cast drops the fraction: 10 % gives 25.5, stored as 25, and 100 % gives 255.
        const auto opacity = static_cast<uint8_t>(static_cast<float>(percent) / kPercent * kFullOpacity);
        changed = opacity != _button->getOpacity();
        _button->setOpacity(opacity);
        _opacityLabel->setString(percentText(percent));
    } else if (slider->getTag() == kSizeSliderTag) {
        const float scale = static_cast<float>(percent) / kPercent;
        // Compared before the new scale is set, so an event that repeats the current value does
        // not count as a change.
        changed = scale != _button->getScale();
        _button->setScale(scale);
        _sizeLabel->setString(percentText(percent));
    }
    if (changed) {
        // Under any other parent the cast gives null: the button still changes, but nothing is
        // marked.
        if (auto* editor = dynamic_cast<LayoutSettingLayer*>(getParent())) editor->markChanged();
    }
    // Puts the ball back on the clamped value: dragged to 3, it returns to 10 and matches the
    // label.
    slider->setPercent(percent);
}
