#pragma once
// The file reads of the picture and sheet loaders, kept in one place so they
// can move onto the engine's file utilities (search paths, unmasking). Until
// then names resolve against one settable resource root.

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// The folder relative names resolve against (default: the working directory).
void setResourceRootForLoading(const std::string& directory);
const std::string& getResourceRootForLoading();
// The whole file; false (reason through logDebug) when it cannot be read.
bool readResourceFile(const std::string& name, std::vector<uint8_t>& bytes);

} // namespace qe
