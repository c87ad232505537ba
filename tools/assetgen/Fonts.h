#pragma once
// Bitmap fonts in the AngelCode text format, rendered from DejaVu through
// cairo's FreeType back end. Each font's glyph page is one picture; for the
// fonts inside a sprite sheet the .fnt coordinates are relative to that
// picture, which the labels find through the frame's origin.

#include "tools/assetgen/Frame.h"

#include <string>
#include <vector>

namespace assetgen {

struct BitmapFont {
    std::string fntName;   // e.g. "images/font_number_1.fnt"
    std::string pageName;  // frame and file name, e.g. "images/font_number_1.png"
    bool inSheet = true;   // packed into images/images.plist
    Picture page;
    std::string fntText;
};

std::vector<BitmapFont> renderFonts();

} // namespace assetgen
