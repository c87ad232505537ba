#pragma once
// Position, scale and opacity of the four on-screen control buttons (move
// left, move right, jump, throw: indices 0 to 3), and their stored form: a
// map with one entry per button ("btnLeft", "btnRight", "btnJump",
// "btnFire"), each holding "position" ("{x,y}", five decimals), "scale" and
// "opacity" (0 to 255) as floats.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <array>

namespace qe {
class Node;
}

class ControlButtonLayout : public qe::Ref {
public:
    static constexpr int kButtonCount = 4;

    // Autoreleased: lives until the end of the frame unless retained.
    static ControlButtonLayout* create();

    // Centres in window coordinates; all (0, 0), scale 1 and opacity 255
    // until set.
    std::array<qe::Vec2, kButtonCount> positions{};
    std::array<float, kButtonCount> scales{};
    std::array<float, kButtonCount> opacities{};

    // Left and right at the bottom left of the safe area, jump and throw at
    // its right, throw higher than the others.
    void initDefault();
    // True when this is the default arrangement laid out for a window of
    // another width (the left pair and the right pair each at its default
    // place against its own side, scales and opacities untouched), so that
    // it can be laid out again for this one. The stored default is the
    // window's at the first start.
    bool isDefaultOfAnotherWidth() const;
    // Takes the node's scale, opacity and position for the button; false for
    // an index outside 0 to 3 or a null node.
    [[nodiscard]] bool saveSettingForButton(qe::Node* node, int index);

    // Adds the four button entries to `map`.
    void toValueMap(qe::ValueMap& map) const;
    // False, changing nothing, unless all four button entries are maps.
    // Then per button takes "scale" and "opacity" when they are floats and
    // "position" when it is a well-formed point string; other fields stay.
    [[nodiscard]] bool parseFromValueMap(const qe::ValueMap& map);

    void buttonToValueMap(int index, qe::ValueMap& map) const;
    void buttonFromValueMap(int index, const qe::ValueMap& map);

    // The key of a button's entry ("btnLeft" for 0); null outside 0 to 3.
    static const char* buttonKey(int index);

    // `centre` moved just enough that a box of `size` around it lies inside
    // `area`. Where the box is larger than the area, the centre ends between
    // the two bounds; a centre that is not a number goes to the lower one.
    // Positions are stored in absolute points, so one saved on a larger
    // window may lie outside a smaller one: readers pull it back with this.
    static qe::Vec2 keepBoxInside(const qe::Vec2& centre, const qe::Size& size, const qe::Rect& area);

private:
    ControlButtonLayout();
};
