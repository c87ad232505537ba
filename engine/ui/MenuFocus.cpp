/*
 * Runs key commands against the menus on stage by working out afresh, for each command, what can
 * take focus. scan() walks the running scene in drawing order and lists the menus and items in
 * scope, and settle() then makes _focused agree with that list before a command acts on it. Moves
 * go through focus(), which gives up a held press, remembers the old item in _history and scrolls
 * the new one into view. A press lives in _pressed and _pressedMenu from pressDown() to
 * releasePress(). Held directions are counted in update() and come back in through command().
 */
#include "engine/ui/MenuFocus.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Transition.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qe {

namespace {

// Never dispatched: the listener only ties a scope's life to its node.
const char* const kScopeEventName = "qe.menufocus.scope";
// tan(60 degrees): how far aside of the direction moved an item may lie at first.
constexpr float kConeSlope = 1.7320508f;
// Earlier focused items remembered, so that closing a pop-up gives the focus back.
constexpr size_t kHistory = 8;
// Frames of one pulse of the marker.
constexpr float kPulseFrames = 48.f;

// A bounding box is given in the parent's space, so it is the parent's transform that takes it to
// the world; a node without a parent has its box there already.
Rect worldBox(const Node* node) {
    return node->getParent() ? node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox())
                             : node->getBoundingBox();
}

Vec2 centreOf(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }

// A node counts as inside itself, so a menu that is its own scope keeps its items.
bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

bool takesItems(const Menu* menu) { return menu->isEnabled() && menu->isRunning(); }

// Items without an area are left out, as they give neither a box to frame nor a size to scroll by.
bool isTarget(const Node* child) {
    auto* item = dynamic_cast<const MenuItem*>(child);
    if (!item || !item->isVisible() || !item->isEnabled()) return false;
    const Size& size = item->getContentSize();
    return size.width > 0.f && size.height > 0.f;
}

// A frame of two rings: dark outside, bright inside.
class FocusMarker : public Node {
public:
    static FocusMarker* create() {
        auto* marker = new FocusMarker();
        return createWith(marker, marker->init());
    }
    bool init() override {
        if (!Node::init()) return false;
        for (int i = 0; i < 4; ++i) {
            _outer[i] = LayerColor::create(Color4B(20, 20, 40, 200));
            _inner[i] = LayerColor::create(Color4B(255, 204, 0, 255));
            if (!_outer[i] || !_inner[i]) return false;
            addChild(_outer[i]);
            addChild(_inner[i]);
        }
        return true;
    }
    // Around `box` (design points); `glow` 0 to 1 pulses the inner ring.
    void frame(const Rect& box, float glow) {
        // A box at (100, 100) of 80 x 40 gets an inner ring from (94.5, 94.5) of 91 x 51 and an
        // outer one from (92, 92) of 96 x 56, which leaves 3 points free around the item.
        const float line = MenuFocus::kMarkerLine;
        Rect inner(box.origin.x - MenuFocus::kMarkerPad - line, box.origin.y - MenuFocus::kMarkerPad - line,
                   box.size.width + 2.f * (MenuFocus::kMarkerPad + line),
                   box.size.height + 2.f * (MenuFocus::kMarkerPad + line));
        Rect outer(inner.origin.x - line, inner.origin.y - line, inner.size.width + 2.f * line,
                   inner.size.height + 2.f * line);
        ring(_outer, outer, line);
        ring(_inner, inner, line);
        for (LayerColor* bar : _inner) bar->setOpacity(static_cast<uint8_t>(190.f + 65.f * glow));
    }

private:
    // The side bars are two line widths shorter than the ring is high, so that no two bars
    // overlap: the colours are translucent, and a doubled corner would show darker.
    static void ring(LayerColor* const bars[4], const Rect& r, float line) {
        bars[0]->setPosition(r.origin);  // bottom
        bars[0]->setContentSize(Size(r.size.width, line));
        bars[1]->setPosition(r.origin.x, r.getMaxY() - line);  // top
        bars[1]->setContentSize(Size(r.size.width, line));
        bars[2]->setPosition(r.origin.x, r.origin.y + line);  // left
        bars[2]->setContentSize(Size(line, r.size.height - 2.f * line));
        bars[3]->setPosition(r.getMaxX() - line, r.origin.y + line);  // right
        bars[3]->setContentSize(Size(line, r.size.height - 2.f * line));
    }
    LayerColor* _outer[4] = {};  // children
    LayerColor* _inner[4] = {};  // children
};

