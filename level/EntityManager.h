#pragma once
// Finds level objects by entity id. Entities are not owned: they register
// and unregister themselves (BaseGameEntity).

#include <cstddef>
#include <map>

class BaseGameEntity;

class EntityManager {
public:
    static EntityManager* getInstance();

    // Does nothing when the id is taken already.
    void registerEntity(BaseGameEntity* entity);
    // Forgets the entity's id if it maps to this entity.
    void removeEntity(BaseGameEntity* entity);
    // The entity with this id, or null.
    BaseGameEntity* getEntityFromID(int id) const;
    std::size_t getEntityCount() const { return _entities.size(); }

    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

private:
    EntityManager() = default;

    std::map<int, BaseGameEntity*> _entities;
};
