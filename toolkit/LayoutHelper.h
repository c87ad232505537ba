#pragma once
// Placement of interface nodes.

#include "engine/math/Rect.h"

#include <vector>

namespace qe {
class Node;
}

class LayoutHelper {
public:
    // Kept for callers written for other screen policies; does nothing.
    static void scaleNodeForScreenSize(qe::Node* node);
    // Puts the nodes in a row, each on its own width (bounding box, so scale
    // counts but is not changed), starting at the rectangle's left edge.
    // A row wider than the rectangle is tightened by pulling node i left by
    // i points per step until it fits; the row is then centred horizontally
    // in the rectangle. Null entries are skipped; y is not touched.
    static void layoutNodesWidthInRectWithoutScale(const qe::Rect& rect, const std::vector<qe::Node*>& nodes);
    // Lowers the node's scale by 0.05 at a time (never below 0.1) while its
    // box starts left of `minX`: a count anchored on its right that grows
    // keeps clear of what lies on its left.
    static void shrinkUntilStartsAt(qe::Node* node, float minX);
};
