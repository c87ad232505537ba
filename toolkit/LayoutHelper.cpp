#include "toolkit/LayoutHelper.h"

#include "engine/2d/Node.h"

#include <cmath>

namespace {

constexpr float kShrinkStep = 0.05f;
constexpr float kSmallestScale = 0.1f;

// The x of a node whose box should start at `left`, whatever its anchor.
float positionForLeftEdge(const qe::Node* node, float left) {
    qe::Rect box = node->getBoundingBox();
    return node->getPositionX() + (left - box.getMinX());
}

} // namespace

void LayoutHelper::scaleNodeForScreenSize(qe::Node*) {}

void LayoutHelper::layoutNodesWidthInRectWithoutScale(const qe::Rect& rect, const std::vector<qe::Node*>& nodes) {
    std::vector<qe::Node*> row;
    for (qe::Node* n : nodes)
        if (n) row.push_back(n);
    if (row.empty()) return;

    // Slot lefts side by side.
    std::vector<float> lefts;
    float cursor = rect.getMinX();
    for (qe::Node* n : row) {
        lefts.push_back(cursor);
        cursor += n->getBoundingBox().size.width;
    }
    float rowWidth = cursor - rect.getMinX();

    // Each step pulls node i left by i points, so the row shrinks by n - 1.
    if (rowWidth > rect.size.width && row.size() > 1) {
        float shrinkPerStep = static_cast<float>(row.size() - 1);
        float steps = std::ceil((rowWidth - rect.size.width) / shrinkPerStep);
        for (size_t i = 1; i < row.size(); ++i) lefts[i] -= steps * static_cast<float>(i);
        rowWidth -= steps * shrinkPerStep;
    }

    float shift = rect.getMidX() - (rect.getMinX() + rowWidth / 2.f);
    for (size_t i = 0; i < row.size(); ++i) row[i]->setPositionX(positionForLeftEdge(row[i], lefts[i] + shift));
}

void LayoutHelper::shrinkUntilStartsAt(qe::Node* node, float minX) {
    if (!node) return;
    while (node->getBoundingBox().getMinX() < minX && node->getScale() - kShrinkStep >= kSmallestScale)
        node->setScale(node->getScale() - kShrinkStep);
}
