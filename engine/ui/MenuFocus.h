#pragma once
// Menus without a pointer: arrow keys or a d-pad move a focus between the
// items of the menus in front, a press key taps the focused item, a back key
// backs out. The host (the desktop program) turns its keys into these
// commands; every Menu of every screen takes part without code of its own.
//
// Which items take focus: the enabled, shown items of the enabled, running,
// shown menus of the running scene that lie in the front-most focus scope:
// inside the scope's node or drawn in front of it. A scope is a node that
// keeps keys from what it covers (a modal pop-up, see addScope); with no
// scope on stage, the whole scene is the scope. While a transition runs,
// nothing takes focus.
//
// Moving picks the nearest item whose centre lies in the direction moved
// (within 60 degrees of it first, else anywhere on that side); when there is
// none and the focus sits in a scroll view that can scroll that way, the view
// scrolls a step and the search runs again. An item focused inside scroll
// views is scrolled into them. The focus starts on the item marked
// preferred (MenuItem::setFocusPreferred) of the front-most menu that has
// one, else on the left-most item of the top row. Closing a pop-up gives the
// focus back to the item it had before, when that takes focus again.
//
// Press: down selects the item as a finger would, up activates it when the
// item and its menu still take it (a finger already on the menu wins).
// Back: the front-most scope's back handler when it has one, else a tap on
// the back item (MenuItem::setBackItem) of the front-most menu that has one.
//
// The marker, a pulsing frame around the focused item, is drawn over the
// scene while the keys are in use: from the first command until pointerUsed().
//
// A direction held down (an arrow key, a d-pad button, a leaning stick)
// repeats as a desktop's keys do: one move at once, another after
// kRepeatDelay, then one every kRepeatInterval until it is let go. Only the
// latest held direction repeats.

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

#include <functional>
#include <vector>

namespace qe {

class Menu;
class MenuItem;
class Node;
class Renderer;

class MenuFocus {
public:
    enum class Command { UP, DOWN, LEFT, RIGHT, PRESS_DOWN, PRESS_UP, BACK };
    // True when it handled Back; false lets Back go on to the back item.
    using BackHandler = std::function<bool()>;

    static constexpr float kScrollMargin = 8.f;  // design points kept between a focused item and a view's edge
    static constexpr float kMarkerPad = 3.f;     // design points between an item's box and the marker
    static constexpr float kMarkerLine = 2.5f;   // design points, each of the marker's two rings

    static constexpr float kRepeatDelay = 0.4f;     // seconds held before the first repeat
    static constexpr float kRepeatInterval = 0.1f;  // seconds between repeats

    static MenuFocus* getInstance();

    // Makes `node` a focus scope for as long as it lives: while it is on stage
    // and shown, only menus inside it or in front of it take focus, and Back
    // runs `onBack` first (may be empty). A node is made a scope once.
    static void addScope(Node* node, const BackHandler& onBack = nullptr);

    // Some item takes focus now: the keys belong to the menus rather than to
    // whatever else the host drives with them.
    bool hasTargets();
    // Runs a command; true when it did something (moved, pressed, backed out).
    bool command(Command command);
    // UP, DOWN, LEFT or RIGHT pressed and held by `source` (the host's id of
    // the key, button or stick): runs it now and repeats it while held. Any
    // other command is run once and not held. True when the first run did something.
    bool holdDirection(Command direction, int source);
    // The source let go: its direction stops repeating.
    void releaseDirection(int source);
    bool isDirectionHeld() const { return _held.active; }
    // Counts a held direction's time and repeats it when due, at most once a
    // frame (the director calls it every frame that ticks).
    void update(float dt);

    // The focused item (after hasTargets() or command(), valid until the
    // scene changes), or null.
    MenuItem* getFocusedItem() const { return _focused.get(); }
    // The items that take focus now, front-most menu first.
    std::vector<MenuItem*> getTargets();
    // Puts the focus on `item` (scrolled into view) when it takes focus now.
    bool focusItem(MenuItem* item);

    // The player took up the mouse or a finger: the marker hides until the
    // next command.
    void pointerUsed();
    bool isMarkerShown() const { return _markerShown; }
    // Draws the marker over the scene (the director calls it after the scene).
    void drawMarker(Renderer* renderer);

    // Forgets focus, press and marker (the director's reset).
    void reset();

    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

private:
    MenuFocus();
    ~MenuFocus();
    struct Scan;
    struct ScopeListener;

    Scan scan();
    MenuItem* defaultItem(const Scan& scan) const;
    // Keeps the focus on a current target, or moves it to the default.
    bool settle(const Scan& scan);
    bool move(float dx, float dy);
    bool pressDown();
    bool pressUp();
    bool back();
    void focus(MenuItem* item);
    void releasePress(bool activate);

    RefPtr<MenuItem> _focused;
    std::vector<RefPtr<MenuItem>> _history;  // focused before, oldest first
    RefPtr<MenuItem> _pressed;   // selected by a press key, until it is let go
    RefPtr<Menu> _pressedMenu;
    const void* _scene = nullptr;  // compared only: the running scene of the focus
    bool _markerShown = false;
    std::vector<RefPtr<Ref>> _scopes;  // the scope listeners (owned by the dispatcher too)
    RefPtr<Node> _marker;
    struct Held {
        bool active = false;
        Command direction = Command::UP;
        int source = 0;
        float clock = 0.f;       // seconds since the last run of it
        bool repeating = false;  // past the first delay
    } _held;
};

} // namespace qe
