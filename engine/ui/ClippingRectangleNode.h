#pragma once
// A node that shows its children only inside its own content box. The clip
// is the box's axis-aligned extent on screen, so keep it unrotated.

#include "engine/2d/Node.h"

namespace qe {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Size& size);

    // When off, the children draw unclipped.
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) override;

    // Visits `node` clipped to the rectangle `local` of its own space; the
    // shared step of every clipping node.
    static void visitClipped(Node* node, const Rect& local, Renderer* renderer,
                             const AffineTransform& parentTransform, bool parentTransformDirty);

protected:
    ClippingRectangleNode() = default;

    bool _clippingEnabled = true;
};

} // namespace qe
