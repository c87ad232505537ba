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

    // The window changed size: the strip lengthens when the wider view needs
    // more pictures, and its vertical hold uses the new height.
    void setViewSize(const qe::Size& size);
    const qe::Size& getViewSize() const { return viewSize; }

    const std::vector<qe::Sprite*>& getStrips() const { return strips; }
    float getFactorX() const { return factorX; }
    float getFactorY() const { return factorY; }

protected:
    ParalaxBackgroundNode();
    // Appends pictures until there are at least as many as the map's share
    // by the factor needs and the strip is `length` points long; false when
    // the picture is missing.
    bool extendTo(float length);
    // How long the strip must be to span the view at the map's far end.
    float neededLength() const;
    // `newY`, the strip's next height, corrected so that its bottom does not
    // stand above the screen's bottom edge (y: its height now; p: the layer's position).
    float heldY(float y, float newY, const qe::Vec2& p) const;

    std::vector<qe::Sprite*> strips;  // children
    float factorX = 1.f;
    float factorY = 1.f;
    std::string frameName;
    qe::Vec2 lastSubjectPosition;
    qe::Size viewSize;
    qe::Rect bounds;
    int pictureCount = 0;  // the map's share by the factor, in pictures
};
