/*
 * Tells what an XML element counts as from its name and its parent's kind, by searching a fixed
 * table of allowed pairs. The function keeps no state: the caller passes in the kind it got for
 * the parent, so one wrong or unknown element makes its whole subtree Ignored. To accept a new
 * element, add a row for each parent it may stand in.
 */
#include "engine/tmx/TMXElements.h"

#include <cstring>

namespace qe {

namespace {

// One allowed pair. The same name may appear in several rows, with a kind that depends on the
// parent.
struct Child {
    TMXElement parent;
    const char* name;
    TMXElement kind;
};

// Everything the readers take in. Image layers, animations, terrain and
// wang sets, text objects and the collision shapes of single tiles are
// valid TMX but no map content here, so they are absent and read as Ignored.
constexpr Child kChildren[] = {
    {TMXElement::Document, "map", TMXElement::Map},
    {TMXElement::Document, "tileset", TMXElement::Tileset},
    {TMXElement::Map, "properties", TMXElement::Properties},
    {TMXElement::Map, "tileset", TMXElement::Tileset},
    {TMXElement::Map, "layer", TMXElement::Layer},
    {TMXElement::Map, "objectgroup", TMXElement::ObjectGroup},
    {TMXElement::Map, "group", TMXElement::Group},
    {TMXElement::Group, "properties", TMXElement::Properties},
    {TMXElement::Group, "layer", TMXElement::Layer},
    {TMXElement::Group, "objectgroup", TMXElement::ObjectGroup},
    {TMXElement::Group, "group", TMXElement::Group},
    {TMXElement::Tileset, "properties", TMXElement::Properties},
    {TMXElement::Tileset, "tileoffset", TMXElement::TileOffset},
    {TMXElement::Tileset, "image", TMXElement::Image},
    {TMXElement::Tileset, "tile", TMXElement::TilesetTile},
    {TMXElement::TilesetTile, "properties", TMXElement::Properties},
    {TMXElement::TilesetTile, "image", TMXElement::Image},
    {TMXElement::Layer, "properties", TMXElement::Properties},
    {TMXElement::Layer, "data", TMXElement::Data},
    {TMXElement::Data, "tile", TMXElement::DataTile},
    {TMXElement::Data, "chunk", TMXElement::Chunk},
    {TMXElement::ObjectGroup, "properties", TMXElement::Properties},
    {TMXElement::ObjectGroup, "object", TMXElement::Object},
    {TMXElement::Object, "properties", TMXElement::Properties},
    {TMXElement::Object, "point", TMXElement::Point},
    {TMXElement::Object, "ellipse", TMXElement::Ellipse},
    {TMXElement::Object, "polyline", TMXElement::Polyline},
    {TMXElement::Object, "polygon", TMXElement::Polygon},
    {TMXElement::Properties, "property", TMXElement::Property},
};

} // namespace

// For example, "tile" gives TilesetTile under Tileset and DataTile under Data, but Ignored under
// Layer, which has no such row.
TMXElement classifyTMXElement(TMXElement parent, const char* name) {
    // No row has Ignored as its parent, so the search would end the same way; this only saves it.
    if (parent == TMXElement::Ignored) return TMXElement::Ignored;
    for (const Child& child : kChildren) {
        // The comparison is case-sensitive and needs a non-null, terminated name.
        if (child.parent == parent && std::strcmp(child.name, name) == 0) return child.kind;
    }
    return TMXElement::Ignored;
}

} // namespace qe
