/*
 * Turns one watched finger into movement of the container, and keeps that content moving after the
 * finger lifts. The watcher's listener claims the finger first; the backstop then marks it as a
 * tap if nothing inside took it, and moves past the threshold become drags. On release the last
 * sampled speed starts a glide, which update advances one frame at a time. In update a held finger
 * comes first, then an animation, then a glide, and an idle view outside its range is brought
 * back. Offset changes made here pass through applyOffset, which reports them.
 */
#include "engine/ui/ScrollView.h"

#include "engine/2d/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/ClippingRectangleNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qe {

namespace {

constexpr int kWatcherZOrder = INT_MAX;
constexpr float kDefaultViewSide = 200.f;  // design points
constexpr float kDecayFrameRate = 60.f;    // the decay constants are per frame at this rate

// The lower bound wins if the two ever cross, because max is applied last.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

} // namespace

ScrollView* ScrollView::create() { return create(Size(kDefaultViewSide, kDefaultViewSide)); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return createWith(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::init() { return initWithViewSize(Size(kDefaultViewSide, kDefaultViewSide), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // Both calls must come before anything uses the view: the offset methods and the addChild
    // overrides dereference _container without a check.
    setViewSize(viewSize);
    setContainer(container);

    _watcher = Node::create();
    // Node::addChild is named explicitly because this class's own addChild would put the watcher
    // inside the container, where it would scroll with the content.
    Node::addChild(_watcher, kWatcherZOrder);
    _watchListener = EventListenerTouchOneByOne::create();
    _watchListener->onTouchBegan = [this](Touch* touch, Event*) { return onWatchBegan(touch); };
    _watchListener->onTouchMoved = [this](Touch* touch, Event*) { onWatchMoved(touch); };
    _watchListener->onTouchEnded = [this](Touch* touch, Event*) { onWatchEnded(touch); };
    _watchListener->onTouchCancelled = [this](Touch* touch, Event*) { onWatchCancelled(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_watchListener, _watcher);

    // Behind the content: hears only fingers no widget inside swallowed.
    _backstopListener = EventListenerTouchOneByOne::create();
    // Only this listener is told to swallow. The watch listener is not, so a finger it accepts
    // still travels on to the widgets inside.
    _backstopListener->setSwallowTouches(true);
    _backstopListener->onTouchBegan = [this](Touch* touch, Event*) { return onBackstopBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_backstopListener, this);
    return true;
}

// --- Setup ------------------------------------------------------------------

void ScrollView::setContainer(Node* container) {
    if (!container) container = Node::create();
    if (container == _container) return;
    // The old container leaves with its children. The offset is now whatever position the new one
    // has; no scroll is reported here, and update corrects it later if it is out of range.
    if (_container) Node::removeChild(_container);
    _container = container;
    // With a bottom-left anchor the container's position is its corner and scaling grows up and to
    // the right, which the range formulas below rely on.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Node::addChild(_container, 0);
}

// The explicit Node:: matters: the override of setContentSize calls this method, so an unqualified
// call would recurse without end.
void ScrollView::setViewSize(const Size& size) { Node::setContentSize(size); }

void ScrollView::setContentSize(const Size& size) { setViewSize(size); }

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    // A finger already down is dropped too, so a tap in progress gets onTapCancelled instead of
    // hanging.
    if (!enabled && _touch) onWatchCancelled(_touch.get());
}

void ScrollView::addChild(Node* child) { _container->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _container->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _container->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _container->addChild(child, localZOrder, name);
}

// --- Offset -------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    stopMotion();
    // A bounceable view accepts an offset beyond its range as is; once no finger is down, update
    // animates it back to the edge.
    applyOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    stopMotion();
    startAnimation(_bounceable ? offset : clampOffset(offset), seconds);
}

// Scale counts, so zoomed content has a wider range. A 200 x 200 view over 500 x 600 content at
// scale 1 gives (-300, -400), which shows the right and top ends.
Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    float width = _container->getContentSize().width * _container->getScaleX();
    float height = _container->getContentSize().height * _container->getScaleY();
    // Short content rests at the start: its left edge, or its top edge at the view's top.
    float x = width < view.width ? 0.f : view.width - width;
    // No special case is needed for height: content 120 high in a view of 200 gives 80 here and 80
    // in maxContainerOffset, which pins it to the top.
    return Vec2(x, view.height - height);
}

Vec2 ScrollView::maxContainerOffset() const {
    Size view = getViewSize();
    float height = _container->getContentSize().height * _container->getScaleY();
    return Vec2(0.f, height < view.height ? view.height - height : 0.f);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(clampf(offset.x, lo.x, hi.x), clampf(offset.y, lo.y, hi.y));
}

void ScrollView::applyOffset(const Vec2& offset) {
    // Setting the same position again is not a scroll, so the delegate hears only real changes.
    if (offset == _container->getPosition()) return;
    _container->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Ends a glide or an animation where it stands. The watched finger is untouched, so a drag can go
// on afterwards.
void ScrollView::stopMotion() {
    _gliding = false;
    _animating = false;
    _velocity = Vec2::ZERO;
}

// --- Queries ------------------------------------------------------------------

bool ScrollView::isPointInView(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    // The enclosing view found there calls this method in turn, so a point must lie inside every
    // nested view up to the root.
    return Rect(Vec2::ZERO, getViewSize()).containsPoint(local) &&
           isPointVisibleThroughEnclosingViews(this, worldPoint);
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node || !node->getParent()) return false;
    // A bounding box is in the parent's space, hence the parent's transform. Both boxes are
    // compared in world space, and only against this view, not against views around it.
    Rect box = node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox());
    Rect view = getNodeToWorldTransform().apply(Rect(Vec2::ZERO, getViewSize()));
    return view.intersectsRect(box);
}