// Scrolls every scroll view around `item` so that the item lies inside it.
void scrollIntoView(const MenuItem* item) {
    // Goes from the innermost view outwards and measures the item again for each, since scrolling
    // an inner view has moved it within the outer ones.
    for (Node* n = item->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<ScrollView*>(n);
        if (!view) continue;
        // The box is brought into the view's own space, where the visible part runs from 0 to the
        // view size whatever the view's position or scale.
        const Rect box = view->getNodeToWorldTransform().inverse().apply(worldBox(item));
        const Size size = view->getViewSize();
        const float m = MenuFocus::kScrollMargin;
        Vec2 shift;
        // In a view 300 wide with margin 8, a box from 280 to 320 gets max(-28, -272) = -28 and
        // ends at 292. One from 20 to 400 cannot fit: max(-108, -12) = -12 puts its left edge at 8
        // and lets the right side stick out.
        if (box.getMinX() < m) shift.x = m - box.getMinX();
        else if (box.getMaxX() > size.width - m) shift.x = std::max(size.width - m - box.getMaxX(), m - box.getMinX());
        if (box.getMinY() < m) shift.y = m - box.getMinY();
        else if (box.getMaxY() > size.height - m) shift.y = std::max(size.height - m - box.getMaxY(), m - box.getMinY());
        const ScrollView::Direction dir = view->getDirection();
        // An axis the view does not scroll along gets no shift, even if the item sticks out there.
        if (dir == ScrollView::Direction::VERTICAL || dir == ScrollView::Direction::NONE) shift.x = 0.f;
        if (dir == ScrollView::Direction::HORIZONTAL || dir == ScrollView::Direction::NONE) shift.y = 0.f;
        if (shift != Vec2::ZERO) view->setContentOffset(view->getContentOffset() + shift);
    }
}

// Scrolls the innermost view around `item` that can go in the direction a
// step (the item's size), to bring in what lies beyond; false when none can.
bool scrollToward(const MenuItem* item, const Vec2& dir) {
    for (Node* n = item->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<ScrollView*>(n);
        if (!view) continue;
        const ScrollView::Direction axes = view->getDirection();
        const bool horizontal = dir.x != 0.f;
        if (axes == ScrollView::Direction::NONE) continue;
        if (horizontal && axes == ScrollView::Direction::VERTICAL) continue;
        if (!horizontal && axes == ScrollView::Direction::HORIZONTAL) continue;
        const Rect box = worldBox(item);
        // Seeing further right means moving the content left.
        const Vec2 step(-dir.x * box.size.width, -dir.y * box.size.height);
        const Vec2 from = view->getContentOffset();
        const Vec2 lo = view->minContainerOffset(), hi = view->maxContainerOffset();
        // Clamped to the view's range: an item 50 wide asks to go from -100 to -150, and with a
        // lower limit of -120 the view stops at -120.
        Vec2 to(std::min(std::max(from.x + step.x, lo.x), hi.x), std::min(std::max(from.y + step.y, lo.y), hi.y));
        // This view is already at its end in that direction, so the next one outwards gets its
        // turn.
        if (to == from) continue;
        view->setContentOffset(to);
        return true;
    }
    return false;
}

} // namespace

// Ties a back handler to a node through the dispatcher. The associated node and the registered and
// paused states that the dispatcher keeps for the listener tell scan() whether the scope still
// counts.
struct MenuFocus::ScopeListener : public EventListenerCustom {
    static ScopeListener* create(const BackHandler& onBack) {
        auto* listener = new ScopeListener();
        listener->onBack = onBack;
        return createWith(listener, listener->init(kScopeEventName, nullptr));
    }
    EventListenerCustom* clone() const override { return create(onBack); }
    bool active() const {
        const Node* node = getAssociatedNode();
        return isRegistered() && isEnabled() && !isPaused() && node && node->isRunning();
    }
    BackHandler onBack;
};

// A snapshot of what can take focus at one moment. It holds plain pointers and owns nothing, so it
// is taken anew for each command and not kept in a field.
struct MenuFocus::Scan {
    std::vector<Menu*> menus;      // in scope, front-most first
    std::vector<MenuItem*> items;  // the targets, front-most menu first
    ScopeListener* scope = nullptr;

