#pragma once
// Reads every object group of a whole map document into game objects in
// points with y up (file pixels / content scale, y flipped against the
// map's height).

#include "engine/base/Vector.h"
#include "engine/math/Size.h"
#include "engine/tmx/TMXElements.h"
#include "engine/xml/SAXParser.h"
#include "map/MyTiledMapObject.h"

#include <map>
#include <string>
#include <vector>

// Group name -> its objects in file order (the vectors retain them).
using TiledObjectGroups = std::map<std::string, qe::Vector<MyTiledMapObject*>>;

class MyObjectGroupParser : public qe::SAXDelegator {
public:
    // Adds to `groups`, which must outlive the parse. `mapSize` in points.
    MyObjectGroupParser(TiledObjectGroups& groups, const qe::Size& mapSize);
    // The map's size taken from the document's map element, for a parse
    // shared with the map reader (which refuses a map without one).
    explicit MyObjectGroupParser(TiledObjectGroups& groups);

    // False for a malformed document; objects read before the fault stay.
    [[nodiscard]] bool parse(const char* xml, size_t length);

    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, size_t length) override;

private:
    void startObject(const char** attributes);
    void addPoints(const std::string& points);

    TiledObjectGroups& _groups;
    qe::Size _mapSize;
    bool _sizeFromDocument = false;
    float _scale = 1.f;
    std::string _currentGroup;
    MyTiledMapObject* _currentObject = nullptr;  // held by its group; set while an object is open
    std::vector<qe::TMXElement> _open;           // kinds of the open elements, innermost last
};
