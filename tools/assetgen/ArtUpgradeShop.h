#pragma once
// Pictures of the upgrade shop drawn to its own layout: the window frame
// laid over the list, the buy button, and the row titles.

#include "tools/assetgen/Frame.h"
#include "tools/assetgen/Style.h"

#include <string>

namespace assetgen {

// A board drawn over a scrolling list: a w x h nine-slice picture filled
// with `fill` except for a recessed window with rounded corners, `left`,
// `right`, `top` and `bottom` px in from its edges (inside the caps, so they
// hold at any stretch), through which the rows and the board under them show.
Frame boardWindow(const std::string& name, int w, int h, double left, double right, double top, double bottom,
                  Rgb fill);
// The upgrade shop's back board, laid over its list.
Frame upgradeBoardWindow();
// A green buy button with a gem on top and room for the price below it.
Frame upgradeBuyButton();
// A row title with room under the text for the row's level dots.
Frame upgradeRowTitle(const std::string& name, const std::string& text);

} // namespace assetgen
