#pragma once
// The player's gem count in a bitmap font. Once registered, it counts from
// the old to the new total in half a second whenever the total changes; a
// change arriving mid-count first finishes the count under way.

#include "engine/ui/Label.h"

#include <functional>

class UserDiamondLabel : public qe::Label {
public:
    static constexpr int kCountActionTag = 1;
    static constexpr float kCountSeconds = 0.5f;

    // Top-aligned; null when the font cannot be loaded.
    static UserDiamondLabel* createWithBMFont(const std::string& fontFile, const std::string& text,
                                              qe::TextHAlignment hAlignment, float maxLineWidth,
                                              const qe::Vec2& imageOffset);

    // Runs just before each change of the shown number, so owners can lay
    // out what sits next to it.
    void setOnChangedStringCallBack(const std::function<void(qe::Node*)>& callback) { _onChanged = callback; }
    // Follows the gem total from now on; the listener lives with the label.
    void registerUserDataChangedDiamond();

    // Counts from `oldCount` to `newCount` (what a change event does).
    void countTo(int oldCount, int newCount);

protected:
    UserDiamondLabel() = default;

private:
    std::function<void(qe::Node*)> _onChanged;
};
