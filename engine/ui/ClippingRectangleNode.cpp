/*
 * Draws a node's children through a clip rectangle that is pushed on the renderer before the visit
 * and popped after it. With clipping switched off, the visit goes straight to the base class.
 */
#include "engine/ui/ClippingRectangleNode.h"

#include "engine/renderer/Renderer.h"

namespace qe {

ClippingRectangleNode* ClippingRectangleNode::create() { return create(Size::ZERO); }

ClippingRectangleNode* ClippingRectangleNode::create(const Size& size) {
    auto* node = new ClippingRectangleNode();
    bool ok = node->init();
    if (ok) node->setContentSize(size);
    return createWith(node, ok);
}

void ClippingRectangleNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                                  bool parentTransformDirty) {
    if (!_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentTransformDirty);
        return;
    }
    visitClipped(this, Rect(Vec2::ZERO, _contentSize), renderer, parentTransform, parentTransformDirty);
}

void ClippingRectangleNode::visitClipped(Node* node, const Rect& local, Renderer* renderer,
                                         const AffineTransform& parentTransform, bool parentTransformDirty) {
    // Returning before the push keeps pushes and pops paired for hidden nodes.
    if (!node->isVisible()) return;
    // The same transform the visit is about to compute for the node.
    AffineTransform world = parentTransform.concat(node->getNodeToParentTransform());
    renderer->pushClipRect(world.apply(local));
    // The qualified call bypasses virtual dispatch; a plain visit() on a ClippingRectangleNode
    // would come back here and recurse without end.
    node->Node::visit(renderer, parentTransform, parentTransformDirty);
    renderer->popClipRect();
}

} // namespace qe
