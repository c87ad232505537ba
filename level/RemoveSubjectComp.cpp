#include "level/RemoveSubjectComp.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"

namespace {

// The linked node's remove-itself step: it leaves its parent (with cleanup)
// at the start of the next frame. Stands in for running the engine's
// RemoveSelf action on the node, which is what this should become.
void runRemoveSelf(qe::Node* node) {
    node->retain();
    qe::Director::getInstance()->getScheduler()->performFunctionInMainThread([node] {
        node->removeFromParent();
        node->release();
    });
}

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
    nodes.swap(_linkedNodes);
    for (qe::Node* node : nodes) node->removeFromParent();
}

void RemoveSubjectComp::onRemove() {
    qe::Vector<qe::Node*> nodes;
    nodes.swap(_linkedNodes);
    for (qe::Node* node : nodes) runRemoveSelf(node);
}
