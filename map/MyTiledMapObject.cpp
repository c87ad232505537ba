/*
 * Stores the constructor's values, moving the strings in; shape, size, properties and corners keep
 * their defaults.
 */
#include "map/MyTiledMapObject.h"

#include <utility>

MyTiledMapObject::MyTiledMapObject(int id, const qe::Vec2& position, std::string name, std::string type,
                                   float rotation)
    : _id(id), _rotation(rotation), _name(std::move(name)), _type(std::move(type)), _position(position) {}
