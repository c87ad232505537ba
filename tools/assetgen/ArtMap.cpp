#include "tools/assetgen/Art.h"
namespace assetgen {
FrameList titleFrames() { return {}; }
FrameList mapFrames1() { return {}; }
FrameList mapFrames2() { return {}; }
FrameList fileFrames() { return {}; }
}
