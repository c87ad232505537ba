#include "map/MyTileSetInfoParser.h"

#include <cstdlib>
#include <cstring>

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

void MyTileSetInfoParser::startElement(const char* name, const char** attributes) {
    if (std::strcmp(name, "tileset") == 0) {
        if (hasAttribute(attributes, "spacing") || hasAttribute(attributes, "margin")) {
            _currentName.clear();
            return;
        }
        _currentValues.clear();
        _currentName = attribute(attributes, "name");
        _currentValues["firstgid"] = qe::Value(std::atoi(attribute(attributes, "firstgid").c_str()));
        return;
    }
    if (_currentName.empty()) return;
    if (std::strcmp(name, "tile") == 0) {
        _currentTileId = std::atoi(attribute(attributes, "id").c_str());
        // A tile without an image must not inherit the previous tile's.
        _currentImageSource.clear();
    } else if (std::strcmp(name, "image") == 0) {
        _currentImageSource = attribute(attributes, "source");
    }
}

void MyTileSetInfoParser::endElement(const char* name) {
    if (_currentName.empty()) return;
    if (std::strcmp(name, "tileset") == 0) {
        _tileSets[_currentName] = _currentValues;
        // Layer data written as <tile> elements comes later and belongs to no tile-set.
        _currentName.clear();
    } else if (std::strcmp(name, "tile") == 0) {
        _currentValues[std::to_string(_currentTileId)] = qe::Value(_currentImageSource);
    }
}

void MyTileSetInfoParser::textHandler(const char*, size_t) {}
