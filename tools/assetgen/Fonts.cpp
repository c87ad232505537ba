#include "tools/assetgen/Fonts.h"
namespace assetgen {
std::vector<BitmapFont> renderFonts() { return {}; }
}
