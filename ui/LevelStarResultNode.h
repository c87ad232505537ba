#pragma once
// The three-star board of the level-complete banner. Its stars are hidden
// until actionShow flies the earned ones in, one after another.

#include "engine/2d/Node.h"

#include <vector>

namespace qe {
class Sprite;
}

class LevelStarResultNode : public qe::Node {
public:
    // Null when a star picture is missing.
    static LevelStarResultNode* create();
    [[nodiscard]] bool init() override;

    // Flies the first `stars` stars in and returns when the last one starts,
    // in seconds (1.5 per star). Anything but 1 to 3 animates nothing and gives 0.
    float actionShow(unsigned int stars);

    const std::vector<qe::Sprite*>& getStars() const { return stars; }

    static constexpr float kSecondsPerStar = 1.5f;
    static constexpr float kFlySeconds = 1.f;
    static constexpr float kSpinSeconds = 0.5f;
    static constexpr float kStartRotation = -540.f;
    static constexpr float kStartScale = 0.5f;
    static constexpr uint8_t kStartOpacity = 128;

protected:
    LevelStarResultNode() = default;

    qe::Sprite* star1 = nullptr;
    qe::Sprite* star2 = nullptr;
    qe::Sprite* star3 = nullptr;
    qe::Sprite* starBoard = nullptr;
    std::vector<qe::Sprite*> stars;
};
