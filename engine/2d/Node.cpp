/*
 * Implements the scene-graph element: a tree whose parents retain their children and whose
 * children hold plain back pointers. Setters only store values and raise dirty flags; the local
 * matrix is rebuilt when next asked for, and the world matrix and child order are settled in
 * visit, which carries the parent's matrix down the tree. Opacity and colour work the other way,
 * being pushed down to the children as soon as they change. Actions, timers and listeners live in
 * shared managers that know the node as their target, so entering and leaving the stage comes down
 * to resuming and pausing that target. The running flag ties these together: it decides whether
 * new children enter at once and whether new actions and timers start paused.
 */
#include "engine/2d/Node.h"

#include "engine/2d/Component.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/actions/ActionManager.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
// One counter serves all nodes, so no two additions share a number and later ones are larger. It
// starts at 1, while a node that was never added holds 0.
unsigned long long gOrderOfArrival = 1;
constexpr float kDegreesToRadians = static_cast<float>(M_PI / 180.0);
} // namespace

Node* Node::create() {
    auto* node = new Node();
    return createWith(node, node->init());
}

Node::Node() {
    Director* director = Director::getInstance();
    // The node holds its own references to the managers, so its destructor can still reach them
    // whatever the director has let go of by then.
    setRetained(_scheduler, director->getScheduler());
    setRetained(_actionManager, director->getActionManager());
    setRetained(_eventDispatcher, director->getEventDispatcher());
}

Node::~Node() {
    // Children outlive nothing of ours: detach them so they do not point back.
    for (Node* child : _children) child->_parent = nullptr;
    // Inside a destructor virtual calls stop at this class, so this runs Node's own
    // removeComponent and not a subclass override.
    removeAllComponents();
    // The managers refer to this node by address, and the update callback captures it. The entries
    // must go before the references to the managers are released below.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    releaseAndNull(_userObject);
    releaseAndNull(_scheduler);
    releaseAndNull(_actionManager);
    releaseAndNull(_eventDispatcher);
}

bool Node::init() { return true; }

// --- Hierarchy ------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChildHelper(child, localZOrder, child->_tag, child->_name, false);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    addChildHelper(child, localZOrder, tag, child->_name, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    addChildHelper(child, localZOrder, child->_tag, name, false);
}

// The common end of the addChild overloads. The name is stored in each case, but the tag only when
// setTag is true, so overloads without a tag leave the child's own one alone.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    assert(child->_parent == nullptr && "child already has a parent");
    assert(child != this);
    // With asserts compiled out, adding a child that already has a parent is ignored; it must be
    // removed from the old parent first.
    if (child->_parent) return;
    _children.pushBack(child);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = gOrderOfArrival++;
    if (setTag) child->_tag = tag;
    child->_name = name;
    child->_parent = this;
    child->markTransformDirty();
    _reorderChildDirty = true;
    // The child's displayed values were worked out without this parent, so they are multiplied
    // again here, through its whole cascading subtree.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // A parent already on stage has had its own onEnter, so the child must be entered here.
    // Otherwise it waits until the parent's onEnter walks its children.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Order matters: the exit handlers and cleanup run while the child still has its parent and its
// place in the list.
void Node::detachChild(Node* child, std::ptrdiff_t index, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    // Erasing comes last because it gives up the parent's reference, which may be the last one and
    // destroy the child.
    _children.erase(static_cast<size_t>(index));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // A node that is not a child here gives a negative index and is left alone. Null is ignored
    // too, so removal by a tag or name that matches nothing does nothing.
    std::ptrdiff_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }
void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Keep the children alive while their exit handlers run.
    Vector<Node*> children;
    // After the swap this node already reports no children. A handler that removes its node from
    // the parent finds nothing to erase, and a child added by a handler stays in the new list.
    children.swap(_children);
    for (Node* child : children) {
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may release the last reference to the node, so nothing may touch its members after the
    // call.
    if (_parent) _parent->removeChild(this, cleanup);
}

// Searches direct children only and returns the first match in list order. With duplicate tags the
// result can change once the children have been sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // The topmost ancestor counts only if it really is a Scene, so a detached subtree gives null.
    // Called on a scene without a parent, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    // The arrival number is kept, so among siblings of equal z the node returns to its old
    // relative place. Sorting waits for the parent's next visit.
    if (_parent) _parent->_reorderChildDirty = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    // Unlike setLocalZOrder, this takes a fresh arrival number, so the child is drawn after
    // siblings of the same z even when its z does not change.
    child->_orderOfArrival = gOrderOfArrival++;
    child->_localZOrder = localZOrder;
    _reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.data().begin(), _children.data().end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setUserObject(Ref* object) { setRetained(_userObject, object); }

// --- Geometry -------------------------------------------------------------

void Node::markTransformDirty() {
    _transformDirty = true;
    // The two flags are cleared apart: the first when the local matrix is rebuilt, this one when
    // visit has refreshed the world matrix. A matrix query between frames therefore does not hide
    // the change from the next draw.
    _worldTransformDirty = true;
}

