/*
 * Creates plain components and gives the hooks harmless defaults, so that a subclass overrides
 * just those it needs.
 */
#include "engine/2d/Component.h"

namespace qe {

Component* Component::create() {
    auto* c = new Component();
    return createWith(c, c->init());
}

Component::~Component() = default;
bool Component::init() { return true; }
void Component::update(float) {}
void Component::onAdd() {}
void Component::onRemove() {}
void Component::onEnter() {}
void Component::onExit() {}

} // namespace qe
