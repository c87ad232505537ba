#pragma once
// The scene-graph element. A node owns its children (retained), draws them in
// local z-order then arrival order, and carries position, anchor, size,
// scale, rotation, colour and opacity. Nodes receive updates, timers, actions
// and events only while they are running (in the running scene).

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <functional>
#include <string>
#include <vector>

namespace qe {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

using SchedulerFunc = std::function<void(float)>;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    [[nodiscard]] virtual bool init();

    // --- Hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // `cleanup` also stops the child's actions and timers (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return static_cast<T>(getChildByName(name)); }
    template <typename T>
    T getChildByTag(int tag) const { return static_cast<T>(getChildByTag(tag)); }
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by local z-order, then arrival order; done lazily before drawing.
    virtual void sortAllChildren();
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Borrowed pointer for the owner's bookkeeping; never freed by the node.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // A retained object kept for the owner.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // --- Geometry ----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Fraction of the content size that sits at the position (0,0 bottom-left).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the bottom-left corner (scenes and layers).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // The content rectangle in the parent's space (the axis-aligned box
    // around it when rotated).
    virtual Rect getBoundingBox() const;
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Appearance --------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    // The opacity after cascading from the ancestors that cascade.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // A cascading node multiplies its children's displayed opacity (colour) by its own.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Lifecycle ---------------------------------------------------------
    // Called when the node joins a running scene: resumes its timers,
    // actions and listeners, then enters the children. Overrides call the base.
    virtual void onEnter();
    // Called when a transition into the node's scene has finished.
    virtual void onEnterTransitionDidFinish();
    // Called when a transition out of the node's scene starts.
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the running scene: runs the on-exit
    // callback, pauses its timers, actions and listeners, then exits the
    // children. Overrides call the base.
    virtual void onExit();
    // Stops every action and timer of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Runs after the node's own onExit.
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }

    // --- Actions -----------------------------------------------------------
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- Scheduling --------------------------------------------------------
    // Calls update(delta), then ticks the enabled components, every frame.
    // Attaching a component schedules this too.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float delta);
    void schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses (resumes) this node's timers, actions and listeners.
    virtual void pause();
    virtual void resume();

    // --- Components --------------------------------------------------------
    // Fails (false) when a component of that name is already attached.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    void removeAllComponents();
    Component* getComponent(const std::string& name) const;

    // --- Drawing -----------------------------------------------------------
    // Walks the subtree: children below z 0, the node itself, the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty);
    // Adds this node's own geometry; `transform` maps node space to world space.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, std::ptrdiff_t index, bool cleanup);
    void markTransformDirty();
    void updateComponents(float delta);
    // The world transform computed during the last visit.
    const AffineTransform& getLastWorldTransform() const { return _worldTransform; }

    Vector<Node*> _children;
    Node* _parent = nullptr;  // not owned
    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _worldTransformDirty = true;
    AffineTransform _worldTransform;

    bool _visible = true;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor;
    Color3B _displayedColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    bool _running = false;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterCallback;

    std::vector<Component*> _components;  // retained
    bool _componentsUpdateScheduled = false;

    Scheduler* _scheduler = nullptr;          // retained
    ActionManager* _actionManager = nullptr;  // retained
    EventDispatcher* _eventDispatcher = nullptr;  // retained
};

} // namespace qe