    bool has(const MenuItem* item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
};

MenuFocus* MenuFocus::getInstance() {
    // Never destroyed, like the director that draws through it.
    static MenuFocus* instance = new MenuFocus();
    return instance;
}

MenuFocus::MenuFocus() = default;
MenuFocus::~MenuFocus() = default;

void MenuFocus::addScope(Node* node, const BackHandler& onBack) {
    if (!node) return;
    MenuFocus* self = getInstance();
    // The first call for a node wins: a later one returns here and its handler is dropped.
    for (const RefPtr<Ref>& ref : self->_scopes)
        if (static_cast<ScopeListener*>(ref.get())->getAssociatedNode() == node) return;
    ScopeListener* listener = ScopeListener::create(onBack);
    if (!listener) return;
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    self->_scopes.emplace_back(listener);
}

MenuFocus::Scan MenuFocus::scan() {
    Scan result;
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // An empty result means that nothing takes focus, both while a next scene is waiting and while
    // a transition is the running scene.
    if (!scene || director->getNextScene() || dynamic_cast<TransitionScene*>(scene)) return result;

    // Scopes whose node has gone leave the dispatcher, then this list.
    _scopes.erase(std::remove_if(_scopes.begin(), _scopes.end(),
                                 [](const RefPtr<Ref>& ref) {
                                     return !static_cast<ScopeListener*>(ref.get())->isRegistered();
                                 }),
                  _scopes.end());
    std::unordered_map<const Node*, ScopeListener*> scopeOf;
    for (const RefPtr<Ref>& ref : _scopes) {
        auto* listener = static_cast<ScopeListener*>(ref.get());
        if (listener->active()) scopeOf[listener->getAssociatedNode()] = listener;
    }

    // The shown nodes in drawing order, as the touch dispatcher ranks them.
    struct Drawn {
        Menu* menu;
        size_t index;
    };
    std::vector<Drawn> menus;
    size_t counter = 0, scopeIndex = 0;
    const Node* scopeNode = nullptr;
    // Visits a node's children with negative z, then the node, then its other children, numbering
    // each node as it is drawn. With A at z -1 and B at z 0 under N, the numbers are A 0, N 1, B
    // 2. A hidden node ends its whole branch, so nothing below it is numbered or listed.
    std::function<void(Node*)> walk = [&](Node* node) {
        if (!node->isVisible()) return;
        // Puts the children in z order first, as the split at z 0 below relies on it.
        node->sortAllChildren();
        const Vector<Node*>& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) walk(children.at(i));
        auto scope = scopeOf.find(node);
        // Each active scope met overwrites the one before, so the scope drawn last, the
        // front-most, is left at the end.
        if (scope != scopeOf.end()) {
            scopeNode = node;
            scopeIndex = counter;
            result.scope = scope->second;
        }
        if (auto* menu = dynamic_cast<Menu*>(node)) menus.push_back({menu, counter});
        ++counter;
        for (; i < children.size(); ++i) walk(children.at(i));
    };
    walk(scene);

    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        // With a covered menu at 1, a pop-up scope at 2, its menu at 3 and another menu at 4, the
        // menus kept are 4 and 3. The isInside() test saves a menu that belongs to the scope but
        // has a lower number because it is drawn behind the scope's node.
        if (scopeNode && it->index < scopeIndex && !isInside(it->menu, scopeNode)) continue;
        if (!takesItems(it->menu)) continue;
        result.menus.push_back(it->menu);
        for (Node* child : it->menu->getChildren())
            if (isTarget(child)) result.items.push_back(static_cast<MenuItem*>(child));
    }
    return result;
}

// Tries the most recently focused item that is a target again, then a preferred item, then the
// position on screen. Null comes back only for a scan without items, which settle() rules out
// beforehand.
MenuItem* MenuFocus::defaultItem(const Scan& s) const {
    for (auto it = _history.rbegin(); it != _history.rend(); ++it)
        if (s.has(it->get())) return it->get();
    for (MenuItem* item : s.items)
        if (item->isFocusPreferred()) return item;
    // Else where reading starts: the top row (items within half a height
    // of the highest), its left-most item.
    MenuItem* first = nullptr;
    Rect firstBox;
    for (MenuItem* item : s.items) {
        const Rect box = worldBox(item);
        // Half the smaller of the two heights: with items 40 high the tolerance is 20, so one
        // centred at (100, 190) shares the row of one at (300, 200) and, being further left,
        // replaces it.
        const float tolerance = 0.5f * std::min(box.size.height, first ? firstBox.size.height : box.size.height);
        const bool higher = !first || box.getMidY() > firstBox.getMidY() + tolerance;
        const bool sameRowLeft = first && std::fabs(box.getMidY() - firstBox.getMidY()) <= tolerance &&
                                 box.getMidX() < firstBox.getMidX();
        if (higher || sameRowLeft) {
            first = item;
            firstBox = box;
        }
    }
    return first;
}

