#pragma once
// A tutorial sign: when the hero stands in it, it opens the stage's help
// pop-up and pauses the level until the pop-up closes; it can open again a
// second after closing.

#include "engine/2d/Sprite.h"

#include <functional>

class Player;

class TutorialPointSprite : public qe::Sprite {
public:
    static constexpr float REOPEN_COOLDOWN = 1.f;  // seconds

    // Bottom-left at `position`. Null when "images/enemies/info.png" is missing.
    static TutorialPointSprite* create(Player* hero, const qe::Vec2& position);
    ~TutorialPointSprite() override;

    void update(float dt) override;
    // Sends "EVENT_CUSTOM_GAME_PAUSE_STATUS" with {"paused": paused}.
    void dispatchPauseEvent(const bool& paused);

    // Makes the stage's help pop-up, or null when the stage has none. No
    // pop-up is made until one is set (null resets).
    using PopUpMaker = std::function<qe::Node*()>;
    static void setPopUpMaker(PopUpMaker maker);

    bool shown = false;
    float cooldown = REOPEN_COOLDOWN;  // seconds
    Player* hero = nullptr;  // not owned
    qe::Rect triggerBox;

protected:
    TutorialPointSprite() = default;
    [[nodiscard]] bool initAt(Player* hero, const qe::Vec2& position);
};
