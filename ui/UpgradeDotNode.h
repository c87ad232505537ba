#pragma once
// An upgrade's levels as a row of dots, one per level, lit up to the
// player's level.

#include "engine/2d/Node.h"

#include <vector>

namespace qe {
class Sprite;
}

class UpgradeDotNode : public qe::Node {
public:
    static constexpr float kDotGapPx = 4.f;

    static UpgradeDotNode* create(unsigned int count);

    // Lays out `count` dots afresh, each lit dot over an unlit one.
    void createUIWithDots();
    // Lit dot i (from 0) shows exactly when i < n.
    void setEnabledDot(unsigned int n);
    // A different number of levels lays the dots out again.
    void setCount(unsigned int count);

    unsigned int getCount() const { return count; }
    const std::vector<qe::Sprite*>& getDots() const { return dots; }

protected:
    UpgradeDotNode() = default;
    [[nodiscard]] bool initWithCount(unsigned int count);

    std::vector<qe::Sprite*> dots;  // children
    unsigned int count = 0;
};
