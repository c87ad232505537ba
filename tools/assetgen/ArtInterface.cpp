#include "tools/assetgen/Art.h"
namespace assetgen {
FrameList interfaceFrames() { return {}; }
}