// Call this with a fresh scan before using _focused: when it returns true, _focused is one of the
// scan's items.
bool MenuFocus::settle(const Scan& s) {
    const void* scene = Director::getInstance()->getRunningScene();
    if (scene != _scene) {
        // Another scene: nothing of the last one is kept.
        releasePress(false);
        _focused.reset();
        _history.clear();
        _scene = scene;
    }
    // The old focus is kept while nothing can take it, so a menu that was disabled for a moment
    // finds it unchanged.
    if (s.items.empty()) return false;
    if (_focused && s.has(_focused.get())) return true;
    MenuItem* item = defaultItem(s);
    // This is how a pop-up hands the focus back: when it opens, the covered item goes into
    // _history here, and once it has closed, defaultItem() finds that item there.
    if (_focused) {
        _history.emplace_back(_focused.get());
        if (_history.size() > kHistory) _history.erase(_history.begin());
    }
    _focused = item;
    return true;
}

// Looks without settling, so asking for the list does not move the focus.
std::vector<MenuItem*> MenuFocus::getTargets() { return scan().items; }

bool MenuFocus::focusItem(MenuItem* item) {
    Scan s = scan();
    if (!settle(s) || !s.has(item)) return false;
    if (item != _focused.get()) focus(item);
    return true;
}

// Also settles the focus, which is why getFocusedItem() is up to date after this call.
bool MenuFocus::hasTargets() { return settle(scan()); }

bool MenuFocus::command(Command command) {
    switch (command) {
    case Command::UP: return move(0.f, 1.f);
    case Command::DOWN: return move(0.f, -1.f);
    case Command::LEFT: return move(-1.f, 0.f);
    case Command::RIGHT: return move(1.f, 0.f);
    case Command::PRESS_DOWN: return pressDown();
    case Command::PRESS_UP: return pressUp();
    case Command::BACK: return back();
    }
    return false;
}

namespace {

// The nearest item from `from` in the direction, within the cone first.
MenuItem* nearestToward(const std::vector<MenuItem*>& items, const MenuItem* from, const Vec2& dir) {
    // Distances run between box centres in world space, so items of different menus and scroll
    // views can be compared.
    const Vec2 origin = centreOf(worldBox(from));
    MenuItem* best[2] = {nullptr, nullptr};  // in the cone, on the side
    float bestDistance[2] = {0.f, 0.f};
    for (MenuItem* item : items) {
        if (item == from) continue;
        const Vec2 d = centreOf(worldBox(item)) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Leaves out items that lie behind or level with the start.
        if (along <= 0.5f) continue;
        // As `dir` has length 1, this is the distance from the line of movement. Moving right, an
        // item 100 along and 150 aside is in the cone (150 <= 173.2), while one 20 along and 60
        // aside is not (60 > 34.6), so the first wins although it is further away.
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        const int kind = aside <= along * kConeSlope ? 0 : 1;
        // At equal distance the earlier item stays, and the list begins with the front-most menu.
        if (!best[kind] || distance < bestDistance[kind]) {
            best[kind] = item;
            bestDistance[kind] = distance;
        }
    }
    return best[0] ? best[0] : best[1];
}

} // namespace

bool MenuFocus::move(float dx, float dy) {
    Scan s = scan();
    if (!settle(s)) return false;
    if (!_markerShown) {
        // The first key shows where the focus is.
        _markerShown = true;
        scrollIntoView(_focused.get());
        return true;
    }
    const Vec2 dir(dx, dy);
    MenuItem* next = nearestToward(s.items, _focused.get(), dir);
    if (!next && scrollToward(_focused.get(), dir)) {
        // The scroll has moved the items, and code reacting to it may have changed which of them
        // are targets, so the list is built again and the focused item checked before the second
        // search.
        s = scan();
        if (s.has(_focused.get())) next = nearestToward(s.items, _focused.get(), dir);
    }
    if (!next) return false;
    focus(next);
    return true;
}

void MenuFocus::focus(MenuItem* item) {
    // A press held while the focus leaves is a finger sliding off.
    releasePress(false);
    if (_focused) {
        _history.emplace_back(_focused.get());
        if (_history.size() > kHistory) _history.erase(_history.begin());
    }
    _focused = item;
    scrollIntoView(item);
}

bool MenuFocus::pressDown() {
    Scan s = scan();
    if (!settle(s)) return false;
    _markerShown = true;
    // A key that repeats its down event while held does not select the item a second time.
    if (_pressed) return true;
    auto* menu = dynamic_cast<Menu*>(_focused->getParent());
    // A finger on the menu has it.
    if (!menu || menu->getSelectedItem()) return false;
    // The pair is held apart from _focused, because settle() may move the focus before the key
    // comes up and the release must still reach the item that was selected.
    _pressed = _focused;
    _pressedMenu = menu;
    _focused->selected();
    return true;
}

