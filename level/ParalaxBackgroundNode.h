#pragma once
// One parallax strip behind the level: copies of one picture side by side,
// shifted against the game layer's movement by a share of it so that the
// strip seems to scroll more slowly than the level. It observes the game
// layer's position (PositionSubject).

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"
#include "level/Observer.h"

#include <string>
#include <vector>

namespace qe {
class Sprite;
}

class ParalaxBackgroundNode : public qe::Node, public BaseParrentObserver<qe::Node, qe::Vec2> {
public:
    // `factorX` and `factorY` are the shares of the layer's movement by which
    // the strip is shifted back (1 keeps it fixed on screen, 0 moves it with
    // the level); `bounds` is the map's box. Null when the frame is missing.
    static ParalaxBackgroundNode* create(const std::string& frameName, const float& factorX, const float& factorY,
                                         const qe::Rect& bounds);
    ~ParalaxBackgroundNode() override;

    [[nodiscard]] virtual bool initWithFrame(const std::string& frameName, const float& factorX, const float& factorY,
                               const qe::Rect& bounds);

    // The game layer moved to `position`.
    void subjectNotifyUpdate(const qe::Node* subject, const qe::Vec2& position) override;

    const std::vector<qe::Sprite*>& getStrips() const { return strips; }
    float getFactorX() const { return factorX; }
    float getFactorY() const { return factorY; }

protected:
    ParalaxBackgroundNode();

    std::vector<qe::Sprite*> strips;  // children
    float factorX = 1.f;
    float factorY = 1.f;
    std::string frameName;
    qe::Vec2 lastSubjectPosition;
    qe::Size viewSize;
    qe::Rect bounds;
};
