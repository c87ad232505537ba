/*
 * Lets a finger pick a value in a range by moving a ball along a bar, and reports it through one
 * callback. The bar sets the slider's size; the value, as a fraction of the range, sets the ball's
 * position and how much of the progress bar shows. Finger positions are turned back into values by
 * valueAt, and moveTo stores, lays out and reports a change. Values set by code take setValue
 * instead, which moves the pieces without calling back. One finger is held at a time, in _touch,
 * which also selects the pressed ball.
 */
#include "engine/ui/Slider.h"

#include "engine/2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/ClippingRectangleNode.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {

constexpr int kBarZOrder = 0;
constexpr int kProgressZOrder = 1;
constexpr int kBallZOrder = 2;

} // namespace

Slider* Slider::create() {
    auto* slider = new Slider();
    return createWith(slider, slider->init());
}

Slider* Slider::create(const std::string& barFrame, const std::string& ballFrame, const std::string& progressFrame,
                       const std::string& pressedBallFrame, const std::string& disabledBallFrame) {
    auto* slider = new Slider();
    // Stops at the first piece that fails to load. Only an empty progress name is skipped without
    // failing.
    bool ok = slider->init() && slider->loadBarTexture(barFrame) &&
              slider->loadSlidBallTextures(ballFrame, pressedBallFrame, disabledBallFrame) &&
              (progressFrame.empty() || slider->loadProgressBarTexture(progressFrame));
    return createWith(slider, ok);
}

bool Slider::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Must exist before any progress picture is loaded, since that sprite becomes its child.
    _progressClip = ClippingRectangleNode::create();
    addChild(_progressClip, kProgressZOrder);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// --- Pieces -------------------------------------------------------------------

bool Slider::loadPiece(Sprite*& slot, const std::string& frameName, Node* parent, int zOrder) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    // The new sprite is made before the old one is removed, so a missing frame leaves the current
    // piece in place. `parent` must be the node the slot's earlier sprite was added to.
    if (!sprite) return false;
    if (slot) parent->removeChild(slot);
    slot = sprite;
    parent->addChild(sprite, zOrder);
    layout();
    return true;
}

bool Slider::loadBarTexture(const std::string& frameName) { return loadPiece(_bar, frameName, this, kBarZOrder); }

bool Slider::loadProgressBarTexture(const std::string& frameName) {
    // Placed in the clip node rather than the slider, so that narrowing the clip hides the part
    // beyond the ball.
    return loadPiece(_progressBar, frameName, _progressClip, 0);
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    // The normal ball is required; an empty name for either other state leaves that slot as it
    // was.
    if (!loadPiece(_ball, normal, this, kBallZOrder)) return false;
    if (!pressed.empty() && !loadPiece(_pressedBall, pressed, this, kBallZOrder)) return false;
    if (!disabled.empty() && !loadPiece(_disabledBall, disabled, this, kBallZOrder)) return false;
    // The balls lie on top of each other at the same place, so all but one must be hidden after
    // loading.
    updateBallVisibility();
    return true;
}

// Runs after every change of piece or value. With a range of 0 to 100, a value of 25 on a bar 200
// wide puts the ball's centre at 50.
void Slider::layout() {
    if (_bar) Node::setContentSize(_bar->getContentSize());
    const Size& size = _contentSize;
    float ballX = fraction() * size.width;
    if (_bar) {
        _bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _bar->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    if (_progressBar) {
        // The progress bar lies centred on the bar and shows up to the ball.
        const Size& bar = _progressBar->getContentSize();
        // The clip starts at the slider's left edge and the picture is shifted inside it. For a
        // 200 x 20 bar and a 180 x 12 progress picture, the clip sits at y 4 and the picture at x
        // 10; a ball at 50 then shows its first 40 points.
        _progressBar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        _progressBar->setPosition((size.width - bar.width) * 0.5f, 0.f);
        _progressClip->setPosition(0.f, (size.height - bar.height) * 0.5f);
        _progressClip->setContentSize(Size(ballX, bar.height));
    }
    for (Sprite* ball : {_ball, _pressedBall, _disabledBall}) {
        if (!ball) continue;
        ball->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        ball->setPosition(ballX, size.height * 0.5f);
    }
}

// A state without its own picture falls back to the normal ball.
void Slider::updateBallVisibility() {
    Sprite* shown = _ball;
    if (!_enabled && _disabledBall) shown = _disabledBall;
    if (_enabled && _touch && _pressedBall) shown = _pressedBall;
    for (Sprite* ball : {_ball, _pressedBall, _disabledBall})
        if (ball) ball->setVisible(ball == shown);
}

// --- Value --------------------------------------------------------------------

void Slider::setMinimumValue(float value) {
    _minimumValue = value;
    // The maximum is pushed up if needed so that the range never inverts: raising the minimum of 0
    // to 100 to 150 gives 150 to 150. setValue then brings the current value inside.
    _maximumValue = std::max(_maximumValue, value);
    setValue(_value);
}

void Slider::setMaximumValue(float value) {
    _maximumValue = value;
    _minimumValue = std::min(_minimumValue, value);
    setValue(_value);
}

void Slider::setValue(float value) {
    _value = std::max(_minimumValue, std::min(value, _maximumValue));
    layout();
}

void Slider::setPercent(int percent) {
    percent = std::max(0, std::min(percent, kMaxPercent));
    // Over a range of 10 to 30, half of kMaxPercent gives 20.
    setValue(_minimumValue + (_maximumValue - _minimumValue) * static_cast<float>(percent) / kMaxPercent);
}

int Slider::getPercent() const { return static_cast<int>(std::lround(fraction() * kMaxPercent)); }

float Slider::fraction() const {
    float range = _maximumValue - _minimumValue;
    // An empty range would divide by zero; it counts as the start of the bar.
    return range > 0.f ? (_value - _minimumValue) / range : 0.f;
}

// The inverse of the ball placement in layout. Positions past either end give the minimum or
// maximum, and a slider without width gives the minimum.
float Slider::valueAt(float localX) const {
    float width = _contentSize.width;
    float f = width > 0.f ? std::max(0.f, std::min(localX / width, 1.f)) : 0.f;
    return _minimumValue + (_maximumValue - _minimumValue) * f;
}

void Slider::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && _touch) {
        // With _touch empty, later events of this finger no longer match and are ignored. The ball
        // is redrawn after the callback, so it shows whatever state the callback left.
        _touch.reset();
        notify(EventType::ON_SLIDEBALL_CANCEL);
    }
    updateBallVisibility();
}

