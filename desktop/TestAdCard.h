#pragma once
// The desktop's test advertisement: a full-screen card marked "Test ad"
// over the running scene, closable at any time. A rewarded video counts
// down first; closing it after the countdown earns the reward. Closing
// reports through the same callbacks as the phone's ad network.

#include "engine/2d/Node.h"

#include <string>

namespace qe {
class Label;
}
class MenuItemSpriteFrame;

class TestAdCard : public qe::Node {
public:
    enum class Kind { INTERSTITIAL, REWARDED_VIDEO };

    static constexpr const char* kMark = "Test ad";
    static constexpr const char* kName = "DesktopTestAdCard";
    static constexpr int kRewardSeconds = 5;

    // On the running scene, above everything; null when no scene runs.
    static TestAdCard* show(Kind kind, const std::string& adUnitId);

    // Closes the card: a rewarded video whose countdown has run out first
    // reports its reward; then the card reports being closed and leaves.
    void onBtnCloseTouched(qe::Ref* sender);

    bool isRewardEarned() const { return _secondsLeft == 0; }
    MenuItemSpriteFrame* getCloseButton() const { return _closeButton; }

    // A card taken away with its scene counts as closed early.
    void onExit() override;

protected:
    TestAdCard() = default;
    bool initWithKind(Kind kind, const std::string& adUnitId);

private:
    // Once: the reward (when earned) and the closing, through the ad callbacks.
    void reportClosed();
    void tick();
    std::string countdownText() const;

    Kind _kind = Kind::INTERSTITIAL;
    std::string _adUnitId;
    int _secondsLeft = 0;
    bool _closed = false;
    qe::Label* _countdown = nullptr;         // a child
    MenuItemSpriteFrame* _closeButton = nullptr;  // in the menu
};