void Node::setPosition(const Vec2& position) {
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    // The anchor is a fraction of the size, so a new size moves the anchor in points and with it
    // the local matrix.
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
void Node::setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

// Rebuilds the cached matrix only when dirty; the rightmost factor acts on a point first. Example:
// size 100x50, anchor (0.5, 0.5), position (200, 100), scale 2. The corner (0, 0) moves to (-50,
// -25), scales to (-100, -50) and lands at (100, 50).
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        Vec2 anchor = getAnchorPointInPoints();
        // Adding the anchor here cancels the shift by -anchor at the end, so an unrotated,
        // unscaled node has its corner at the position. The anchor remains the pivot for rotation
        // and scale.
        Vec2 origin = _ignoreAnchorPointForPosition ? _position + anchor : _position;
        // translate(origin) * rotate * scale * translate(-anchor)
        AffineTransform t = AffineTransform::translation(origin.x, origin.y);
        // The sign is flipped because the node's degrees run clockwise. Identity steps are skipped
        // here and below.
        if (_rotation != 0.f) t = t.concat(AffineTransform::rotation(-_rotation * kDegreesToRadians));
        if (_scaleX != 1.f || _scaleY != 1.f) t = t.concat(AffineTransform::scaling(_scaleX, _scaleY));
        if (anchor != Vec2::ZERO) t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, putting each ancestor's matrix on the left. It does not read the matrix
    // stored by visit, so the result is current even before the next draw.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// --- Appearance -----------------------------------------------------------

void Node::setVisible(bool visible) { _visible = visible; }

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque, so the node then shows its own
    // opacity.
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int and rounded down: own 128 under a parent at 128 gives 16384 /
    // 255 = 64. The requested value stays untouched, so raising the parent's opacity later
    // restores the child.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

// The same scaling as for opacity, per channel: 200 under a parent channel of 128 gives 25600 /
// 255 = 100. A white parent changes nothing.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching off passes 255, which undoes the parent's share and leaves the children with their
    // own opacity.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// --- Lifecycle ------------------------------------------------------------

void Node::onEnter() {
    // Set before the callback, so actions and timers it starts are not created paused. The resume
    // below wakes those added while the node was off stage.
    _running = true;
    if (_onEnterCallback) _onEnterCallback();
    resume();
    for (Component* c : _components) c->onEnter();
    // Children may be added or removed by their own onEnter; walk a copy.
    Vector<Node*> children = _children;
    // A child added by a sibling's handler was already entered by addChildHelper and is not in the
    // copy, so it is not entered twice. The parent test skips children removed during the walk.
    for (Node* child : children)
        if (child->_parent == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The callback comes first, while the node still counts as running and its timers, actions and
    // listeners are not yet paused.
    if (_onExitCallback) _onExitCallback();
    pause();
    _running = false;
    for (Component* c : _components) c->onExit();
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Must follow unscheduleAllCallbacks, which schedules the update again for a node that has
    // components.
    unscheduleUpdate();
    _componentsUpdateScheduled = false;
    for (Node* child : _children) child->cleanup();
}

// --- Actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Off stage the action is added paused and begins to advance once onEnter resumes the node.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager->getNumberOfRunningActionsByTag(this, tag);
}

// --- Scheduling -----------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures the node without retaining it; the destructor's unscheduling keeps it
    // from outliving the node. The node's own update runs before its components, so they see its
    // state for this frame.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) {
        update(dt);
        updateComponents(dt);
    });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::updateComponents(float delta) {
    if (_components.empty()) return;
    // A component may detach itself or others while ticking.
    std::vector<Component*> components = _components;
    // The copied list holds plain pointers, so each component is retained until the loop is over.
    // The owner test then skips one that an earlier component detached.
    for (Component* c : components) c->retain();
    for (Component* c : components)
        if (c->getOwner() == this && c->isEnabled()) c->update(delta);
    for (Component* c : components) c->release();
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) { schedule(callback, 0.f, key); }

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first, so only the delay sets the time.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    // Timers only: the per-frame update has its own switch.
    bool hadUpdate = _scheduler->isUpdateScheduled(this);
    _scheduler->unscheduleAllForTarget(this);
    if (hadUpdate && !_components.empty()) scheduleUpdate();
}

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- Components -----------------------------------------------------------

bool Node::addComponent(Component* component) {
    // Refuses null, a component that already has an owner, and a second component of the same
    // name, since lookup by name returns only one.
    if (!component || component->getOwner() || getComponent(component->getName())) return false;
    component->retain();
    _components.push_back(component);
    // The owner is set before onAdd so that the component can reach its node there. On a running
    // node onEnter follows at once, because the node's own onEnter has already passed.
    component->setOwner(this);
    component->onAdd();
    if (_running) component->onEnter();
    scheduleUpdate();
    return true;
}

bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

bool Node::removeComponent(Component* component) {
    auto it = std::find(_components.begin(), _components.end(), component);
    if (!component || it == _components.end()) return false;
    // Taken off the list first, so lookups made from onRemove no longer find it. The owner is
    // still set during onRemove, and the release comes last because it may destroy the component.
    _components.erase(it);
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
    return true;
}

void Node::removeAllComponents() {
    while (!_components.empty()) removeComponent(_components.back());
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

// --- Drawing --------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) {
    if (!_visible) return;
    // A moved ancestor changes the world matrix of everything below it, so the flag is handed down
    // and children recompute even if their own values did not change.
    bool dirty = parentTransformDirty || _worldTransformDirty;
    if (dirty) _worldTransform = parentTransform.concat(getNodeToParentTransform());
    _worldTransformDirty = false;
    // Sorting must come before the loops, which rely on negative z values standing first. The
    // shared index splits the list: with z of -1, 0 and 3, the first child is drawn behind this
    // node and the other two over it.
    sortAllChildren();
    size_t i = 0;
    const auto& children = _children.data();
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, _worldTransform, dirty);
    draw(renderer, _worldTransform);
    for (; i < children.size(); ++i) children[i]->visit(renderer, _worldTransform, dirty);
}

void Node::draw(Renderer*, const AffineTransform&) {}

} // namespace qe
