/*
 * Files listeners by kind and turns each dispatch into a walk over a sorted, retained snapshot of
 * them. Listeners tied to a node are also indexed by that node, which is how pausing, resuming and
 * per-node removal find them. When draw order or visibility matters, the dispatch first numbers
 * the running scene's nodes, then sorts. Each listener is checked again just before its call,
 * because an earlier callback may have removed, disabled or paused it.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Vector.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <vector>

namespace qe {

namespace {

// addCustomEventListener's listeners hear after every scene-graph listener.
constexpr int kCustomListenerPriority = 1;

// Where a node was drawn in the running scene, and whether it was shown.
struct NodeRank {
    // Position in the whole scene, counted over nodes without listeners too, so stored values may
    // have gaps.
    size_t drawIndex;
    // False as soon as the node or an ancestor is invisible.
    bool shown;
};
using RankMap = std::unordered_map<const Node*, NodeRank>;

// Listeners of one kind (one custom name), in the order they were added.
using ListenerList = std::vector<EventListener*>;  // retained

bool isSceneGraph(const EventListener* listener) { return listener->getAssociatedNode() != nullptr; }

} // namespace

// A registered listener sits in one kind list and, if it has a node, in byNode as well. The single
// retain belongs to the kind list and byNode holds plain pointers, so add and remove must keep the
// two in step.
struct EventDispatcher::Impl {
    ListenerList oneByOne;
    ListenerList allAtOnce;
    std::unordered_map<std::string, ListenerList> custom;
    // The scene-graph listeners of each node, also held by their lists.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    unsigned long long nextRegistration = 1;

    ListenerList* listFor(const EventListener* listener, bool create);
    void add(EventListener* listener);
    void remove(EventListener* listener);
    void forEachOfTarget(Node* target, bool recursive, const std::function<void(EventListener*)>& action);

    RankMap rankNodes() const;
    void rankSubtree(Node* node, bool shown, RankMap& ranks, size_t& counter) const;
    Vector<EventListener*> ordered(const ListenerList& list, const RankMap& ranks) const;
};

// --- Bookkeeping ----------------------------------------------------------

ListenerList* EventDispatcher::Impl::listFor(const EventListener* listener, bool create) {
    // Without `create`, a custom name that has no listeners gives null instead of leaving an empty
    // entry behind.
    switch (listener->getType()) {
    case EventListener::Type::TOUCH_ONE_BY_ONE: return &oneByOne;
    case EventListener::Type::TOUCH_ALL_AT_ONCE: return &allAtOnce;
    case EventListener::Type::CUSTOM: {
        const std::string& name = static_cast<const EventListenerCustom*>(listener)->getEventName();
        auto it = custom.find(name);
        if (it != custom.end()) return &it->second;
        return create ? &custom[name] : nullptr;
    }
    }
    return nullptr;
}

// The caller has already set the node or priority and ruled out a second registration; `_node`
// must be final here because it decides whether byNode gets an entry.
void EventDispatcher::Impl::add(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_registrationOrder = nextRegistration++;
    listFor(listener, true)->push_back(listener);
    if (listener->_node) byNode[listener->_node].push_back(listener);
}

// Gives back the retain taken in add, which may free the listener, so the release comes last. The
// flag makes a repeated call on a listener that is still alive do nothing.
void EventDispatcher::Impl::remove(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    if (ListenerList* list = listFor(listener, false)) {
        list->erase(std::remove(list->begin(), list->end(), listener), list->end());
        // Erasing the name destroys the list that `list` points to, so nothing after this may use
        // it.
        if (list->empty() && listener->getType() == EventListener::Type::CUSTOM)
            custom.erase(static_cast<EventListenerCustom*>(listener)->getEventName());
    }
    // Must run while `_node` is still set, since it is the key to the entry.
    if (listener->_node) {
        auto it = byNode.find(listener->_node);
        if (it != byNode.end()) {
            auto& mine = it->second;
            mine.erase(std::remove(mine.begin(), mine.end(), listener), mine.end());
            // No empty entries are kept: rankNodes and rankSubtree take the presence of a key to
            // mean that the node has listeners.
            if (mine.empty()) byNode.erase(it);
        }
    }
    // A dispatch still holding the listener must not reach a freed node through it.
    listener->_node = nullptr;
    listener->_paused = false;
    listener->_fixedPriority = 0;
    listener->release();
}

void EventDispatcher::Impl::forEachOfTarget(Node* target, bool recursive,
                                            const std::function<void(EventListener*)>& action) {
    if (!target) return;
    auto it = byNode.find(target);
    if (it != byNode.end()) {
        // The action may remove entries.
        std::vector<EventListener*> mine = it->second;
        for (EventListener* listener : mine) action(listener);
    }
    // The node's own listeners are handled before those of its descendants.
    if (!recursive) return;
    // The copy retains the children, so the walk does not depend on the node's own list staying
    // unchanged.
    Vector<Node*> children = target->getChildren();
    for (Node* child : children) forEachOfTarget(child, true, action);
}

// --- Order ----------------------------------------------------------------

RankMap EventDispatcher::Impl::rankNodes() const {
    RankMap ranks;
    Scene* scene = Director::getInstance()->getRunningScene();
    size_t counter = 0;
    // With no node listeners the tree walk is skipped and the map stays empty.
    if (scene && !byNode.empty()) rankSubtree(scene, true, ranks, counter);
    return ranks;
}

// Numbers the nodes in the order they are drawn: children below z 0, the
// node, the other children. The front-most node gets the highest number.
void EventDispatcher::Impl::rankSubtree(Node* node, bool shown, RankMap& ranks, size_t& counter) const {
    // Hidden subtrees are still walked and numbered, because custom events reach their listeners
    // and need the order.
    shown = shown && node->isVisible();
    // The split below stops at the first child with z 0 or more, which is only right once the
    // children are sorted by z.
    node->sortAllChildren();
    const Vector<Node*>& children = node->getChildren();
    // Shared by both loops, so the second one resumes at the first child that is not below the
    // node.
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
        rankSubtree(children.at(i), shown, ranks, counter);
    // For a node with childless children at z -1, 0 and 2 and a counter starting at 0, the child
    // at -1 gets 0, the node 1, and the others 2 and 3. The counter advances even when nothing is
    // stored.
    if (byNode.count(node)) ranks[node] = NodeRank{counter, shown};
    ++counter;
    for (; i < children.size(); ++i) rankSubtree(children.at(i), shown, ranks, counter);
}

// Splits the list into three groups, sorts each by its own rule and joins them: negative
// priorities, node listeners, positive priorities.
Vector<EventListener*> EventDispatcher::Impl::ordered(const ListenerList& list, const RankMap& ranks) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : list) {
        if (isSceneGraph(listener))
            graph.push_back(listener);
        else
            (listener->getFixedPriority() < 0 ? before : after).push_back(listener);
    }
    // The list is in registration order, so stable sorts keep it among equals.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // Ascending, so -5 hears before -1, and in the other group 1 before 2.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Nodes outside the running scene's tree hear after the drawn ones.
    auto rankOf = [&ranks](const EventListener* listener) -> long long {
        auto it = ranks.find(listener->getAssociatedNode());
        return it == ranks.end() ? -1 : static_cast<long long>(it->second.drawIndex);
    };
    // Descending, so a node drawn at 7 hears before one drawn at 3, and the -1 of an unranked node
    // puts it last.
    std::stable_sort(graph.begin(), graph.end(), [&rankOf](const EventListener* a, const EventListener* b) {
        return rankOf(a) > rankOf(b);
    });
    // Retaining starts here; the plain pointers above are enough until then because no callback
    // runs while sorting.
    Vector<EventListener*> result;
    result.reserve(list.size());
    for (const auto* part : {&before, &graph, &after})
        for (EventListener* listener : *part) result.pushBack(listener);
    return result;
}

// --- Calling --------------------------------------------------------------

namespace {

// Asked right before each call instead of while building the snapshot, so that changes made by
// earlier callbacks count. A fixed-priority listener has no node to check.
bool canHear(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->getAssociatedNode();
    // A node whose destructor is running has no reference left to lend.
    return !node || (node->isRunning() && node->getReferenceCount() > 0);
}

// Adds the visibility test for new fingers. A node without a rank was not in the running scene's
// tree when the dispatch began and is refused; fixed-priority listeners have no node to be seen
// and pass.
bool canTakeNewTouch(const EventListener* listener, const RankMap& ranks) {
    if (!canHear(listener)) return false;
    const Node* node = listener->getAssociatedNode();
    if (!node) return true;
    auto it = ranks.find(node);
    return it != ranks.end() && it->second.shown;
}

// Runs `call` with the listener's node as the event's current target, the
// node kept alive for the call even if the callback frees it.
template <typename Call>
void callListener(EventListener* listener, Event* event, Call&& call) {
    RefPtr<Node> node(listener->getAssociatedNode());
    // Restored afterwards, so a callback that dispatches the same event again finds its own target
    // back in place.
    Node* previous = event->getCurrentTarget();
    event->setCurrentTarget(node.get());
    call();
    event->setCurrentTarget(previous);
}

// Tells whether the scene walk is worth its cost. Touches ask with 1, since even a lone node
// listener needs its visibility; custom events ask with 2, since they need ranks only to order
// node listeners among themselves.
bool needsRanks(const ListenerList& list, size_t minimumSceneGraphListeners) {
    size_t count = 0;
    for (const EventListener* listener : list)
        if (isSceneGraph(listener) && ++count >= minimumSceneGraphListeners) return true;
    return false;
}

// One finger through the one-by-one listeners; true when it was swallowed.
bool dispatchOneByOne(Touch* touch, EventTouch* event, const Vector<EventListener*>& listeners,
                      const RankMap& ranks) {
    const EventTouch::EventCode code = event->getEventCode();
    for (EventListener* base : listeners) {
        // This false does not send the finger on to the all-at-once listeners: dispatchTouchEvent
        // checks for a stopped event before that step.
        if (event->isStopped()) return false;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        bool claimed = false;
        if (code == EventTouch::EventCode::BEGAN) {
            if (!listener->onTouchBegan || !canTakeNewTouch(listener, ranks)) continue;
            // A copy: the callback may replace the listener's callbacks.
            auto began = listener->onTouchBegan;
            callListener(listener, event, [&] { claimed = began(touch, event); });
            // A listener removed during its own callback records no claim, as it will hear no
            // later phase, but its true answer can still swallow the finger in this one.
            if (claimed && listener->isRegistered()) listener->claim(touch);
        } else {
            // Visibility is not asked here, so a drag goes on after its node is hidden. A claimant
            // that cannot hear is passed over and does not swallow either.
            if (!listener->hasClaimed(touch) || !canHear(listener)) continue;
            claimed = true;
            auto callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                            : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
            // A missing callback skips only the call; the claim still counts for swallowing below.
            if (callback) callListener(listener, event, [&] { callback(touch, event); });
        }
        if (claimed && listener->isSwallowTouches()) return true;
    }
    return false;
}

void dispatchAllAtOnce(const std::vector<Touch*>& touches, EventTouch* event,
                       const Vector<EventListener*>& listeners, const RankMap& ranks) {
    const EventTouch::EventCode code = event->getEventCode();
    for (EventListener* base : listeners) {
        if (event->isStopped()) return;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        // There are no claims in this mode, so a listener can get the move or end of a finger
        // whose begin it did not hear.
        bool available = code == EventTouch::EventCode::BEGAN ? canTakeNewTouch(listener, ranks) : canHear(listener);
        if (!available) continue;
        // Copied so that the function being run survives a callback that replaces it on the
        // listener.
        auto callback = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                        : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                        : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                               : listener->onTouchesCancelled;
        if (callback) callListener(listener, event, [&] { callback(touches, event); });
    }
}

} // namespace

// --- Public operations ----------------------------------------------------

EventDispatcher::EventDispatcher() : _impl(new Impl()) {}

EventDispatcher::~EventDispatcher() {
    // Has to come before the delete, because the lists in _impl hold references that only removal
    // gives back.
    removeAllEventListeners();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node);
    assert(!(listener && listener->isRegistered()) && "listener added twice");
    // Repeats the asserts' conditions for builds where asserts are compiled out; a bad call then
    // changes nothing.
    if (!listener || !node || listener->isRegistered()) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A listener added before its node enters the stage starts paused and waits for
    // resumeEventListenersForTarget.
    listener->_paused = !node->isRunning();
    _impl->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && priority != 0 && "fixed priority 0 is the scene graph's");
    assert(!(listener && listener->isRegistered()) && "listener added twice");
    if (!listener || priority == 0 || listener->isRegistered()) return;
    // The null node is what marks the listener as fixed-priority for sorting and for the checks
    // before a call.
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_paused = false;
    _impl->add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, kCustomListenerPriority);
    // The dispatcher's retain lasts while the listener is registered; callers can use the pointer
    // for removeEventListener.
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) _impl->remove(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = _impl->custom.find(eventName);
    if (it == _impl->custom.end()) return;
    // A copy, because remove shrinks the original and erases it together with its name when the
    // last listener goes.
    ListenerList listeners = it->second;
    for (EventListener* listener : listeners) _impl->remove(listener);
}

void EventDispatcher::removeAllEventListeners() {
    // Gathered into one list first, since remove changes all the containers being read here.
    ListenerList all = _impl->oneByOne;
    all.insert(all.end(), _impl->allAtOnce.begin(), _impl->allAtOnce.end());
    for (const auto& entry : _impl->custom) all.insert(all.end(), entry.second.begin(), entry.second.end());
    for (EventListener* listener : all) _impl->remove(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    _impl->forEachOfTarget(target, recursive, [](EventListener* listener) { listener->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    _impl->forEachOfTarget(target, recursive, [](EventListener* listener) { listener->_paused = false; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    // From a node's destructor the children may be half detached; only the
    // node itself is looked up then (recursive is false there).
    _impl->forEachOfTarget(target, recursive, [this](EventListener* listener) { _impl->remove(listener); });
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    // Type has just two values, so whatever is not a touch is taken to be an EventCustom.
    auto* custom = static_cast<EventCustom*>(event);
    auto it = _impl->custom.find(custom->getEventName());
    if (it == _impl->custom.end()) return;
    RankMap ranks = needsRanks(it->second, 2) ? _impl->rankNodes() : RankMap();
    // From here on only the snapshot is used: a callback may erase this name's entry and
    // invalidate `it`.
    Vector<EventListener*> listeners = _impl->ordered(it->second, ranks);
    for (EventListener* listener : listeners) {
        if (event->isStopped()) break;
        if (!canHear(listener)) continue;
        callListener(listener, event, [&] { static_cast<EventListenerCustom*>(listener)->handle(custom); });
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack, so a listener must not keep the event pointer beyond its callback.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!event || !_enabled || event->getTouches().empty()) return;
    if (_impl->oneByOne.empty() && _impl->allAtOnce.empty()) return;
    bool ranked = needsRanks(_impl->oneByOne, 1) || needsRanks(_impl->allAtOnce, 1);
    // One set of ranks serves the whole dispatch; a node hidden by a callback keeps its old rank
    // until the next one.
    RankMap ranks = ranked ? _impl->rankNodes() : RankMap();
    // Both snapshots are taken before the first callback, so a listener added by a one-by-one
    // callback does not join this dispatch's batch either.
    Vector<EventListener*> oneByOne = _impl->ordered(_impl->oneByOne, ranks);
    Vector<EventListener*> allAtOnce = _impl->ordered(_impl->allAtOnce, ranks);
    // Retained: a callback may end the input source's hold on them.
    Vector<Touch*> touches;
    for (Touch* touch : event->getTouches()) touches.pushBack(touch);

    // If fingers A and B arrive and a listener swallows A, the batch holds only B.
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        if (event->isStopped()) break;
        if (!dispatchOneByOne(touch, event, oneByOne, ranks)) unswallowed.push_back(touch);
    }
    if (!unswallowed.empty() && !event->isStopped()) dispatchAllAtOnce(unswallowed, event, allAtOnce, ranks);

    EventTouch::EventCode code = event->getEventCode();
    // Claims are dropped after all callbacks, and for every listener in the snapshot, including
    // ones that were removed, paused or cut off by a stopped event. Otherwise they would go on
    // retaining a finished touch. Listeners without a claim are unaffected.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        for (EventListener* listener : oneByOne)
            for (Touch* touch : touches) static_cast<EventListenerTouchOneByOne*>(listener)->releaseClaim(touch);
    }
}

size_t EventDispatcher::getListenerCount() const {
    size_t count = _impl->oneByOne.size() + _impl->allAtOnce.size();
    for (const auto& entry : _impl->custom) count += entry.second.size();
    return count;
}

} // namespace qe
