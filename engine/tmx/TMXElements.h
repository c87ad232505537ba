#pragma once
// Where each element of a TMX or TSX document may stand. Readers keep a
// stack of the kinds of the open elements and classify each new one by its
// parent's kind, so an element counts only where the format puts it: a
// <layer> inside <data>, or an <object> outside an object group, is
// Ignored together with everything inside it.

namespace qe {

enum class TMXElement {
    Document,  // the parent of the root element
    Map,
    Tileset,
    TileOffset,
    Image,
    TilesetTile,  // <tile> of a tile-set
    Layer,
    Data,
    DataTile,  // <tile> of layer data written as XML
    Chunk,
    Group,
    ObjectGroup,
    Object,
    Point,
    Ellipse,
    Polyline,
    Polygon,
    Properties,
    Property,
    Ignored,  // unknown, misplaced, or inside such an element
};

// The kind of an element named `name` opened directly inside one of kind
// `parent`. At the top (parent Document) both "map" and "tileset" are
// roots; which one a document may have is up to the reader.
TMXElement classifyTMXElement(TMXElement parent, const char* name);

} // namespace qe
