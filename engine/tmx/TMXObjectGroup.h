#pragma once
// One object group of a map and its objects, in the file's pixel
// coordinates (y down); TMXMapInfo::toMapCoordinates turns them y-up.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"
#include "engine/tmx/TMXTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

enum class TMXObjectShape { Rectangle, Point, Polyline, Polygon, Ellipse };

struct TMXObjectInfo {
    int id = 0;
    std::string name;
    std::string type;  // "type", or "class" as newer editors write it
    float x = 0.f;     // pixels, y down
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
    float rotation = 0.f;  // degrees, clockwise
    uint32_t gid = 0;       // tile objects; flip bits taken off into gidFlags
    uint32_t gidFlags = 0;
    bool visible = true;
    TMXObjectShape shape = TMXObjectShape::Rectangle;
    // Polyline and polygon corners relative to (x, y), pixels, y down.
    std::vector<Vec2> points;
    ValueMap properties;
    TMXAttributes attributes;
};

class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    // The first object of that name, or null.
    const TMXObjectInfo* getObject(const std::string& objectName) const;

    std::string name;
    bool visible = true;
    float opacity = 1.f;
    Vec2 offset;  // pixels, y down
    ValueMap properties;
    std::vector<TMXObjectInfo> objects;  // file order
    TMXAttributes attributes;
};

} // namespace qe
