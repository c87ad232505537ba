#pragma once
// A level object with an id unique within the run; it registers itself with
// the EntityManager for its whole life.

class BaseGameEntity {
public:
    // Takes the next id (ids only grow, never reused) and registers.
    BaseGameEntity();
    // Unregisters.
    virtual ~BaseGameEntity();
    BaseGameEntity(const BaseGameEntity&) = delete;
    BaseGameEntity& operator=(const BaseGameEntity&) = delete;

    int getEntityId() const { return entityId; }
    // The id the next entity will get.
    static int getNextValidID() { return _nextValidID; }

protected:
    int entityId;

private:
    static int _nextValidID;
};
