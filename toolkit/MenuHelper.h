#pragma once
// Menu switches shared by the touch handlers.

#include "engine/math/Color.h"

#include <vector>

namespace qe {
class MenuItem;
class Ref;
} // namespace qe

class MenuHelper {
public:
    // When the sender is a menu item inside a menu, switches the whole menu,
    // so a second touch cannot fire while a transition or closing animation runs.
    static void setMenuEnabledForRef(qe::Ref* sender, bool enabled);
    // Gives every press-effect button (MenuItemSpriteFrame) among the items
    // this growth ratio and tint; other items are left alone.
    static void applySelectedAction(const std::vector<qe::MenuItem*>& items, float scaleRatio,
                                    const qe::Color3B& color);
};
