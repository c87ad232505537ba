#pragma once
// Content that could not be used: a tile map, a sprite sheet or a picture
// that is missing or damaged. The loaders still answer null or false and
// the game goes on as before; a host that wants to tell someone (the
// desktop program) installs a handler and decides what is fatal.

#include <functional>
#include <string>

namespace qe {

enum class ContentKind { TILE_MAP, SPRITE_SHEET, PICTURE };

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
