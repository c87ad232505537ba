#pragma once
// Decoding of a TMX <data> element's text into cells' global ids and flip bits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// Decodes `text` written with `encoding` ("csv" or "base64") and
// `compression` ("", "zlib" or "gzip") into exactly `cellCount` cells: each
// stored id split into its global id (`gids`) and its flip bits (`flags`).
// Returns "" on success, else why it was refused (both arrays then unusable).
std::string decodeTMXLayerData(const std::string& text, const std::string& encoding,
                               const std::string& compression, size_t cellCount, std::vector<uint32_t>& gids,
                               std::vector<uint32_t>& flags);

// Splits stored ids into global ids and their flip bits.
void splitTMXTileFlags(const std::vector<uint32_t>& stored, std::vector<uint32_t>& gids,
                       std::vector<uint32_t>& flags);

} // namespace qe
