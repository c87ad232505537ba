/*
 * Numbers entities from one shared counter, starting at 0, and ties EntityManager registration to
 * construction and destruction.
 */
#include "level/BaseGameEntity.h"

#include "level/EntityManager.h"

int BaseGameEntity::_nextValidID = 0;

BaseGameEntity::BaseGameEntity() : entityId(_nextValidID++) { EntityManager::getInstance()->registerEntity(this); }

BaseGameEntity::~BaseGameEntity() { EntityManager::getInstance()->removeEntity(this); }
