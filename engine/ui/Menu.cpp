/*
 * Turns one finger's touches into selecting and activating child items. initWithArray() hooks the
 * four touch handlers to one listener, and they share two fields: _trackedTouch, set by
 * onTouchBegan() and cleared when the finger lifts or is dropped, and _selectedItem, which follows
 * the finger through getItemAt() and can be null while a touch is tracked. The later handlers
 * ignore a touch that is not the tracked one. The align methods stand apart from this and set the
 * children's positions.
 */
#include "engine/ui/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <vector>

namespace qe {

Vector<MenuItem*> Menu::collect(std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> result;
    for (MenuItem* item : items) {
        // A null ends the list, so items after it are dropped as well.
        if (!item) break;
        result.pushBack(item);
    }
    return result;
}

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return createWith(menu, menu->initWithArray(items));
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    for (MenuItem* item : items) addChild(item);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::getItemAt(const Vec2& worldPoint) const {
    // An item scrolled out of an enclosing view is still a child with a valid box, so the point
    // itself has to be tested against the views.
    if (!ScrollView::isPointVisibleThroughEnclosingViews(this, worldPoint)) return nullptr;
    // Front-most first: the reverse of the drawing order (z, then arrival).
    std::vector<Node*> children(getChildren().begin(), getChildren().end());
    // Stable, so equal z keeps arrival order: A and B at z 0 and C at z 1 are tried as C, B, A.
    // The sort works on a copy, leaving the child list alone.
    std::stable_sort(children.begin(), children.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size& size = item->getContentSize();
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (_trackedTouch || !_enabled || !isVisible()) return false;
    MenuItem* item = getItemAt(touch->getLocation());
    if (!item) return false;
    _trackedTouch = touch;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (touch != _trackedTouch.get()) return;
    if (ScrollView::hasScrollTakenTouch(this, touch)) {
        dropTouch();
        return;
    }
    MenuItem* item = getItemAt(touch->getLocation());
    // Moving within one item, or on empty space, changes nothing, so selected() is not called
    // again on every move.
    if (item == _selectedItem.get()) return;
    if (_selectedItem) _selectedItem->unselected();
    // The item may be null here: the touch stays tracked, and sliding back onto an item selects it
    // again.
    select(item);
}

void Menu::onTouchEnded(Touch* touch) {
    if (touch != _trackedTouch.get()) return;
    // The local reference keeps the item alive through its own callbacks, and both fields are
    // cleared first so that those callbacks find the menu free.
    RefPtr<MenuItem> item = _selectedItem;
    _selectedItem.reset();
    _trackedTouch.reset();
    if (!item) return;
    item->unselected();
    // An item removed from the menu while pressed is not activated.
    if (_enabled && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (touch == _trackedTouch.get()) dropTouch();
}

void Menu::dropTouch() {
    RefPtr<MenuItem> item = _selectedItem;
    _selectedItem.reset();
    _trackedTouch.reset();
    if (item) item->unselected();
}

void Menu::select(MenuItem* item) {
    _selectedItem = item;
    if (item) item->selected();
}

void Menu::onExit() {
    dropTouch();
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at -padding because n items have n - 1 gaps. Heights 20 and 30 with padding 5 give
    // 55: y starts at 27.5, the items land at 17.5 and -12.5, and the lower edge is -27.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height * 0.5f;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.f, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Widths 40 and 60 with padding 10 give 110, so x starts at -55 and the items land at -35 and
    // 25.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width * 0.5f;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * 0.5f, 0.f);
        x += w + padding;
    }
}

} // namespace qe
