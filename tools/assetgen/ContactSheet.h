#pragma once
// A review picture: every frame of every sheet on a checkerboard cell with its
// name underneath.

#include "tools/assetgen/SheetPacker.h"

#include <string>
#include <vector>

namespace assetgen {

// `filter`, when not empty, keeps only the frames whose name contains it.
bool writeContactSheet(const std::string& path, const std::vector<const Sheet*>& sheets,
                       const std::string& filter = std::string(), int columns = 16);

} // namespace assetgen
