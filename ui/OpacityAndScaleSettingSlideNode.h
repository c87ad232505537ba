#pragma once
// The small panel of the control-layout editor that follows the selected
// button: one slider for the button's size and one for its opacity, each
// with its value in percent. Neither goes below 10 %, so a button is at
// least a tenth of its size and never fully transparent.

#include "engine/2d/Node.h"
#include "engine/ui/Slider.h"

namespace qe {
class Label;
class Scale9Sprite;
class Sprite;
} // namespace qe

class OpacityAndScaleSettingSlideNode : public qe::Node {
public:
    static constexpr int kOpacitySliderTag = 0;
    static constexpr int kSizeSliderTag = 1;
    static constexpr int kLowestPercent = 10;

    // Hidden until showWithButton. Null when a picture or the font is missing.
    static OpacityAndScaleSettingSlideNode* create();

    // Edits `button` (not owned; null does nothing): shows it in its own
    // colours, sets both sliders and their values from it, places the panel
    // at its top-right corner and shows the panel.
    void showWithButton(qe::Node* button);
    // Over the button's top-right corner, moved sideways to stay inside `area`.
    void updateLayout();
    // Either slider moved: the button takes the new size or opacity.
    void onSliderEvent(qe::Ref* sender, qe::Slider::EventType type);

    // Bounds the panel horizontally (the editor's movable area).
    void setArea(const qe::Rect& area) { _area = area; }
    const qe::Rect& getArea() const { return _area; }
    qe::Node* getButton() const { return _button; }
    qe::Slider* getSizeSlider() const { return _sizeSlider; }
    qe::Slider* getOpacitySlider() const { return _opacitySlider; }
    qe::Label* getSizeLabel() const { return _sizeLabel; }
    qe::Label* getOpacityLabel() const { return _opacityLabel; }
    qe::Scale9Sprite* getBoard() const { return _board; }

protected:
    OpacityAndScaleSettingSlideNode() = default;
    [[nodiscard]] bool init() override;
    qe::Slider* createSlider(int tag);
    void layOut();

private:
    qe::Scale9Sprite* _board = nullptr;  // children, all of them
    qe::Slider* _sizeSlider = nullptr;
    qe::Slider* _opacitySlider = nullptr;
    qe::Sprite* _sizeCaption = nullptr;
    qe::Sprite* _opacityCaption = nullptr;
    qe::Label* _sizeLabel = nullptr;
    qe::Label* _opacityLabel = nullptr;
    qe::Node* _button = nullptr;  // not owned: a sibling in the editor
    qe::Rect _area;
};
