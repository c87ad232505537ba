#pragma once
// The picture of one stage on the world map: a badge with the stage number
// and up to three stars, or a greyed badge without stars when locked.

#include "engine/2d/Node.h"

#include <vector>

namespace qe {
class Label;
class Sprite;
} // namespace qe

class StageNode : public qe::Node {
public:
    static constexpr float kNumberScale = 0.85f;

    // Unlocked, all stars shown; null when a picture or the font is missing.
    static StageNode* create(const int& stageId);

    // The open badge with its stars and shine.
    void unlocked();
    // The grey badge; stars and shine hidden.
    void locked();
    // Shows the first `stars` stars (1 to 3); any other count hides them all.
    void setVisibleStars(const unsigned int& stars);

    bool isUnlocked() const { return _isUnlocked; }
    int getStageId() const { return _stageId; }
    qe::Sprite* getBase() const { return _base; }
    qe::Sprite* getOverlay() const { return _overlay; }
    // Star 1 to 3.
    qe::Sprite* getStar(int index) const;
    qe::Label* getNumberLabel() const { return _numberLabel; }

protected:
    StageNode() = default;
    [[nodiscard]] bool initWithStageId(int stageId);

private:
    qe::Sprite* _base = nullptr;     // a child
    qe::Sprite* _overlay = nullptr;  // a child
    qe::Sprite* _star1 = nullptr;    // a child
    qe::Sprite* _star2 = nullptr;    // a child
    qe::Sprite* _star3 = nullptr;    // a child
    qe::Label* _numberLabel = nullptr;  // a child
    std::vector<qe::Node*> _showable;   // the stars and the shine, hidden when locked
    bool _isUnlocked = false;
    int _stageId = 0;
};
