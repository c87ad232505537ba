/*
 * Fills a TMXMapInfo from parser events. startElement classifies each element by its name and its
 * parent, pushes it on _open and calls the handler for its kind; endElement completes what needs
 * its children first, such as a layer's cells, and pops. _tileset, _layer and _group point at the
 * object being filled, which the map owns, and _text buffers both layer data and property values.
 * The first failure is kept in _error, and the handlers then stop running. An external tile-set is
 * read by a second TMXReader working on the same map.
 */
#include "engine/tmx/TMXReader.h"

#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

namespace qe {

namespace {

// Larger layers are refused rather than allocated: 4096 × 4096 cells.
constexpr uint64_t kMaxLayerCells = uint64_t(1) << 24;

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// No empty, "." or ".." part: folding would give the path back unchanged.
bool isCleanPath(const std::string& path) {
    size_t start = !path.empty() && path[0] == '/' ? 1 : 0;
    if (start == path.size()) return false;
    for (;;) {
        size_t slash = path.find('/', start);
        size_t length = (slash == std::string::npos ? path.size() : slash) - start;
        if (length == 0) return false;
        // Only whole parts count: names such as ".tiles" or "..." pass.
        if (path[start] == '.' && (length == 1 || (length == 2 && path[start + 1] == '.'))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Joins a relative source to the folder of the file that named it, folding
// "." and ".." so the result is a clean search-path name.
std::string joinPath(const std::string& folder, const std::string& source) {
    if (!source.empty() && source[0] == '/') return source;
    // `folder` must be empty or end with a slash, as nothing is put between the two.
    std::string joined = folder + source;
    // Every tile image of a level passes here; most need no folding.
    if (isCleanPath(joined)) return joined;
    bool absolute = !joined.empty() && joined[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            // ".." takes back the part before it: "levels/w1/../../tiles/a.png" becomes
            // "tiles/a.png". With nothing left to take back it is kept in a relative path, as in
            // "../a.png", and dropped in an absolute one.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Kept only for the elements the model keeps them for; the readers look
// values up in the parser's own list.
TMXAttributes collect(const char** attributes) {
    TMXAttributes out;
    // The list alternates names and values and ends with a null name; a null list gives an empty
    // result.
    for (const char** a = attributes; a && a[0]; a += 2) out.emplace(a[0], a[1]);
    return out;
}

// Accepts the text only if the number uses it up: "12px", "1.5" as an int and an empty text are
// refused. from_chars ignores the locale, so the decimal point is a dot. After a refusal `value`
// may already hold the leading number, 12 for "12px", so callers must not rely on it.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// Tells a missing attribute from an empty one; stringAttribute gives "" for both.
bool written(const char** attributes, const char* name) { return SAXParser::findAttribute(attributes, name) != nullptr; }

// Pairs are parted by whitespace, with none inside a pair: "0,0 32,-16" gives two points, while
// "1, 2" is refused because nothing follows the comma in its first piece. Empty text is accepted
// and gives no points; a refusal leaves the points read before it in place.
bool parsePoints(const std::string& text, std::vector<Vec2>& points) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string pair = text.substr(i, end - i);
        size_t comma = pair.find(',');
        float x = 0.f, y = 0.f;
        if (comma == std::string::npos || !parseWhole(pair.substr(0, comma), x) ||
            !parseWhole(pair.substr(comma + 1), y)) {
            return false;
        }
        points.emplace_back(x, y);
        i = end;
    }
    return true;
}

} // namespace

TMXReader::TMXReader(TMXMapInfo& map, std::string folder) : _map(map), _folder(std::move(folder)) {}

// With a target the root must be a tileset element, which fills that object instead of adding one
// to the map; tile properties still go to the map.
TMXReader::TMXReader(TMXMapInfo& map, TMXTilesetInfo& tileset, std::string folder)
    : _map(map), _tsxTarget(&tileset), _folder(std::move(folder)) {}

bool TMXReader::read(const char* xml, size_t length, SAXDelegator* alongside) {
    // Use a reader for one document only: nothing here resets _error or _sawRoot.
    SAXParser parser;
    SAXFanOut both(this, alongside);
    parser.setDelegator(alongside ? static_cast<SAXDelegator*>(&both) : this);
    bool parsed = parser.parse(xml, length);
    if (!parsed && _error.empty()) _error = "malformed XML, " + parser.getError();
    if (parsed && _error.empty() && !_sawRoot) _error = "no root element";
    return _error.empty();
}

// Keeps the first reason and does not stop the parser or the caller, which has to return by
// itself.
void TMXReader::fail(const std::string& reason) {
    if (_error.empty()) _error = reason;
}

// --- Attributes -------------------------------------------------------------------

std::string TMXReader::stringAttribute(const char** a, const char* name) {
    const char* value = SAXParser::findAttribute(a, name);
    return value ? std::string(value) : std::string();
}

// The fallback is for a missing attribute; one that does not parse refuses the document. The
// message names _open.back(), so call this only while an element is open, as the start handlers
// do.
int TMXReader::intAttribute(const char** a, const char* name, int fallback) {
    const char* text = SAXParser::findAttribute(a, name);
    if (!text) return fallback;
    int value = 0;
    if (!parseWhole(text, value)) {
        fail("<" + _open.back().name + "> has a bad " + name + " \"" + text + "\"");
        return fallback;
    }
    return value;
}

uint32_t TMXReader::gidAttribute(const char** a, const char* name) {
    const char* text = SAXParser::findAttribute(a, name);
    if (!text) return 0;
    // Unsigned, since a stored id with its top bit set, such as 2147483649, does not fit an int.
    uint32_t value = 0;
    if (!parseWhole(text, value)) fail("<" + _open.back().name + "> has a bad " + name + " \"" + text + "\"");
    return value;
}

float TMXReader::floatAttribute(const char** a, const char* name, float fallback) {
    const char* text = SAXParser::findAttribute(a, name);
    if (!text) return fallback;
    float value = 0.f;
    if (!parseWhole(text, value)) {
        fail("<" + _open.back().name + "> has a bad " + name + " \"" + text + "\"");
        return fallback;
    }
    return value;
}

// --- Events -------------------------------------------------------------------------

// Each element is classified by its parent's kind (see TMXElements.h), so
// damaged documents that nest anything anywhere reach no handler with
// elements out of place, and the state of an open tile-set, layer or group
// can never be taken over by an inner one.
void TMXReader::startElement(const char* name, const char** attributes) {
    const TMXElement parent = _open.empty() ? TMXElement::Document : _open.back().kind;
    const TMXElement kind = classifyTMXElement(parent, name);
    // Pushed before the error check, so that the pop in endElement has its match even after a
    // failure.
    _open.push_back({kind, name});
    if (!_error.empty()) return;
    if (parent == TMXElement::Document) {
        _sawRoot = true;
        if (kind != (_tsxTarget ? TMXElement::Tileset : TMXElement::Map)) {
            return fail("the root element is <" + std::string(name) + ">, not <" + (_tsxTarget ? "tileset" : "map") + ">");
        }
    }
    if (kind == TMXElement::Ignored) return;
    const char** a = attributes;
    switch (kind) {
    case TMXElement::Map: startMap(a); break;
    case TMXElement::Tileset:
        if (parent == TMXElement::Document) startTsxRoot(a);
        else startTileset(a);
        break;
    case TMXElement::TileOffset:
        _tileset->tileOffset = Vec2(floatAttribute(a, "x", 0.f), floatAttribute(a, "y", 0.f));
        break;
    case TMXElement::Image: startImage(a, parent == TMXElement::TilesetTile); break;
    case TMXElement::TilesetTile: startTilesetTile(a); break;
    case TMXElement::Layer: startLayer(a); break;
    case TMXElement::Data: startData(a); break;
    case TMXElement::DataTile: addXmlTile(a); break;
    // startMap refuses maps marked infinite; this catches chunks in a map without the mark.
    case TMXElement::Chunk: fail("infinite maps are not supported"); break;
    case TMXElement::ObjectGroup: startObjectGroup(a); break;
    case TMXElement::Object: startObject(a); break;
    case TMXElement::Point: setShape(TMXObjectShape::Point, a); break;
    case TMXElement::Ellipse: setShape(TMXObjectShape::Ellipse, a); break;
    case TMXElement::Polyline: setShape(TMXObjectShape::Polyline, a); break;
    case TMXElement::Polygon: setShape(TMXObjectShape::Polygon, a); break;
    // Noted when the list opens, since a property sees only the list as its parent, not the
    // element the list belongs to.
    case TMXElement::Properties: _propertiesOwner = propertyTarget(parent); break;
    case TMXElement::Property: startProperty(a); break;
    case TMXElement::Document:
    case TMXElement::Group:
    case TMXElement::Ignored: break;
    }
}

void TMXReader::endElement(const char*) {
    if (_error.empty()) {
        switch (_open.back().kind) {
        case TMXElement::TilesetTile: endTilesetTile(); break;
        case TMXElement::Tileset: endTileset(); break;
        case TMXElement::Layer: endLayer(); break;
        case TMXElement::Data: endData(); break;
        case TMXElement::ObjectGroup: _group = nullptr; break;
        case TMXElement::Properties: _propertiesOwner = nullptr; break;
        case TMXElement::Property: endProperty(); break;
        default: break;
        }
    }
    // Popped last, since the switch above needs the kind of the closing element.
    _open.pop_back();
}

void TMXReader::textHandler(const char* text, size_t length) {
    if (!_error.empty() || _open.empty()) return;
    const TMXElement kind = _open.back().kind;
    // A SAX parser may deliver one text in several pieces, hence the append. A property with a
    // value attribute keeps that value, and its inner text is dropped.
    if (kind == TMXElement::Data || (kind == TMXElement::Property && _propertyFromText)) _text.append(text, length);
}

// --- Map and tile-sets -------------------------------------------------------------

void TMXReader::startMap(const char** a) {
    _map._attributes = collect(a);
    const std::string orientation = stringAttribute(a, "orientation");
    if (orientation.empty() || orientation == "orthogonal") _map._orientation = TMXOrientation::Orthogonal;
    else if (orientation == "isometric") _map._orientation = TMXOrientation::Isometric;
    else if (orientation == "staggered") _map._orientation = TMXOrientation::Staggered;
    else if (orientation == "hexagonal") _map._orientation = TMXOrientation::Hexagonal;
    else return fail("unknown orientation \"" + orientation + "\"");
    if (intAttribute(a, "infinite", 0) != 0) return fail("infinite maps are not supported");
    // Checked here because intAttribute would quietly turn a missing size into 0. A written 0 is
    // accepted.
    for (const char* required : {"width", "height", "tilewidth", "tileheight"}) {
        if (!written(a, required)) return fail(std::string("the map has no ") + required);
    }
    _map._width = intAttribute(a, "width", 0);
    _map._height = intAttribute(a, "height", 0);
    _map._tileWidth = intAttribute(a, "tilewidth", 0);
    _map._tileHeight = intAttribute(a, "tileheight", 0);
    if (_map._width < 0 || _map._height < 0 || _map._tileWidth < 0 || _map._tileHeight < 0) {
        return fail("the map has a negative size");
    }
    // Anything but "x", including no attribute, means Y; likewise anything but "even" means Odd.
    _map._staggerAxis = stringAttribute(a, "staggeraxis") == "x" ? TMXStaggerAxis::X : TMXStaggerAxis::Y;
    _map._staggerIndex = stringAttribute(a, "staggerindex") == "even" ? TMXStaggerIndex::Even : TMXStaggerIndex::Odd;
    _map._hexSideLength = intAttribute(a, "hexsidelength", 0);
}

void TMXReader::startTsxRoot(const char** a) {
    TMXAttributes merged = collect(a);
    // The map's own element holds firstgid and source, and they win over any in the tile-set file.
    for (const char* key : {"firstgid", "source"}) {
        if (hasAttribute(_tsxTarget->attributes, key)) merged[key] = _tsxTarget->attributes[key];
    }
    _tsxTarget->attributes = merged;
    _tileset = _tsxTarget;
    readTilesetAttributes(*_tsxTarget, a);
}

void TMXReader::startTileset(const char** a) {
    auto* tileset = new TMXTilesetInfo();
    // The list holds its own reference, so the one from new is released and the map alone owns the
    // tile-set; _tileset is a plain pointer to it.
    _map._tilesets.pushBack(tileset);
    tileset->release();
    _tileset = tileset;
    tileset->attributes = collect(a);
    if (!written(a, "firstgid")) return fail("a tile-set has no firstgid");
    // Set before an external file is loaded, because the inner reader's endTilesetTile adds it to
    // local ids.
    tileset->firstGid = gidAttribute(a, "firstgid");
    const std::string source = stringAttribute(a, "source");
    // With a source, the name, sizes and counts come from the external file's root element
    // instead.
    if (source.empty()) readTilesetAttributes(*tileset, a);
    else loadExternalTileset(*tileset, source);
}

void TMXReader::readTilesetAttributes(TMXTilesetInfo& tileset, const char** a) {
    tileset.name = stringAttribute(a, "name");
    tileset.tileSize = Size(float(intAttribute(a, "tilewidth", 0)), float(intAttribute(a, "tileheight", 0)));
    tileset.spacing = intAttribute(a, "spacing", 0);
    tileset.margin = intAttribute(a, "margin", 0);
    tileset.tileCount = intAttribute(a, "tilecount", 0);
    tileset.columns = intAttribute(a, "columns", 0);
    // endTileset divides by tile height plus spacing; refusing negatives here keeps that divisor
    // above zero.
    if (tileset.spacing < 0 || tileset.margin < 0 || tileset.tileSize.width < 0 || tileset.tileSize.height < 0) {
        fail("tile-set \"" + tileset.name + "\" has a negative tile size, spacing or margin");
    }
}

void TMXReader::loadExternalTileset(TMXTilesetInfo& tileset, const std::string& source) {
    const std::string path = joinPath(_folder, source);
    tileset.sourceFile = path;
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) return fail("cannot read tile-set " + path);
    // Images in the tile-set file are relative to that file, not to the map: from "levels/", the
    // source "../tiles/a.tsx" gives the inner reader the folder "tiles/".
    TMXReader inner(_map, tileset, folderOf(path));
    if (!inner.read(reinterpret_cast<const char*>(data.getBytes()), data.getSize())) {
        // The inner reader has its own _error, so its reason must be carried over for this
        // document to be refused.
        fail("tile-set " + path + ": " + inner.getError());
    }
}

void TMXReader::startImage(const char** a, bool ofTile) {
    TMXTileImage image;
    image.source = stringAttribute(a, "source");
    // Joined with the folder, an empty source would name the folder itself.
    image.path = image.source.empty() ? "" : joinPath(_folder, image.source);
    image.size = Size(float(intAttribute(a, "width", 0)), float(intAttribute(a, "height", 0)));
    if (ofTile) {
        _tileset->tileImages[_tileId] = std::move(image);
        return;
    }
    _tileset->imageSource = image.source;
    _tileset->imagePath = image.path;
    _tileset->imageSize = image.size;
}

void TMXReader::startTilesetTile(const char** a) {
    _tileId = intAttribute(a, "id", -1);
    if (_tileId < 0) fail("a tile of tile-set \"" + _tileset->name + "\" has no id");
    _tileProperties.clear();
}

void TMXReader::endTilesetTile() {
    // Only tiles with properties get an entry. Local id 7 in a tile-set starting at 101 is stored
    // under 108.
    if (!_tileProperties.empty()) {
        int gid = static_cast<int>(_tileset->firstGid + uint32_t(_tileId));
        _map._tileProperties[gid] = Value(std::move(_tileProperties));
    }
    _tileProperties.clear();
    _tileId = -1;
}

// Runs once the image element has given imageSize. For an external tile-set it runs in the inner
// reader and again when the map's element closes; a count set the first time is left alone.
void TMXReader::endTileset() {
    TMXTilesetInfo& t = *_tileset;
    // Older files leave the tile count out: derive it from the atlas.
    if (t.tileCount == 0 && !t.isImageCollection() && t.tileSize.height > 0 && t.imageSize.height > 0) {
        // One spacing is added because the last row has none after it. Height 136, margin 1,
        // spacing 2 and tile height 32 give (136 - 2 + 2) / 34 = 4 rows; a partial row is cut off.
        int64_t rows = int64_t((t.imageSize.height - 2 * t.margin + t.spacing) / (t.tileSize.height + t.spacing));
        // Multiplied in 64 bits and clamped: margins larger than the image can make the product
        // negative, which ends as 0.
        t.tileCount = int(std::clamp<int64_t>(int64_t(t.getColumns()) * rows, 0, INT32_MAX));
    }
    _tileset = nullptr;
}

// --- Layers -------------------------------------------------------------------------

void TMXReader::startLayer(const char** a) {
    auto* layer = new TMXLayerInfo();
    _map._layers.pushBack(layer);
    layer->release();
    _layer = layer;
    _layerHasData = false;
    layer->attributes = collect(a);
    layer->name = stringAttribute(a, "name");
    layer->width = intAttribute(a, "width", _map._width);
    layer->height = intAttribute(a, "height", _map._height);
    layer->visible = intAttribute(a, "visible", 1) != 0;
    layer->opacity = floatAttribute(a, "opacity", 1.f);
    layer->offset = Vec2(floatAttribute(a, "offsetx", 0.f), floatAttribute(a, "offsety", 0.f));
    // The signs are tested before the casts, which would turn -1 into a huge number. 4096 x 4096 =
    // 16777216 cells still pass, 4097 x 4096 do not. The buffer reserved in startData and the cell
    // count in endData rely on this bound.
    if (layer->width < 0 || layer->height < 0 || uint64_t(layer->width) * uint64_t(layer->height) > kMaxLayerCells) {
        fail("layer \"" + layer->name + "\" has an unusable size " + std::to_string(layer->width) + " x " +
             std::to_string(layer->height));
    }
}

void TMXReader::startData(const char** a) {
    _encoding = stringAttribute(a, "encoding");
    _compression = stringAttribute(a, "compression");
    _text.clear();
    // Mostly one digit and a comma per cell in CSV.
    _text.reserve(2 * size_t(_layer->width) * size_t(_layer->height));
    _xmlTiles.clear();
    _layerHasData = true;
}

void TMXReader::addXmlTile(const char** a) {
    // A tile without a gid counts as an empty cell. With an encoding given, the text alone
    // supplies the cells and tile elements are ignored.
    if (_encoding.empty()) _xmlTiles.push_back(gidAttribute(a, "gid"));
}

void TMXReader::endData() {
    const size_t cells = size_t(_layer->width) * size_t(_layer->height);
    if (_encoding.empty()) {
        if (!_compression.empty()) return fail("layer \"" + _layer->name + "\": XML tiles cannot be compressed");
        if (_xmlTiles.size() != cells) {
            return fail("layer \"" + _layer->name + "\": data holds " + std::to_string(_xmlTiles.size()) +
                        " tiles, width x height is " + std::to_string(cells));
        }
        splitTMXTileFlags(_xmlTiles, _layer->tiles, _layer->flags);
    } else {
        std::string error = decodeTMXLayerData(_text, _encoding, _compression, cells, _layer->tiles, _layer->flags);
        if (!error.empty()) return fail("layer \"" + _layer->name + "\": " + error);
    }
    _text.clear();
}

// A layer is kept only with every one of its cells: builders index the
// cells by width and height without looking.
void TMXReader::endLayer() {
    const size_t cells = size_t(_layer->width) * size_t(_layer->height);
    // Needed even for a layer of 0 cells: without a data element the size check below would pass
    // for it.
    if (!_layerHasData) fail("layer \"" + _layer->name + "\" has no data");
    else if (_layer->tiles.size() != cells || _layer->flags.size() != cells) fail("layer \"" + _layer->name + "\" has no tiles");
    _layer = nullptr;
}

// --- Objects --------------------------------------------------------------------------

void TMXReader::startObjectGroup(const char** a) {
    auto* group = new TMXObjectGroup();
    _map._objectGroups.pushBack(group);
    group->release();
    _group = group;
    group->attributes = collect(a);
    group->name = stringAttribute(a, "name");
    group->visible = intAttribute(a, "visible", 1) != 0;
    group->opacity = floatAttribute(a, "opacity", 1.f);
    group->offset = Vec2(floatAttribute(a, "offsetx", 0.f), floatAttribute(a, "offsety", 0.f));
}

void TMXReader::startObject(const char** a) {
    TMXObjectInfo object;
    object.attributes = collect(a);
    object.id = intAttribute(a, "id", 0);
    object.name = stringAttribute(a, "name");
    // A written but empty type still wins over class.
    object.type = written(a, "type") ? stringAttribute(a, "type") : stringAttribute(a, "class");
    object.x = floatAttribute(a, "x", 0.f);
    object.y = floatAttribute(a, "y", 0.f);
    object.width = floatAttribute(a, "width", 0.f);
    object.height = floatAttribute(a, "height", 0.f);
    object.rotation = floatAttribute(a, "rotation", 0.f);
    uint32_t stored = gidAttribute(a, "gid");
    object.gid = stored & ~TMXTileFlag::All;
    object.gidFlags = stored & TMXTileFlag::All;
    object.visible = intAttribute(a, "visible", 1) != 0;
    // Added at the start of the element, not its end, so that shapes and properties inside it find
    // the object as objects.back().
    _group->objects.push_back(std::move(object));
}

void TMXReader::setShape(TMXObjectShape shape, const char** a) {
    TMXObjectInfo& object = _group->objects.back();
    object.shape = shape;
    // The other shapes have no points; position and size from startObject describe them.
    if (shape != TMXObjectShape::Polyline && shape != TMXObjectShape::Polygon) return;
    const std::string points = stringAttribute(a, "points");
    if (!parsePoints(points, object.points)) {
        fail("object " + std::to_string(object.id) + " has bad points \"" + points + "\"");
    }
}

// --- Properties ------------------------------------------------------------------------

// The properties of an element of kind `owner`; null for owners the model
// does not keep (groups).
ValueMap* TMXReader::propertyTarget(TMXElement owner) {
    switch (owner) {
    case TMXElement::Map: return &_map._properties;
    case TMXElement::Tileset: return &_tileset->properties;
    // Gathered apart until endTilesetTile files them under the global id.
    case TMXElement::TilesetTile: return &_tileProperties;
    case TMXElement::Layer: return &_layer->properties;
    case TMXElement::ObjectGroup: return &_group->properties;
    // The pointer aims into a vector element, so no object may be added while it is in use.
    case TMXElement::Object: return &_group->objects.back().properties;
    default: return nullptr;
    }
}

void TMXReader::startProperty(const char** a) {
    _propertyName = stringAttribute(a, "name");
    _propertyType = stringAttribute(a, "type");
    // Class-typed values are nested property lists the model does not keep.
    _propertyTarget = _propertyType == "class" ? nullptr : _propertiesOwner;
    // Multi-line values are written as the element's text instead of "value".
    _propertyFromText = !written(a, "value");
    // Assigned in place: the buffer keeps its capacity for the layers' data.
    if (_propertyFromText) _text.clear();
    else _text.assign(stringAttribute(a, "value"));
}

void TMXReader::endProperty() {
    // With a null target or an empty name the value is dropped without being checked.
    if (_propertyTarget && !_propertyName.empty()) {
        Value value;
        if (_propertyType == "int") {
            int i = 0;
            if (!parseWhole(_text, i)) return fail("property \"" + _propertyName + "\" is not an integer: \"" + _text + "\"");
            value = Value(i);
        } else if (_propertyType == "float") {
            float f = 0.f;
            if (!parseWhole(_text, f)) return fail("property \"" + _propertyName + "\" is not a number: \"" + _text + "\"");
            value = Value(f);
        } else if (_propertyType == "bool") {
            // Any other text counts as false rather than as an error.
            value = Value(_text == "true" || _text == "1");
        } else {
            // Untyped properties and types not named above keep their text as a string.
            value = Value(_text);
        }
        (*_propertyTarget)[_propertyName] = std::move(value);
    }
    _propertyTarget = nullptr;
    _propertyName.clear();
    _propertyFromText = false;
    _text.clear();
}

} // namespace qe