// --- Fingers --------------------------------------------------------------------

Rect Slider::touchArea() const {
    Size ball = _ball ? _ball->getContentSize() : Size::ZERO;
    const Size& size = _contentSize;
    // Covers the bar plus half a ball at each end, and the taller of the two heights. A 200 x 10
    // bar with a 30 x 30 ball gives x -15, y -10, width 230, height 30.
    float bottom = std::min(0.f, (size.height - ball.height) * 0.5f);
    return Rect(-ball.width * 0.5f, bottom, size.width + ball.width, std::max(size.height, ball.height));
}

void Slider::notify(EventType type) {
    if (!_callback) return;
    // The callback may drop the last outside reference to the slider or replace _callback while it
    // runs; the reference and the copy keep both alive until it returns.
    RefPtr<Slider> keep(this);
    Callback callback = _callback;
    callback(this, type);
}

void Slider::moveTo(float localX) {
    float value = valueAt(localX);
    // Nothing is reported when the value stays the same, for example while the finger moves on
    // past the end of the bar.
    if (value == _value) return;
    _value = value;
    layout();
    notify(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!_enabled || _touch || !isVisible() || !isRunning()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // The second test refuses a finger on a part of the slider that an enclosing scroll view has
    // scrolled out of sight.
    if (!touchArea().containsPoint(local) ||
        !ScrollView::isPointVisibleThroughEnclosingViews(this, touch->getLocation()))
        return false;
    _touch = touch;
    // A finger on the ball drags it from where it was taken; one on the bar moves it there.
    float ballX = fraction() * _contentSize.width;
    float halfBall = _ball ? _ball->getContentSize().width * 0.5f : 0.f;
    // With the centre at 100 and half a ball of 15, a finger at 108 gets offset -8, so the ball
    // does not jump. A finger at 150 gets 0 and the ball moves there.
    _grabOffset = std::fabs(local.x - ballX) <= halfBall ? ballX - local.x : 0.f;
    updateBallVisibility();
    notify(EventType::ON_SLIDEBALL_DOWN);
    // The callback just run may have disabled the slider, which clears _touch; the value must then
    // stay put.
    if (_touch) moveTo(local.x + _grabOffset);
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (touch != _touch.get()) return;
    moveTo(convertToNodeSpace(touch->getLocation()).x + _grabOffset);
}

void Slider::onTouchEnded(Touch* touch) {
    if (touch != _touch.get()) return;
    // Released before the callback, which therefore sees the normal ball and can accept a new
    // finger.
    _touch.reset();
    updateBallVisibility();
    notify(EventType::ON_SLIDEBALL_UP);
}

// The value stays where the finger left it; only the event differs from a normal release.
void Slider::onTouchCancelled(Touch* touch) {
    if (touch != _touch.get()) return;
    _touch.reset();
    updateBallVisibility();
    notify(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::onExit() {
    // Leaving the scene drops the finger without any callback. Otherwise _touch would keep
    // refusing new fingers after the slider is entered again.
    _touch.reset();
    updateBallVisibility();
    Node::onExit();
}

} // namespace qe
