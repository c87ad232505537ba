#pragma once
// The level-start banner: the level number, its time limit, the lives and
// the projectiles, over two dark bands. It fades out by itself two seconds
// after it enters the scene and then leaves its parent; the game layer
// starts play from its on-exit callback. While shown it takes every touch,
// so nothing below reacts.

#include "engine/2d/Node.h"

namespace qe {
class Label;
class LayerColor;
class Sprite;
} // namespace qe

class BeginLevelBanner : public qe::Node {
public:
    // Reads the level state. Null when a picture or font is missing.
    static BeginLevelBanner* create();
    [[nodiscard]] bool init() override;

    void onEnter() override;
    // Fades out and removes itself.
    void hide();

    static constexpr float kShowSeconds = 2.f;
    static constexpr float kFadeSeconds = 0.5f;

    // Inspection.
    qe::Sprite* getLevelTitle() const { return levelTitle; }
    qe::Sprite* getLevelMark() const { return levelMark; }
    qe::Sprite* getTimeTitle() const { return timeTitle; }
    qe::Sprite* getHeartIcon() const { return heartIcon; }
    qe::Sprite* getBulletIcon() const { return bulletIcon; }
    qe::Label* getLevelLabel() const { return levelLabel; }
    qe::Label* getTimeLabel() const { return timeLabel; }
    qe::Label* getLivesLabel() const { return livesLabel; }
    qe::Label* getBulletsLabel() const { return bulletsLabel; }

protected:
    BeginLevelBanner() = default;
    bool createElements();
    void layout();
    // The level and time line moved sideways, as a whole, when its left end
    // would leave a narrow window (centred when it is wider than the window).
    void keepTitleLineInView();

    qe::LayerColor* topShade = nullptr;
    qe::LayerColor* bottomShade = nullptr;
    qe::Sprite* levelTitle = nullptr;
    qe::Sprite* levelMark = nullptr;
    qe::Sprite* timeTitle = nullptr;
    qe::Sprite* heartIcon = nullptr;
    qe::Sprite* bulletIcon = nullptr;
    qe::Label* levelLabel = nullptr;
    qe::Label* timeLabel = nullptr;
    qe::Label* livesLabel = nullptr;
    qe::Label* bulletsLabel = nullptr;
};
