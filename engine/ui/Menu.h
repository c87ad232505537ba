#pragma once
// A layer of menu items that follows one finger at a time. A finger that
// lands on an enabled, visible item (the front-most when items overlap) is
// claimed and swallowed: the item is selected, sliding off unselects it,
// sliding onto an item selects that one, and lifting the finger unselects
// and then activates the item under it. A cancelled finger, or one an
// enclosing ScrollView turns into a scroll, only unselects. Fingers that miss
// every item go on to whatever lies below.
//
// The menu sits at the origin of its parent with the window's size; only its
// MenuItem children react to touches.

#include "engine/2d/Scene.h"
#include "engine/event/Touch.h"
#include "engine/ui/MenuItem.h"

#include <initializer_list>

namespace qe {

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5.f;  // design points between aligned items

    static Menu* create();
    // The items up to the first null: Menu::create(play, rate, nullptr).
    template <typename... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithArray(collect({first, static_cast<MenuItem*>(more)...}));
    }
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithArray(const Vector<MenuItem*>& items);

    // A disabled menu takes no new fingers, and a finger already on an item
    // no longer activates it. Handlers disable their menu so that a second
    // tap cannot fire during a transition.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Lines the items up through the menu's origin, centred, in child order
    // (top to bottom, left to right), `padding` points apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The item a finger at `worldPoint` would select, or null.
    MenuItem* getItemAt(const Vec2& worldPoint) const;
    // The item the current finger keeps selected, or null.
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

    // A finger on the menu is let go (its item unselected, not activated).
    void onExit() override;

protected:
    Menu() = default;
    static Vector<MenuItem*> collect(std::initializer_list<MenuItem*> items);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Unselects the selected item and forgets the finger.
    void dropTouch();
    void select(MenuItem* item);

    bool _enabled = true;
    RefPtr<Touch> _trackedTouch;  // the claimed finger
    RefPtr<MenuItem> _selectedItem;  // a child
};

} // namespace qe
