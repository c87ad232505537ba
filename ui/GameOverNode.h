#pragma once
// The pop-up after the hero's death or the end of the level time: it shows
// the coins and offers "try again" and home. Try again goes on from the
// last check point while a life and a second are left, otherwise it
// restarts the level. While shown it takes every touch.

#include "engine/2d/Node.h"

#include <functional>

namespace qe {
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Ref;
class Scale9Sprite;
class Sprite;
} // namespace qe

class GameOverNode : public qe::Node {
public:
    static constexpr const char* kName = "GameOverNode";

    // Reads the level state. Null when a picture or font is missing.
    static GameOverNode* create();
    [[nodiscard]] bool init() override;
    // Pops the panel in.
    void onEnter() override;

    // True when the level state has a life and a second left to go on with.
    static bool canContinue();

    void onBtnHomeTouched(qe::Ref* sender);
    void onBtnTryAgainTouhed(qe::Ref* sender);

    // Set by the game layer: puts the hero back at the last check point and
    // resumes play. Called after the level state has been restored, just
    // before the node leaves.
    std::function<void()> continueCallback;

    qe::MenuItem* getTryAgainButton() const { return tryAgainButton; }
    qe::MenuItem* getCancelButton() const { return cancelButton; }
    qe::Label* getCollectedLabel() const { return collectedLabel; }

protected:
    GameOverNode() = default;
    bool createElements();
    void layout();
    void continueFromCheckPoint();

    qe::LayerColor* dimLayer = nullptr;
    qe::Node* panel = nullptr;
    qe::Scale9Sprite* board = nullptr;
    qe::Sprite* banner = nullptr;
    qe::Sprite* coinBoard = nullptr;
    qe::Label* totalLabel = nullptr;
    qe::Label* collectedLabel = nullptr;
    qe::Menu* menu = nullptr;
    qe::MenuItem* cancelButton = nullptr;
    qe::MenuItem* tryAgainButton = nullptr;
};
