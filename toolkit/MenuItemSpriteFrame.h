#pragma once
// The game's ordinary button: pictures from sprite-frame names that grow by
// a ratio and take a tint while pressed. A press restarted during the
// grow or shrink keeps the size saved at the first press, so fast repeated
// presses never make the button grow step by step.

#include "engine/math/Color.h"
#include "engine/ui/MenuItem.h"

class MenuItemSpriteFrame : public qe::MenuItemSprite {
public:
    static constexpr int kPressActionTag = static_cast<int>(0xC0C05002u);
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kDefaultSelectedScaleRatio = 1.1f;

    // One picture for all three states, ratio 1.1, grey while pressed.
    static MenuItemSpriteFrame* create(const char* normal, const Callback& callback);
    // A null name leaves that picture out; null when the normal one is missing.
    static MenuItemSpriteFrame* create(const char* normal, const char* selected, const char* disabled,
                                       const Callback& callback, float ratio, const qe::Color3B& color);
    // The same with the callback set later.
    static MenuItemSpriteFrame* create(const char* normal, const char* selected, const char* disabled, float ratio,
                                       const qe::Color3B& color);
    // Normal and selected pictures only, no growth and no tint.
    static MenuItemSpriteFrame* create(const char* normal, const char* selected, const Callback& callback);

    void setSelectedScaleRatio(float ratio) { _selectedScaleRatio = ratio; }
    float getSelectedScaleRatio() const { return _selectedScaleRatio; }
    void setSelectedColor(const qe::Color3B& color) { _selectedColor = color; }
    const qe::Color3B& getSelectedColor() const { return _selectedColor; }

    void selected() override;
    void unselected() override;
    void activate() override;

protected:
    MenuItemSpriteFrame() = default;
    [[nodiscard]] bool initWithFrameNames(const char* normal, const char* selected, const char* disabled, const Callback& callback,
                            float ratio, const qe::Color3B& color);
    void runScale(float scaleX, float scaleY);

private:
    float _selectedScaleRatio = 1.f;
    float _savedScaleX = 1.f;
    float _savedScaleY = 1.f;
    qe::Color3B _savedColor = qe::Color3B::WHITE;
    qe::Color3B _selectedColor = qe::Color3B::WHITE;
};
