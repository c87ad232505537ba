#include "map/MyTileSetInfoParser.h"

#include <cstdlib>

namespace {

// A missing attribute reads as "" (and as the number 0).
std::string attribute(const char** attributes, const char* name) {
    const char* value = qe::SAXParser::findAttribute(attributes, name);
    return value ? value : "";
}

bool hasAttribute(const char** attributes, const char* name) {
    return qe::SAXParser::findAttribute(attributes, name) != nullptr;
}

} // namespace

bool MyTileSetInfoParser::parse(const char* xml, size_t length) {
    qe::SAXParser parser;
    parser.setDelegator(this);
    return parser.parse(xml, length);
}

// Only tile-sets of the map itself count, and only images of their tiles:
// the same names elsewhere (layer data written as <tile>, a tile-set nested
// where the format has none) say nothing about the map's tile-sets.
void MyTileSetInfoParser::startElement(const char* name, const char** attributes) {
    const qe::TMXElement parent = _open.empty() ? qe::TMXElement::Document : _open.back();
    const qe::TMXElement kind = qe::classifyTMXElement(parent, name);
    _open.push_back(kind);
    if (kind == qe::TMXElement::Tileset && parent == qe::TMXElement::Map) {
        _currentName.clear();
        if (hasAttribute(attributes, "spacing") || hasAttribute(attributes, "margin")) return;
        _currentValues.clear();
        _currentName = attribute(attributes, "name");
        _currentValues["firstgid"] = qe::Value(std::atoi(attribute(attributes, "firstgid").c_str()));
        return;
    }
    if (_currentName.empty()) return;
    if (kind == qe::TMXElement::TilesetTile) {
        _currentTileId = std::atoi(attribute(attributes, "id").c_str());
        // A tile without an image must not inherit the previous tile's.
        _currentImageSource.clear();
    } else if (kind == qe::TMXElement::Image && parent == qe::TMXElement::TilesetTile) {
        _currentImageSource = attribute(attributes, "source");
    }
}

void MyTileSetInfoParser::endElement(const char*) {
    const qe::TMXElement kind = _open.back();
    _open.pop_back();
    if (_currentName.empty()) return;
    if (kind == qe::TMXElement::Tileset) {
        _tileSets[_currentName] = _currentValues;
        _currentName.clear();
    } else if (kind == qe::TMXElement::TilesetTile) {
        _currentValues[std::to_string(_currentTileId)] = qe::Value(_currentImageSource);
    }
}

void MyTileSetInfoParser::textHandler(const char*, size_t) {}
