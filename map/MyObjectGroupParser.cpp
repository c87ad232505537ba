/*
 * Turns the SAX events of a map document into retained objects, sorted by group name. A stack of
 * element kinds gives each start tag its parent, and that pair decides whether the element counts.
 * The order of the document matters: the map element supplies the height used to flip y, a group
 * opens the list its objects go into, and an open object receives the shapes and corners that
 * follow.
 */
#include "map/MyObjectGroupParser.h"

#include "engine/2d/Director.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string attribute(const char** attributes, const char* name) {
    const char* value = qe::SAXParser::findAttribute(attributes, name);
    return value ? value : "";
}

// strtof() reads the leading number and ignores the rest, so "12px" gives 12 and text without a
// number gives 0.
float number(const char** attributes, const char* name) {
    const char* value = qe::SAXParser::findAttribute(attributes, name);
    return value ? std::strtof(value, nullptr) : 0.f;
}

} // namespace

MyObjectGroupParser::MyObjectGroupParser(TiledObjectGroups& groups, const qe::Size& mapSize)
    : _groups(groups), _mapSize(mapSize), _scale(qe::Director::getInstance()->getContentScaleFactor()) {}

MyObjectGroupParser::MyObjectGroupParser(TiledObjectGroups& groups) : MyObjectGroupParser(groups, qe::Size::ZERO) {
    _sizeFromDocument = true;
}

bool MyObjectGroupParser::parse(const char* xml, size_t length) {
    qe::SAXParser parser;
    parser.setDelegator(this);
    return parser.parse(xml, length);
}

// Objects count only inside an object group of the map (or of its layer
// groups), shapes only inside such an object: a tile's collision shapes and
// misplaced elements are no level objects.
void MyObjectGroupParser::startElement(const char* name, const char** attributes) {
    const qe::TMXElement parent = _open.empty() ? qe::TMXElement::Document : _open.back();
    const qe::TMXElement kind = qe::classifyTMXElement(parent, name);
    // Unknown kinds are pushed as well, because endElement() pops once for each start tag.
    _open.push_back(kind);
    switch (kind) {
    case qe::TMXElement::Map:
        if (_sizeFromDocument) {
            // Must be set before the first object is read, since startObject() flips y against
            // this height. 20 tiles of 32 pixels at scale 2 give 320 points.
            _mapSize = qe::Size(number(attributes, "width") * number(attributes, "tilewidth") / _scale,
                                number(attributes, "height") * number(attributes, "tileheight") / _scale);
        }
        break;
    case qe::TMXElement::ObjectGroup:
        _currentGroup = attribute(attributes, "name");
        // emplace() keeps an existing entry, so groups with the same name share one list, and a
        // group without objects still appears in the result.
        _groups.emplace(_currentGroup, qe::Vector<MyTiledMapObject*>());
        break;
    case qe::TMXElement::Object: startObject(attributes); break;
    // The shape cases use _currentObject unchecked; they rely on classifyTMXElement() giving these
    // kinds only inside an open object.
    case qe::TMXElement::Point: _currentObject->setShape(MyTiledMapObject::POINT); break;
    case qe::TMXElement::Ellipse: _currentObject->setShape(MyTiledMapObject::ELLIPSE); break;
    case qe::TMXElement::Polygon:
        _currentObject->setShape(MyTiledMapObject::POLYGON);
        addPoints(attribute(attributes, "points"));
        break;
    case qe::TMXElement::Polyline:
        _currentObject->setShape(MyTiledMapObject::POLYLINE);
        addPoints(attribute(attributes, "points"));
        break;
    default: break;
    }
}

void MyObjectGroupParser::startObject(const char** attributes) {
    // With a map 320 points high and scale 2, a file y of 64 becomes 320 - 32 = 288.
    qe::Vec2 position(number(attributes, "x") / _scale, _mapSize.height - number(attributes, "y") / _scale);
    auto* object = new MyTiledMapObject(std::atoi(attribute(attributes, "id").c_str()), position,
                                        attribute(attributes, "name"), attribute(attributes, "type"),
                                        number(attributes, "rotation"));
    object->setSize(qe::Size(number(attributes, "width") / _scale, number(attributes, "height") / _scale));
    _groups.at(_currentGroup).pushBack(object);
    // The group's vector holds its own reference, so the one from the constructor is given up here
    // and _currentObject stays valid.
    object->release();
    _currentObject = object;
}

// "x,y x,y ..." relative to the object, file pixels y down. A pair with a
// part missing gives 0 for that coordinate of the point itself.
void MyObjectGroupParser::addPoints(const std::string& points) {
    std::istringstream pairs(points);
    std::string pair;
    const qe::Vec2& origin = _currentObject->getPosition();
    while (pairs >> pair) {
        size_t comma = pair.find(',');
        std::string px = pair.substr(0, comma);
        // Without a comma, substr() above has taken the whole pair as x, and y is left empty.
        std::string py = comma == std::string::npos ? "" : pair.substr(comma + 1);
        qe::Vec2 point;
        // For an object at (100, 288) and scale 2, "10,-20" becomes (105, 298): x is added, y
        // subtracted because the file counts downwards.
        if (!px.empty()) point.x = origin.x + std::strtof(px.c_str(), nullptr) / _scale;
        if (!py.empty()) point.y = origin.y - std::strtof(py.c_str(), nullptr) / _scale;
        _currentObject->addPoint(point);
    }
}

void MyObjectGroupParser::endElement(const char*) {
    // Only the object's own end tag clears the pointer; the end of a shape inside it does not.
    if (_open.back() == qe::TMXElement::Object) _currentObject = nullptr;
    _open.pop_back();
}

void MyObjectGroupParser::textHandler(const char*, size_t) {}
