#pragma once
// The indicator of one timed boost in the HUD: the boost's picture with a
// radial ring that counts the boost's time down.

#include "engine/2d/Node.h"

namespace qe {
class ProgressTimer;
class Sprite;
} // namespace qe

class BoostItemUINode : public qe::Node {
public:
    enum Kind { SHIELD = 0, MAGNET = 1, SPEED = 2, JUMP = 3 };
    static constexpr int kCountdownActionTag = 100;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kPopStartScale = 0.1f;

    // A kind outside 0 to 3, or a missing picture, gives an empty node.
    static BoostItemUINode* create(int kind);

    // Restarts the countdown from full over `seconds`; nothing for 0 or less.
    void show(const float& seconds);

    int getKind() const { return kind; }
    qe::Sprite* getIcon() const { return icon; }
    qe::ProgressTimer* getRing() const { return ring; }

protected:
    BoostItemUINode() = default;
    [[nodiscard]] bool initWithKind(int kind);

    int kind = -1;
    qe::Sprite* icon = nullptr;
    qe::ProgressTimer* ring = nullptr;
};
