#pragma once
// Pictures of the upgrade shop drawn to its own layout: the window frame
// laid over the list, the buy button, and the row titles.

#include "tools/assetgen/Frame.h"

#include <string>

namespace assetgen {

// The back board, drawn over the scrolling rows: a recessed frame around
// the list with rounded inner corners; transparent elsewhere, so the front
// board and the rows show through.
Frame upgradeBoardWindow();
// A green buy button with a gem on top and room for the price below it.
Frame upgradeBuyButton();
// A row title with room under the text for the row's level dots.
Frame upgradeRowTitle(const std::string& name, const std::string& text);

} // namespace assetgen
