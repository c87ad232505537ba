/*
 * Helpers that find the concrete menu types behind general pointers by dynamic_cast and pass over
 * whatever does not match, null included. The switch builder instead makes its own items and gives
 * up if either picture fails.
 */
#include "toolkit/MenuHelper.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "toolkit/MenuItemSpriteFrame.h"

void MenuHelper::setMenuEnabledForRef(qe::Ref* sender, bool enabled) {
    auto* item = dynamic_cast<qe::MenuItem*>(sender);
    if (!item) return;
    if (auto* menu = dynamic_cast<qe::Menu*>(item->getParent())) menu->setEnabled(enabled);
}

void MenuHelper::applySelectedAction(const std::vector<qe::MenuItem*>& items, float scaleRatio,
                                     const qe::Color3B& color) {
    for (qe::MenuItem* item : items) {
        auto* button = dynamic_cast<MenuItemSpriteFrame*>(item);
        if (!button) continue;
        button->setSelectedColor(color);
        button->setSelectedScaleRatio(scaleRatio);
    }
}

qe::MenuItemToggle* MenuHelper::createOnOffSwitch(const char* onFrame, const char* offFrame, bool off,
                                                  const qe::MenuItem::Callback& callback) {
    // Pictures get no callback of their own; the toggle carries the caller's.
    auto picture = [](const char* frame) {
        return MenuItemSpriteFrame::create(frame, nullptr, nullptr, MenuItemSpriteFrame::kDefaultSelectedScaleRatio,
                                           qe::Color3B::GRAY);
    };
    MenuItemSpriteFrame* on = picture(onFrame);
    MenuItemSpriteFrame* offPicture = picture(offFrame);
    if (!on || !offPicture) return nullptr;
    // Argument order fixes the indices: on is 0 and offPicture is 1, which the selection below
    // relies on.
    qe::MenuItemToggle* toggle = qe::MenuItemToggle::createWithCallback(callback, on, offPicture, nullptr);
    if (toggle) toggle->setSelectedIndex(off ? 1u : 0u);
    return toggle;
}