// False when no press is held, so the host can tell that the key-up was not for a menu. A held
// press gives true even if its item can no longer be activated.
bool MenuFocus::pressUp() {
    if (!_pressed) return false;
    releasePress(true);
    return true;
}

void MenuFocus::releasePress(bool activate) {
    if (!_pressed) return;
    // The fields are emptied before any callback runs, so a callback that comes back here finds no
    // press and returns. The local references keep the item and its menu alive until the end.
    RefPtr<MenuItem> item = _pressed;
    RefPtr<Menu> menu = _pressedMenu;
    _pressed.reset();
    _pressedMenu.reset();
    item->unselected();
    // What a lifted finger would do: nothing when the item left its menu or
    // the menu stopped taking presses (a pop-up came over it meanwhile).
    if (activate && item->getParent() == menu.get() && scan().has(item.get())) item->activate();
}

bool MenuFocus::back() {
    Scan s = scan();
    // The result is not needed: a scope can handle Back even when it has no items to focus.
    settle(s);
    if (s.scope && s.scope->onBack && s.scope->onBack()) return true;
    for (Menu* menu : s.menus) {
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            // A menu with a finger on one of its items is passed over, so the key does not tap
            // while the finger is choosing.
            if (!item || !item->isBackItem() || !isTarget(item) || menu->getSelectedItem()) continue;
            releasePress(false);
            // Activating may take the item out of its menu, and this reference keeps it alive
            // until activate() returns. Returning right after also keeps the loops from going on
            // over lists the callback may have changed.
            RefPtr<MenuItem> keep(item);
            item->selected();
            item->unselected();
            item->activate();
            return true;
        }
    }
    return false;
}

// The focus itself stays, so the next direction key only shows the marker again at the same item.
void MenuFocus::pointerUsed() {
    releasePress(false);
    _markerShown = false;
}

void MenuFocus::drawMarker(Renderer* renderer) {
    if (!_markerShown) return;
    Scan s = scan();
    // Settled on every frame drawn, so the marker leaves an item that has been hidden or disabled
    // without waiting for a key.
    if (!settle(s)) return;
    if (!_marker) _marker = FocusMarker::create();
    if (!_marker) return;
    // Over 48 frames the glow starts at 1, passes 0.5 at frame 12, reaches 0 at frame 24 and
    // climbs back.
    const float phase = static_cast<float>(Director::getInstance()->getTotalFrames() % static_cast<unsigned long long>(kPulseFrames)) / kPulseFrames;
    const float glow = 0.5f + 0.5f * std::cos(phase * 6.2831853f);
    static_cast<FocusMarker*>(_marker.get())->frame(worldBox(_focused.get()), glow);
    // The marker has no parent in the scene: its frame is set in world points, so it is drawn with
    // the identity transform.
    _marker->visit(renderer, AffineTransform::IDENTITY, true);
}

bool MenuFocus::holdDirection(Command direction, int source) {
    const bool isDirection = direction == Command::UP || direction == Command::DOWN || direction == Command::LEFT ||
                             direction == Command::RIGHT;
    // Replaces an earlier hold and starts the full delay again. The direction stays held even if
    // this first run does nothing, while other commands leave a current hold as it is.
    if (isDirection) _held = Held{true, direction, source, 0.f, false};
    return command(direction);
}

void MenuFocus::releaseDirection(int source) {
    // Only the source that owns the hold ends it: with LEFT held by key 1 and then DOWN by key 2,
    // letting go of key 1 leaves DOWN repeating.
    if (_held.active && _held.source == source) _held = Held{};
}

void MenuFocus::update(float dt) {
    if (!_held.active) return;
    _held.clock += dt;
    const float due = _held.repeating ? kRepeatInterval : kRepeatDelay;
    if (_held.clock < due) return;
    // A long frame makes one step, not a burst.
    _held.clock = std::min(_held.clock - due, kRepeatInterval);
    _held.repeating = true;
    command(_held.direction);
}

void MenuFocus::reset() {
    _held = Held{};
    // Done while the press is still known, so a selected item does not stay looking pressed.
    releasePress(false);
    _focused.reset();
    _history.clear();
    // Nodes that live on are no longer scopes after this until addScope() is called for them
    // again.
    _scopes.clear();
    _scene = nullptr;
    _markerShown = false;
}

} // namespace qe
