#pragma once
// The file reads of the picture and sheet loaders, kept in one place: names
// resolve through FileUtils' search paths and bytes come through its one
// hooked read, so masked sheets arrive plain.

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// The whole file; false (reason through logDebug) when it cannot be read.
[[nodiscard]] bool readResourceFile(const std::string& name, std::vector<uint8_t>& bytes);

} // namespace qe
