#pragma once
// A horizontal slider: a bar, a progress bar that fills it from the left up
// to the ball, and the ball (thumb) a finger drags. Touching the bar moves
// the ball there; dragging the ball keeps it under the finger. The value
// runs from a minimum to a maximum (0 to 100 by default); the percent is the
// same position on a 0 to 100 scale.
//
// Listeners hear, for the finger that claimed the slider: ON_SLIDEBALL_DOWN
// when it lands, ON_PERCENTAGE_CHANGED whenever it moves the value,
// ON_SLIDEBALL_UP when it is lifted and ON_SLIDEBALL_CANCEL when it is
// cancelled. Setting the value from code tells nobody.
//
// The slider takes the bar's size and is anchored at its middle; it swallows
// the fingers it claims.

#include "engine/2d/Node.h"
#include "engine/event/Touch.h"

#include <functional>
#include <string>

namespace qe {

class ClippingRectangleNode;
class Sprite;

class Slider : public Node {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static constexpr int kMaxPercent = 100;

    // Pieces are loaded afterwards.
    static Slider* create();
    // Sprite-frame names; empty names leave a piece out. Null when the bar
    // or the ball frame is missing.
    static Slider* create(const std::string& barFrame, const std::string& ballFrame,
                          const std::string& progressFrame = "", const std::string& pressedBallFrame = "",
                          const std::string& disabledBallFrame = "");
    [[nodiscard]] bool init() override;

    // --- Pieces (sprite-frame names; false when the frame is missing) ----------
    [[nodiscard]] bool loadBarTexture(const std::string& frameName);
    [[nodiscard]] bool loadProgressBarTexture(const std::string& frameName);
    // The pressed and disabled balls fall back to the normal one when empty.
    [[nodiscard]] bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    // For tinting or replacing pictures; null until loaded.
    Sprite* getBar() const { return _bar; }
    Sprite* getProgressBar() const { return _progressBar; }
    Sprite* getBall() const { return _ball; }
    Sprite* getPressedBall() const { return _pressedBall; }
    Sprite* getDisabledBall() const { return _disabledBall; }

    // --- Value ---------------------------------------------------------------------
    // The value stays inside [minimum, maximum]; a range of zero width pins it to the minimum.
    void setMinimumValue(float value);
    void setMaximumValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    float getMaximumValue() const { return _maximumValue; }
    void setValue(float value);
    float getValue() const { return _value; }
    // 0 to 100, rounded to the nearest whole percent.
    void setPercent(int percent);
    int getPercent() const;

    void addEventListener(const Callback& callback) { _callback = callback; }

    // A disabled slider takes no fingers and shows the disabled ball; a
    // finger holding it is let go with ON_SLIDEBALL_CANCEL.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // A finger holds the ball.
    bool isPressed() const { return static_cast<bool>(_touch); }

    void onExit() override;

protected:
    Slider() = default;

    [[nodiscard]] bool loadPiece(Sprite*& slot, const std::string& frameName, Node* parent, int zOrder);
    // Lays the pieces out along the bar for the current value.
    void layout();
    void updateBallVisibility();
    float fraction() const;
    // The value at a point on the bar, in the slider's space.
    float valueAt(float localX) const;
    // The area that takes a finger: the bar, widened to the ball's size.
    Rect touchArea() const;
    void notify(EventType type);
    void moveTo(float localX);

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    Sprite* _bar = nullptr;                    // a child
    ClippingRectangleNode* _progressClip = nullptr;  // a child holding the progress bar
    Sprite* _progressBar = nullptr;
    Sprite* _ball = nullptr;                   // a child
    Sprite* _pressedBall = nullptr;            // a child
    Sprite* _disabledBall = nullptr;           // a child
    float _minimumValue = 0.f;
    float _maximumValue = 100.f;
    float _value = 0.f;
    bool _enabled = true;
    Callback _callback;
    RefPtr<Touch> _touch;  // the finger holding the ball
    float _grabOffset = 0.f;  // ball x minus finger x when the finger took the ball itself
};

} // namespace qe
