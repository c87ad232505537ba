#pragma once
// The world map's scroll view: the engine's scroll view over a given content node.

#include "engine/ui/ScrollView.h"

class MyScrollView : public qe::ScrollView {
public:
    // Null on failure.
    static MyScrollView* create(const qe::Size& viewSize, qe::Node* container);

protected:
    MyScrollView() = default;
};
