#pragma once
// Removes linked nodes together with the owner: when the component leaves
// its owner (the owner is destroyed, or the component is removed), every
// linked node leaves its parent at the next step. The tile layer removes
// them at once instead when it removes the owner.

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/Vector.h"

class RemoveSubjectComp : public qe::Component {
public:
    static constexpr const char* COMPONENT_NAME = "RemoveSubjectComp";

    static RemoveSubjectComp* create();

    // The list retains its nodes, so a linked node freed elsewhere cannot
    // leave a dangling entry.
    void addLinkedNode(qe::Node* node);
    // Takes the node out of the list without touching it; false if absent.
    bool removeLinkedNode(qe::Node* node);
    const qe::Vector<qe::Node*>& getLinkedNodes() const { return _linkedNodes; }

    // Removes every linked node from its parent (with cleanup) now and
    // empties the list.
    void removeLinkedNodesNow();

    [[nodiscard]] bool init() override;
    void onRemove() override;

private:
    qe::Vector<qe::Node*> _linkedNodes;
};
