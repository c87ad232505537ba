#include "tools/assetgen/Art.h"
namespace assetgen {
FrameList decorationFrames(int) { return {}; }
std::vector<std::string> decorationNames(int) { return {}; }
Frame tilesetFrame(int w) { return Frame{"tmx/world" + std::to_string(w) + "/tileset.png", 64, 64, [](cairo_t*, int, int) {}}; }
}
