#pragma once
// A check box: a background with a check mark at its left that a tap
// switches on and off. The flag changes only on a completed tap; a finger
// that slides off or is taken by a scroll leaves it as it was.

#include "engine/ui/MenuItem.h"

#include <string>

namespace qe {
class Sprite;
}

class MenuItemCheckBox : public qe::MenuItem {
public:
    // Null when either frame is missing. Unchecked at first.
    static MenuItemCheckBox* create(const std::string& backgroundFrame, const std::string& checkFrame,
                                    const Callback& callback);

    // Stores the flag, calls the callback and shows the mark to match.
    void setIsChecked(bool checked);
    bool isChecked() const { return _checked; }
    // Stored only; the mark always sits at the left.
    void setOffOnLeft(bool offOnLeft) { _offOnLeft = offOnLeft; }
    bool isOffOnLeft() const { return _offOnLeft; }

    // Flips the flag (when enabled), calls the callback, shows the mark.
    void activate() override;

    qe::Sprite* getCheckMark() const { return _check; }

protected:
    MenuItemCheckBox() = default;
    [[nodiscard]] bool initWithFrames(const std::string& backgroundFrame, const std::string& checkFrame, const Callback& callback);
    void updateCheckMark();

private:
    qe::Sprite* _background = nullptr;  // a child
    qe::Sprite* _check = nullptr;       // a child
    bool _checked = false;
    bool _offOnLeft = true;
};
