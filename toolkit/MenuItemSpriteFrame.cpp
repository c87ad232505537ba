/*
 * Makes a button from sprite-frame names and gives it a press effect of growth and tint. selected
 * saves the resting scale and colour and starts the growth, unselected animates back to them, and
 * activate jumps back at once before the callback can run. The scale actions share one tag, which
 * is how each step finds and replaces the one before it.
 */
#include "toolkit/MenuItemSpriteFrame.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionTransform.h"

namespace {
qe::Sprite* spriteOrNull(const char* name) { return name ? qe::Sprite::createWithSpriteFrameName(name) : nullptr; }
} // namespace

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const char* normal, const Callback& callback) {
    // The one name is loaded three times, giving each state a sprite of its own, as a node can
    // have only one parent.
    return create(normal, normal, normal, callback, kDefaultSelectedScaleRatio, qe::Color3B::GRAY);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const char* normal, const char* selected, const char* disabled,
                                                 const Callback& callback, float ratio, const qe::Color3B& color) {
    auto* item = new MenuItemSpriteFrame();
    return qe::createWith(item, item->initWithFrameNames(normal, selected, disabled, callback, ratio, color));
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const char* normal, const char* selected, const char* disabled,
                                                 float ratio, const qe::Color3B& color) {
    return create(normal, selected, disabled, Callback(), ratio, color);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const char* normal, const char* selected, const Callback& callback) {
    // Ratio 1 and white make the press effect invisible, though the same scale action still runs.
    return create(normal, selected, nullptr, callback, 1.f, qe::Color3B::WHITE);
}

bool MenuItemSpriteFrame::initWithFrameNames(const char* normal, const char* selected, const char* disabled,
                                             const Callback& callback, float ratio, const qe::Color3B& color) {
    qe::Sprite* normalImage = spriteOrNull(normal);
    // Only the normal picture is required; a selected or disabled one that is null is passed on as
    // it is.
    if (!normalImage) return false;
    if (!initWithNormalSprite(normalImage, spriteOrNull(selected), spriteOrNull(disabled), callback)) return false;
    setSelectedColor(color);
    setSelectedScaleRatio(ratio);
    return true;
}

void MenuItemSpriteFrame::runScale(float scaleX, float scaleY) {
    qe::ScaleTo* scale = qe::ScaleTo::create(kPressSeconds, scaleX, scaleY);
    scale->setTag(kPressActionTag);
    runAction(scale);
}

void MenuItemSpriteFrame::selected() {
    MenuItemSprite::selected();
    if (!_enabled) return;
    if (qe::Action* running = getActionByTag(kPressActionTag)) {
        // Still growing or shrinking from an earlier press: the saved size is the resting one.
        stopAction(running);
    } else {
        // Saved only when no press action runs, as the current scale is then the resting one. With
        // rest 1.0 and ratio 1.1, a press at 1.05 during the shrink still aims at 1.1; saving 1.05
        // would aim at 1.155.
        _savedScaleX = getScaleX();
        _savedScaleY = getScaleY();
        _savedColor = getColor();
    }
    runScale(_savedScaleX * _selectedScaleRatio, _savedScaleY * _selectedScaleRatio);
    setColor(_selectedColor);
}

void MenuItemSpriteFrame::unselected() {
    MenuItemSprite::unselected();
    if (!_enabled) return;
    stopActionByTag(kPressActionTag);
    runScale(_savedScaleX, _savedScaleY);
    setColor(_savedColor);
}

void MenuItemSpriteFrame::activate() {
    if (!_enabled) return;
    // Back at rest before the callback, which may open a pop-up or switch scenes.
    stopActionByTag(kPressActionTag);
    // Set directly, not through runScale, so no animation is left under way when the callback
    // runs.
    setScale(_savedScaleX, _savedScaleY);
    setColor(_savedColor);
    MenuItemSprite::activate();
}
