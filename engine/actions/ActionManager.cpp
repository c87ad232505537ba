// Placeholder until the actions land: keeps the director and nodes linking.
#include "engine/actions/ActionManager.h"

namespace qe {

struct ActionManager::Impl {};

ActionManager::ActionManager() : _impl(new Impl()) {}
ActionManager::~ActionManager() { delete _impl; }
void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAllActions() {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeActionByTag(int, Node*) {}
void ActionManager::removeAllActionsByTag(int, Node*) {}
Action* ActionManager::getActionByTag(int, const Node*) const { return nullptr; }
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node*) const { return 0; }
size_t ActionManager::getNumberOfRunningActionsByTag(const Node*, int) const { return 0; }
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
void ActionManager::update(float) {}

} // namespace qe