bool ScrollView::isPointVisibleThroughEnclosingViews(const Node* node, const Vec2& worldPoint) {
    // Stopping at the nearest view is enough, because its isPointInView continues outwards.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(n)) return view->isPointInView(worldPoint);
    return true;
}

// Walks past views that have not taken the touch, since with nested views an outer one may be the
// one scrolling.
bool ScrollView::hasScrollTakenTouch(const Node* node, const Touch* touch) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(n))
            if (view->_dragging && view->_touch.get() == touch) return true;
    return false;
}

Vec2 ScrollView::alongAxes(const Vec2& v) const {
    switch (_direction) {
    case Direction::NONE: return Vec2::ZERO;
    case Direction::HORIZONTAL: return Vec2(v.x, 0.f);
    case Direction::VERTICAL: return Vec2(0.f, v.y);
    case Direction::BOTH: break;
    }
    return v;
}

// --- Fingers ------------------------------------------------------------------

bool ScrollView::onWatchBegan(Touch* touch) {
    // One finger at a time: while _touch is set, a second finger is refused and cannot disturb the
    // drag.
    if (!_touchEnabled || _touch || !isRunning() || !isPointInView(touch->getLocation())) return false;
    stopMotion();  // a finger catches gliding content
    _touch = touch;
    // Stays false until the backstop hears the same finger, which happens only after the widgets
    // inside have let it pass.
    _tapping = false;
    _dragging = false;
    _frameDrag = Vec2::ZERO;
    return true;
}

bool ScrollView::onBackstopBegan(Touch* touch) {
    if (!_touchEnabled || !isPointInView(touch->getLocation())) return false;
    // The watch listener has run by now, so _touch tells whether this is the watched finger.
    // Others inside the view are still swallowed below, but start no tap.
    if (touch == _touch.get()) {
        _tapping = true;
        onTapBegan(touch);
    }
    return true;
}

