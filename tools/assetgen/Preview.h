#pragma once
// A review picture of a level in play, composed from the generated sheets,
// tile-set and fonts the way the game places them (strips at scale 2, tiles
// of 54 px, HUD along the top, touch buttons at the bottom).

#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/SheetPacker.h"

#include <string>
#include <vector>

namespace assetgen {

struct PreviewInputs {
    std::vector<const Sheet*> sheets;
    std::vector<const Picture*> tilesets;  // worlds 1..5
    std::vector<const BitmapFont*> fonts;
};

// Writes FILE_title.png, FILE_map.png, FILE_complete.png, FILE_pause.png and
// FILE1.png .. FILE5.png (a level
// screen per world), FILE standing for the path without its extension.
bool writePreview(const std::string& path, const PreviewInputs& in);

} // namespace assetgen
