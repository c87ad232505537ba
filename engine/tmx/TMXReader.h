#pragma once
// Fills a TMXMapInfo from a TMX document (or a tile-set from a .tsx
// document) as SAX events stream by. Internal to TMXMapInfo.

#include "engine/tmx/TMXElements.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/xml/SAXParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

class TMXReader : public SAXDelegator {
public:
    // Reads a map document into `map`; `folder` is where relative sources live.
    TMXReader(TMXMapInfo& map, std::string folder);
    // Reads an external tile-set document into `tileset` (firstGid already set).
    TMXReader(TMXMapInfo& map, TMXTilesetInfo& tileset, std::string folder);

    // False when the document is malformed or refused; see getError().
    // `alongside` (not owned; may be null) sees the same parse, event by event after this reader.
    [[nodiscard]] bool read(const char* xml, size_t length, SAXDelegator* alongside = nullptr);
    const std::string& getError() const { return _error; }

    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, size_t length) override;

private:
    void fail(const std::string& reason);
    ValueMap* propertyTarget(TMXElement owner);

    void startMap(const char** a);
    void startTsxRoot(const char** a);
    void startTileset(const char** a);
    void readTilesetAttributes(TMXTilesetInfo& tileset, const char** a);
    void loadExternalTileset(TMXTilesetInfo& tileset, const std::string& source);
    void startImage(const char** a, bool ofTile);
    void startTilesetTile(const char** a);
    void endTilesetTile();
    void endTileset();
    void startLayer(const char** a);
    void startData(const char** a);
    void addXmlTile(const char** a);
    void endData();
    void endLayer();
    void startObjectGroup(const char** a);
    void startObject(const char** a);
    void setShape(TMXObjectShape shape, const char** a);
    void startProperty(const char** a);
    void endProperty();

    // Attribute readers over the parser's list (name, value, ..., null): a
    // missing attribute gives the fallback; a malformed one fails the read
    // naming the element and attribute.
    int intAttribute(const char** a, const char* name, int fallback);
    uint32_t gidAttribute(const char** a, const char* name);
    float floatAttribute(const char** a, const char* name, float fallback);
    static std::string stringAttribute(const char** a, const char* name);

    TMXMapInfo& _map;
    TMXTilesetInfo* _tsxTarget = nullptr;  // set when reading a .tsx
    std::string _folder;
    std::string _error;
    bool _sawRoot = false;
    struct Open {
        TMXElement kind;
        std::string name;
    };
    std::vector<Open> _open;  // innermost last

    // The open element of each kind that holds state; the kinds' nesting
    // rules allow at most one of each. Not owned: the map holds them.
    TMXTilesetInfo* _tileset = nullptr;
    int _tileId = -1;
    ValueMap _tileProperties;
    TMXLayerInfo* _layer = nullptr;
    bool _layerHasData = false;
    std::string _encoding;
    std::string _compression;
    std::string _text;
    std::vector<uint32_t> _xmlTiles;
    TMXObjectGroup* _group = nullptr;  // an open object is _group->objects.back()

    ValueMap* _propertiesOwner = nullptr;  // of the open <properties>
    ValueMap* _propertyTarget = nullptr;
    std::string _propertyName;
    std::string _propertyType;
    bool _propertyFromText = false;
};

} // namespace qe