void ScrollView::onWatchMoved(Touch* touch) {
    if (touch != _touch.get()) return;
    if (!_dragging) {
        // Distance is measured from the landing point along the scrollable axes, so sideways
        // movement never starts a vertical scroll, and with Direction::NONE the length stays 0.
        // The distance covered before the threshold is not made up: after moves of 4 and 4 points,
        // only the second 4 scroll.
        if (alongAxes(touch->getLocation() - touch->getStartLocation()).length() < kScrollStartDistance) return;
        _dragging = true;
        if (_tapping) {
            _tapping = false;
            onTapCancelled(touch);
        }
    }
    dragBy(alongAxes(touch->getDelta()));
}

void ScrollView::onWatchEnded(Touch* touch) {
    if (touch != _touch.get()) return;
    bool tapped = _tapping && !_dragging;
    if (_dragging) releaseDrag();
    // The view may hold the last reference to the touch, and onTapEnded still needs it after the
    // reset. State is cleared first so that the hook sees a view with no finger.
    RefPtr<Touch> keep = _touch;
    _touch.reset();
    _dragging = false;
    _tapping = false;
    if (tapped) onTapEnded(touch);
}

void ScrollView::onWatchCancelled(Touch* touch) {
    if (touch != _touch.get()) return;
    bool tapping = _tapping;
    RefPtr<Touch> keep = _touch;
    _touch.reset();
    _dragging = false;
    _tapping = false;
    _velocity = Vec2::ZERO;  // no glide; update bounces back if needed
    if (tapping) onTapCancelled(touch);
}

// Moves each axis by the drag, within the limits. With a 200 point view the slack is 40. At 10
// beyond the upper edge, a further drag of 8 arrives at 14, while a drag of -8 is applied in full
// and arrives at 2.
void ScrollView::dragBy(const Vec2& delta) {
    Vec2 from = getContentOffset();
    Vec2 to = from + delta;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 slack = Vec2(getViewSize().width, getViewSize().height) * kMaxOvershoot;
    float* axesTo[] = {&to.x, &to.y};
    const float axesFrom[] = {from.x, from.y}, axesDelta[] = {delta.x, delta.y};
    const float axesLo[] = {lo.x, lo.y}, axesHi[] = {hi.x, hi.y}, axesSlack[] = {slack.x, slack.y};
    for (int i = 0; i < 2; ++i) {
        float& v = *axesTo[i];
        if (!_bounceable) {
            v = clampf(v, axesLo[i], axesHi[i]);
            continue;
        }
        // Pulling further out of range moves at reduced rate, up to the slack.
        bool outward = (v > axesHi[i] && axesDelta[i] > 0.f) || (v < axesLo[i] && axesDelta[i] < 0.f);
        if (outward) v = axesFrom[i] + axesDelta[i] * kDragResistance;
        v = clampf(v, axesLo[i] - axesSlack[i], axesHi[i] + axesSlack[i]);
    }
    // Records the movement applied after resistance and limits, not the finger's own, so pushing
    // against the limit builds up no flick speed.
    _frameDrag += to - from;
    applyOffset(to);
}

void ScrollView::releaseDrag() {
    // Movement since the last frame has not been sampled yet: it is the
    // latest speed.
    if (_frameDrag != Vec2::ZERO)
        _velocity = _frameDrag / static_cast<float>(Director::getInstance()->getAnimationInterval());
    // If nothing moved since the last update, the speed sampled there stands; a finger that rested
    // for a frame has sampled zero and starts no glide. For a fresh movement, 10 points at an
    // interval of 1/60 s make 600 points per second, well above kMinGlideSpeed.
    _frameDrag = Vec2::ZERO;
    _gliding = _velocity.length() >= kMinGlideSpeed;
    if (!_gliding) _velocity = Vec2::ZERO;
}

// --- Motion -------------------------------------------------------------------

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A finger left in _touch would make onWatchBegan refuse new ones and stop update from moving
    // the content after the view is entered again.
    if (_touch) onWatchCancelled(_touch.get());
    Layer::onExit();
}

