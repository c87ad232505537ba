#pragma once
// Reads, from a whole map document, the tile images of the map's
// image-collection tile-sets: those written without "spacing" and "margin".
// Atlas tile-sets (any with one of the two, even "0") are skipped.
//
// Result: tile-set name -> { "firstgid": int, "<local id>": image source }.

#include "engine/base/Value.h"
#include "engine/tmx/TMXElements.h"
#include "engine/xml/SAXParser.h"

#include <string>
#include <unordered_map>
#include <vector>

using TileSetImages = std::unordered_map<std::string, qe::ValueMap>;

class MyTileSetInfoParser : public qe::SAXDelegator {
public:
    // False for a malformed document; what was read before the fault stays.
    [[nodiscard]] bool parse(const char* xml, size_t length);
    const TileSetImages& getTileSetImages() const { return _tileSets; }

    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, size_t length) override;

private:
    TileSetImages _tileSets;
    std::vector<qe::TMXElement> _open;  // kinds of the open elements, innermost last
    std::string _currentName;  // "" while outside a tile-set that is read
    qe::ValueMap _currentValues;
    std::string _currentImageSource;
    int _currentTileId = 0;
};
