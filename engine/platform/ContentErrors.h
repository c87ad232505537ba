#pragma once
// Content that could not be used: a tile map, a sprite sheet or a picture
// that is missing or damaged, or a sprite frame missing from the sheets. The loaders still answer null or false and
// the game goes on as before; a host that wants to tell someone (the
// desktop program) installs a handler and decides what is fatal.

#include <functional>
#include <string>

namespace qe {

// SPRITE_FRAME: a frame asked for by name that no loaded sheet holds.
enum class ContentKind { TILE_MAP, SPRITE_SHEET, PICTURE, SPRITE_FRAME };

struct ContentError {
    ContentKind kind = ContentKind::PICTURE;
    std::string file;    // as the game named it
    std::string reason;  // what the loader found wrong; may be empty
};

using ContentErrorHandler = std::function<void(const ContentError&)>;

// One handler at a time; an empty one removes it.
void setContentErrorHandler(ContentErrorHandler handler);
// Called by the loaders; does nothing without a handler.
void reportContentError(ContentKind kind, const std::string& file, const std::string& reason);

} // namespace qe
