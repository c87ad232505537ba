#pragma once
// Menu switches shared by the touch handlers.

#include "engine/math/Color.h"
#include "engine/ui/MenuItem.h"

#include <vector>

namespace qe {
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
    // A sound or music switch: index 0 the "on" picture, index 1 the "off"
    // one, each growing by 1.1 and grey while pressed; it starts at 1 when
    // `off`. Null when a picture is missing.
    static qe::MenuItemToggle* createOnOffSwitch(const char* onFrame, const char* offFrame, bool off,
                                                 const qe::MenuItem::Callback& callback);
};
