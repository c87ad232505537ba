/*
 * Copies the owner's visible flag to one list of nodes and its opposite to another, on update or
 * on a direct call.
 */
#include "level/VisibleSubjectComp.h"

VisibleSubjectComp* VisibleSubjectComp::create() {
    auto* comp = new VisibleSubjectComp();
    return qe::createWith(comp, comp->init());
}

bool VisibleSubjectComp::init() {
    if (!Component::init()) return false;
    setName(COMPONENT_NAME);
    return true;
}

void VisibleSubjectComp::addShowWithOwner(qe::Node* node) {
    if (node) _showWithOwner.pushBack(node);
}

void VisibleSubjectComp::addShowAgainstOwner(qe::Node* node) {
    if (node) _showAgainstOwner.pushBack(node);
}

void VisibleSubjectComp::applyOwnerVisibility() {
    qe::Node* owner = getOwner();
    if (!owner) return;
    bool visible = owner->isVisible();
    for (qe::Node* node : _showWithOwner) node->setVisible(visible);
    // Runs second, so a node in both lists ends up opposite to the owner.
    for (qe::Node* node : _showAgainstOwner) node->setVisible(!visible);
}

void VisibleSubjectComp::update(float) { applyOwnerVisibility(); }

// Disabling does not block applyOwnerVisibility(), which never looks at the enabled flag when
// called directly.
void VisibleSubjectComp::onExit() { setEnabled(false); }
