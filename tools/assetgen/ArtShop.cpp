#include "tools/assetgen/Art.h"
namespace assetgen {
FrameList shopFrames() { return {}; }
}
