/*
 * Holds retained nodes that must go when the owner goes, and detaches them either at once or
 * through an action.
 */
#include "level/RemoveSubjectComp.h"

#include "engine/actions/ActionInstant.h"

namespace {

// The node leaves its parent at its next action step.
void runRemoveSelf(qe::Node* node) { node->runAction(qe::RemoveSelf::create()); }

} // namespace

RemoveSubjectComp* RemoveSubjectComp::create() {
    auto* comp = new RemoveSubjectComp();
    return qe::createWith(comp, comp->init());
}

bool RemoveSubjectComp::init() {
    if (!Component::init()) return false;
    setName(COMPONENT_NAME);
    return true;
}

void RemoveSubjectComp::addLinkedNode(qe::Node* node) {
    if (node) _linkedNodes.pushBack(node);
}

bool RemoveSubjectComp::removeLinkedNode(qe::Node* node) { return _linkedNodes.eraseObject(node); }

void RemoveSubjectComp::removeLinkedNodesNow() {
    qe::Vector<qe::Node*> nodes;
    // Emptying the member first means a callback during the walk finds no node to remove twice;
    // `nodes` keeps them alive meanwhile.
    nodes.swap(_linkedNodes);
    for (qe::Node* node : nodes) node->removeFromParent();
}

// After removeLinkedNodesNow() the list is empty, so this queues nothing unless nodes were added
// since.
void RemoveSubjectComp::onRemove() {
    qe::Vector<qe::Node*> nodes;
    nodes.swap(_linkedNodes);
    for (qe::Node* node : nodes) runRemoveSelf(node);
}
