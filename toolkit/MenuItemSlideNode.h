#pragma once
// A slide switch: a thumb that a tap moves to the other end of its track,
// showing the "on" or "off" picture. The flag changes only on a completed
// tap; a finger that slides off or is taken by a scroll leaves it alone.

#include "engine/ui/MenuItem.h"

#include <string>

namespace qe {
class Sprite;
}

class MenuItemSlideNode : public qe::MenuItemSprite {
public:
    static constexpr int kThumbMoveTag = 1;
    static constexpr float kThumbMoveSeconds = 0.1f;

    // Null when a frame is missing. Off at first, with "off" on the left.
    static MenuItemSlideNode* create(const std::string& trackFrame, const std::string& onThumbFrame,
                                     const std::string& offThumbFrame, const Callback& callback);

    // Stores the flag, calls the callback and moves the thumb.
    void setOn(bool on);
    bool isOn() const { return _on; }
    // Which end means "off"; a change moves the thumb.
    void setOffOnLeft(bool offOnLeft);
    bool isOffOnLeft() const { return _offOnLeft; }

    // Flips the flag (when enabled), calls the callback, moves the thumb.
    void activate() override;

    qe::Sprite* getThumb() const { return _thumb; }

protected:
    MenuItemSlideNode() = default;
    [[nodiscard]] bool initWithFrames(const std::string& trackFrame, const std::string& onThumbFrame,
                        const std::string& offThumbFrame, const Callback& callback);
    // Finishes a move under way, then slides the thumb to the end the flag names.
    void _animationMoveThumb();

private:
    qe::Sprite* _track = nullptr;  // a child
    qe::Sprite* _thumb = nullptr;  // a child
    std::string _onThumbFrame;
    std::string _offThumbFrame;
    bool _on = false;
    bool _offOnLeft = true;
};
