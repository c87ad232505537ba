#pragma once
// Menu switches shared by the touch handlers.

namespace qe {
class Ref;
}

class MenuHelper {
public:
    // When the sender is a menu item inside a menu, switches the whole menu,
    // so a second touch cannot fire while a transition or closing animation runs.
    static void setMenuEnabledForRef(qe::Ref* sender, bool enabled);
};
