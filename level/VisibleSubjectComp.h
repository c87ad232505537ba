#pragma once
// Ties the visibility of linked nodes to the owner's: nodes shown with the
// owner follow its visibility, nodes shown against it take the opposite.
// While enabled this happens every frame of the owner; the tile layer also
// applies it when the owner is removed or masked. Leaving the scene
// disables the component.

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/Vector.h"

class VisibleSubjectComp : public qe::Component {
public:
    static constexpr const char* COMPONENT_NAME = "VisibleSubjectComp";

    static VisibleSubjectComp* create();

    // Both lists retain their nodes.
    qe::Vector<qe::Node*>& getShowWithOwner() { return _showWithOwner; }
    qe::Vector<qe::Node*>& getShowAgainstOwner() { return _showAgainstOwner; }
    void addShowWithOwner(qe::Node* node);
    void addShowAgainstOwner(qe::Node* node);

    // Applies the owner's current visibility to both lists (nothing without an owner).
    void applyOwnerVisibility();

    [[nodiscard]] bool init() override;
    void update(float delta) override;
    void onExit() override;

private:
    qe::Vector<qe::Node*> _showWithOwner;
    qe::Vector<qe::Node*> _showAgainstOwner;
};
