#pragma once
// Pictures of the world map's top bar drawn to the bar's own layout.

#include "tools/assetgen/Frame.h"

namespace assetgen {

// The gem counter's plate, as tall as the bar: the bar lines its buttons up
// on the plate's middle and sets the count in its lower half.
Frame topBarGemPanel();

} // namespace assetgen
