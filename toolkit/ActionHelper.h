#pragma once
// Shared action sequences of the pop-ups.

namespace qe {
class Node;
}

class ActionHelper {
public:
    // Every pop-up closes this way: the panel swells a little, then shrinks
    // and fades; the root leaves its parent when the panel is done (0.25 s).
    // Nothing happens when either node is null.
    static void actionHideForPopUp(qe::Node* popupRoot, qe::Node* panel);
    // Finishes the node's action of that tag at once (a 10 s step).
    static void stepActionForNode(qe::Node* node, int tag);
};
