#include "toolkit/MenuHelper.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

void MenuHelper::setMenuEnabledForRef(qe::Ref* sender, bool enabled) {
    auto* item = dynamic_cast<qe::MenuItem*>(sender);
    if (!item) return;
    if (auto* menu = dynamic_cast<qe::Menu*>(item->getParent())) menu->setEnabled(enabled);
}
