#pragma once
// Bitmap-font labels whose glyph page is packed in a sprite sheet: the
// glyphs are read at the page frame's place in its sheet.

#include "engine/ui/Label.h"

#include <string>

namespace NumberLabel {

// Null when the font cannot be loaded. A page frame missing from the cache
// leaves the glyphs where the font file says.
qe::Label* create(const std::string& fontFile, const std::string& pageFrame, const std::string& text,
                  qe::TextHAlignment alignment);

} // namespace NumberLabel
