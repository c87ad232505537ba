#include "tools/assetgen/Sounds.h"
namespace assetgen {
void writeSounds(Output&, int) {}
}