void ScrollView::update(float dt) {
    if (_touch) {
        // The finger holds the content; sample its speed for a flick.
        if (_dragging && dt > 0.f) _velocity = _frameDrag / dt;
        // Cleared every frame so that each sample covers one frame only.
        _frameDrag = Vec2::ZERO;
        return;
    }
    if (_animating) {
        stepAnimation(dt);
        return;
    }
    if (_gliding) {
        glide(dt);
        return;
    }
    // Reached when idle. Catches content left out of range by a cancelled drag, a new offset, or a
    // change of the view's or container's size.
    Vec2 offset = getContentOffset(), rest = clampOffset(offset);
    if (offset == rest) return;
    if (_bounceable)
        startAnimation(rest, kBounceSeconds);
    else
        applyOffset(rest);
}

void ScrollView::glide(float dt) {
    Vec2 offset = getContentOffset() + _velocity * dt;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 slack = _bounceable ? Vec2(getViewSize().width, getViewSize().height) * kMaxOvershoot : Vec2::ZERO;
    float* axesOffset[] = {&offset.x, &offset.y};
    float* axesVelocity[] = {&_velocity.x, &_velocity.y};
    const float axesLo[] = {lo.x, lo.y}, axesHi[] = {hi.x, hi.y}, axesSlack[] = {slack.x, slack.y};
    // Raising the decay to the number of 1/60 s frames keeps the slowdown independent of the frame
    // rate: a step of 1/30 s keeps 0.95 squared, 0.9025, the same as two steps of 1/60 s.
    float frames = dt * kDecayFrameRate;
    for (int i = 0; i < 2; ++i) {
        float& v = *axesOffset[i];
        float limited = clampf(v, axesLo[i] - axesSlack[i], axesHi[i] + axesSlack[i]);
        // Hitting the limit stops this axis only; the other keeps gliding.
        if (limited != v) *axesVelocity[i] = 0.f;
        v = limited;
        bool beyond = v < axesLo[i] || v > axesHi[i];
        *axesVelocity[i] *= std::pow(beyond ? kOvershootDecay : kGlideDecay, frames);
    }
    applyOffset(offset);
    // From 600 points per second within the range, the speed drops below 30 after 59 frames of
    // 1/60 s, about a second.
    if (_velocity.length() >= kMinGlideSpeed) return;
    stopMotion();
    Vec2 rest = clampOffset(offset);
    if (rest != offset) startAnimation(rest, kBounceSeconds);  // no still frame before the bounce
}

void ScrollView::startAnimation(const Vec2& to, float seconds) {
    _animationFrom = getContentOffset();
    _animationTo = to;
    _animationSeconds = seconds;
    _animationElapsed = 0.f;
    _animating = true;
    // A zero or negative duration finishes here, without waiting for the next update.
    if (seconds <= 0.f) stepAnimation(0.f);
}

void ScrollView::stepAnimation(float dt) {
    _animationElapsed += dt;
    float t = _animationSeconds > 0.f ? std::min(1.f, _animationElapsed / _animationSeconds) : 1.f;
    // Fast at first, then slowing: halfway through the time, 1 - 0.5 cubed puts the content 87.5%
    // of the way.
    float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);  // cubic ease-out
    if (t >= 1.f) {
        // Cleared before the offset is applied, so a delegate that starts a new animation from its
        // callback does not have it switched off. The exact target is used, which leaves no
        // rounding error.
        _animating = false;
        applyOffset(_animationTo);
    } else {
        applyOffset(_animationFrom.lerp(_animationTo, eased));
    }
}

// --- Drawing ------------------------------------------------------------------

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) {
    // Clipping affects drawing only; touches outside the view are refused by isPointInView whether
    // or not it is on.
    if (_clippingToBounds)
        ClippingRectangleNode::visitClipped(this, Rect(Vec2::ZERO, getViewSize()), renderer, parentTransform,
                                            parentTransformDirty);
    else
        Layer::visit(renderer, parentTransform, parentTransformDirty);
}

} // namespace qe
