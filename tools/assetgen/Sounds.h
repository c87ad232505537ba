#pragma once
// Synthesised effects and the two music loops, encoded as MP3 with LAME.

#include "tools/assetgen/Output.h"

namespace assetgen {

// Writes every sound under sounds/; `threads` encoders run at once.
void writeSounds(Output& out, int threads);

} // namespace assetgen
