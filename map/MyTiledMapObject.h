#pragma once
// One object of a map's object group as the game reads it: in points with
// y up, polyline and polygon corners as absolute positions.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <string>
#include <vector>

class MyTiledMapObject : public qe::Ref {
public:
    enum Shape : int { RECTANGLE = 0, POINT = 1, POLYLINE = 2, POLYGON = 3, ELLIPSE = 4 };

    // A rectangle without corners; one reference owned by the caller.
    MyTiledMapObject(int id, const qe::Vec2& position, std::string name, std::string type, float rotation);

    int getId() const { return _id; }
    // Degrees as written; kept, not applied.
    float getRotation() const { return _rotation; }
    const std::string& getName() const { return _name; }
    const std::string& getType() const { return _type; }
    int getShape() const { return _shape; }
    void setShape(int shape) { _shape = shape; }
    // Points, y up.
    const qe::Vec2& getPosition() const { return _position; }
    const qe::Size& getSize() const { return _size; }
    void setSize(const qe::Size& size) { _size = size; }
    qe::ValueMap& getProperties() { return _properties; }
    // Absolute positions in points, y up.
    const std::vector<qe::Vec2>& getPoints() const { return _points; }
    void addPoint(const qe::Vec2& point) { _points.push_back(point); }

private:
    int _id = 0;
    float _rotation = 0.f;
    std::string _name;
    std::string _type;
    int _shape = RECTANGLE;
    qe::Vec2 _position;
    qe::Size _size;
    qe::ValueMap _properties;
    std::vector<qe::Vec2> _points;
};
