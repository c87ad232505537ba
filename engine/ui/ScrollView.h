#pragma once
// A window onto a larger container node that a finger drags. The content
// offset is the container's position in the view (its bottom-left corner;
// 0 or less when the container is larger). Released beyond an edge the
// content bounces back; flicked, it glides and slows down. All motion
// advances in the per-frame update, so a run is a function of its frame times.
//
// Touches: a finger that lands inside the view is watched before anything
// inside it hears it, so buttons inside still get taps; once it has moved
// kScrollStartDistance along a scrollable axis, it scrolls, and widgets
// inside let it go (see hasScrollTakenTouch). Fingers inside the view that no
// widget inside took are swallowed, so nothing under the view reacts.
//
// The view's content size is its view size. Children added to the view go
// into the container. Short content sits at the start: at the left
// (horizontal) and at the top (vertical).

#include "engine/2d/Scene.h"
#include "engine/event/Touch.h"

namespace qe {

class EventListenerTouchOneByOne;
class ScrollView;

// Told when the content moves; borrowed by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset: dragging, gliding, bouncing,
    // setContentOffset.
    virtual void scrollViewDidScroll(ScrollView* view) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    static constexpr float kScrollStartDistance = 6.f;   // design points a finger moves before it scrolls
    static constexpr float kDragResistance = 0.5f;       // share of a drag applied beyond an edge
    static constexpr float kMaxOvershoot = 0.2f;         // furthest beyond an edge, as a share of the view
    static constexpr float kGlideDecay = 0.95f;          // speed kept per 1/60 s while gliding
    static constexpr float kOvershootDecay = 0.6f;       // speed kept per 1/60 s while gliding beyond an edge
    static constexpr float kMinGlideSpeed = 30.f;        // design points per second; slower stops
    static constexpr float kBounceSeconds = 0.2f;        // back to the edge
    static constexpr float kAnimatedScrollSeconds = 0.15f;

    // A 200 x 200 view with its own empty container.
    static ScrollView* create();
    // A null container gets an empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithViewSize(const Size& viewSize, Node* container);

    // --- Setup ---------------------------------------------------------------
    // Replaces the container (anchored at its bottom-left).
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _contentSize; }
    // Same as setViewSize.
    void setContentSize(const Size& size) override;
    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    // Bounceable content may be pulled beyond its edges and springs back;
    // otherwise it stops at them.
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // --- Offset ----------------------------------------------------------------
    // Non-bounceable content is kept inside its range. Animated moves take
    // kAnimatedScrollSeconds; any setting stops a glide or an animation.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // The range of resting offsets: the end edge and the start edge.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // --- State -----------------------------------------------------------------
    // A finger is down in the view (whether or not it scrolls yet).
    bool isTouching() const { return static_cast<bool>(_touch); }
    // The finger has turned into a scroll.
    bool isDragging() const { return _dragging; }
    // Gliding, bouncing or running an animated offset.
    bool isMoving() const { return _gliding || _animating; }
    // The node (a descendant of the container) overlaps the visible part.
    bool isNodeVisible(const Node* node) const;

    // --- For widgets inside ------------------------------------------------
    // False when `worldPoint` lies outside any scroll view enclosing `node`
    // (the point would hit something clipped away).
    static bool isPointVisibleThroughEnclosingViews(const Node* node, const Vec2& worldPoint);
    // True once a scroll view enclosing `node` has turned `touch` into a
    // scroll: the widget should drop the touch without acting on it.
    static bool hasScrollTakenTouch(const Node* node, const Touch* touch);

    // Children go into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) override;

protected:
    ScrollView() = default;

    // Hooks for subclasses, about the finger that no widget inside took:
    // it landed (onTapBegan), turned into a scroll or was cancelled
    // (onTapCancelled), or was lifted without scrolling (onTapEnded).
    virtual void onTapBegan(Touch* touch) {}
    virtual void onTapCancelled(Touch* touch) {}
    virtual void onTapEnded(Touch* touch) {}
    // After every offset change; the base tells the delegate. Overrides call it.
    virtual void onScrolled();

    // Sets the offset as is and reports it.
    void applyOffset(const Vec2& offset);
    Vec2 clampOffset(const Vec2& offset) const;
    bool isPointInView(const Vec2& worldPoint) const;
    // Keeps the axes the view scrolls along.
    Vec2 alongAxes(const Vec2& v) const;
    void stopMotion();

    bool onWatchBegan(Touch* touch);
    void onWatchMoved(Touch* touch);
    void onWatchEnded(Touch* touch);
    void onWatchCancelled(Touch* touch);
    bool onBackstopBegan(Touch* touch);
    void dragBy(const Vec2& delta);
    void releaseDrag();
    void glide(float dt);
    void startAnimation(const Vec2& to, float seconds);
    void stepAnimation(float dt);

    Node* _container = nullptr;  // a child
    // A child drawn above the container: its listener watches fingers before the content hears them.
    Node* _watcher = nullptr;
    EventListenerTouchOneByOne* _watchListener = nullptr;     // owned by the dispatcher
    EventListenerTouchOneByOne* _backstopListener = nullptr;  // owned by the dispatcher
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _touchEnabled = true;
    bool _clippingToBounds = true;
    ScrollViewDelegate* _delegate = nullptr;  // not owned

    RefPtr<Touch> _touch;        // the watched finger
    bool _tapping = false;       // no widget inside took the finger
    bool _dragging = false;
    Vec2 _frameDrag;             // offset moved by the finger since the last update
    Vec2 _velocity;              // design points per second
    bool _gliding = false;
    bool _animating = false;
    Vec2 _animationFrom, _animationTo;
    float _animationSeconds = 0.f;
    float _animationElapsed = 0.f;
};

} // namespace qe
