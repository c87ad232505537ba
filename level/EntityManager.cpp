/*
 * Maps entity ids to level objects in one shared instance: the first entity registered under an id
 * keeps it until removed, and another with the same id can neither replace nor erase it.
 */
#include "level/EntityManager.h"

#include "level/BaseGameEntity.h"

EntityManager* EntityManager::getInstance() {
    static EntityManager instance;
    return &instance;
}

void EntityManager::registerEntity(BaseGameEntity* entity) {
    if (entity) _entities.emplace(entity->getEntityId(), entity);
}

void EntityManager::removeEntity(BaseGameEntity* entity) {
    if (!entity) return;
    auto it = _entities.find(entity->getEntityId());
    if (it != _entities.end() && it->second == entity) _entities.erase(it);
}

BaseGameEntity* EntityManager::getEntityFromID(int id) const {
    auto it = _entities.find(id);
    return it == _entities.end() ? nullptr : it->second;
}
