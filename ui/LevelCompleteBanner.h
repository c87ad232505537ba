#pragma once
// The pop-up at the goal: it awards 1 to 3 stars from the share of coins
// collected, records them, unlocks the next level and offers next, replay
// and home. The buttons wait until the stars have flown in and at least
// kMinButtonDelaySeconds have passed. While shown it takes every touch.

#include "engine/2d/Node.h"

namespace qe {
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Ref;
class Scale9Sprite;
class Sprite;
} // namespace qe
class LevelStarResultNode;

class LevelCompleteBanner : public qe::Node {
public:
    static constexpr const char* kName = "LevelCompleteBanner";
    static constexpr float kMinButtonDelaySeconds = 3.f;

    // Stars for a result: every coin gives 3, more than half 2, the rest
    // (and a level without coins) 1.
    static unsigned int starsForCoins(int collected, int total);
    // Keeps the better star count of `level` (1 to 100) and unlocks the level after it.
    static void recordResult(int level, unsigned int stars);

    // Reads the level state. Null when a picture or font is missing.
    static LevelCompleteBanner* create();
    [[nodiscard]] bool init() override;
    // Pops in, awards and records the stars and starts their animation.
    void onEnter() override;

    void onBtnRetryTouched(qe::Ref* sender);
    void onBtnHomeTouched(qe::Ref* sender);
    void onBtnNextTouched(qe::Ref* sender);

    qe::MenuItem* getNextButton() const { return nextButton; }
    qe::MenuItem* getHomeButton() const { return homeButton; }
    qe::MenuItem* getReplayButton() const { return replayButton; }
    LevelStarResultNode* getStarResult() const { return starResult; }
    qe::Label* getCollectedLabel() const { return collectedLabel; }
    qe::Label* getTotalLabel() const { return totalLabel; }
    qe::Sprite* getCoinBoard() const { return coinBoard; }

protected:
    LevelCompleteBanner() = default;
    bool createElements();
    void layout();
    void addEffect();
    void setButtonsEnabled(bool enabled);

    LevelStarResultNode* starResult = nullptr;
    qe::LayerColor* dimLayer = nullptr;
    qe::Node* panel = nullptr;
    qe::Sprite* banner = nullptr;
    qe::Scale9Sprite* board = nullptr;
    qe::Sprite* coinBoard = nullptr;
    qe::Label* totalLabel = nullptr;
    qe::Label* collectedLabel = nullptr;
    qe::Menu* menu = nullptr;
    qe::MenuItem* nextButton = nullptr;
    qe::MenuItem* homeButton = nullptr;
    qe::MenuItem* replayButton = nullptr;
};
