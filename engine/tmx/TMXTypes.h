#pragma once
// Shared vocabulary of the tile-map description: orientations, the flip bits
// of stored tile ids and the raw attributes kept from the file.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qe {

// Attributes of an XML element exactly as the reader saw them, so callers can
// ask about ones the model does not carry (or whether one was written at all).
using TMXAttributes = std::unordered_map<std::string, std::string>;

inline bool hasAttribute(const TMXAttributes& attributes, const std::string& name) {
    return attributes.find(name) != attributes.end();
}

// The top bits of a stored tile id. The reader strips them from ids and
// keeps them per cell, with these values.
namespace TMXTileFlag {
constexpr uint32_t Horizontal = 0x80000000u;
constexpr uint32_t Vertical = 0x40000000u;
constexpr uint32_t Diagonal = 0x20000000u;
constexpr uint32_t Rotated120 = 0x10000000u;  // hexagonal maps only
constexpr uint32_t All = Horizontal | Vertical | Diagonal | Rotated120;
} // namespace TMXTileFlag

enum class TMXOrientation { Orthogonal, Isometric, Staggered, Hexagonal };
enum class TMXStaggerAxis { X, Y };
enum class TMXStaggerIndex { Odd, Even };

} // namespace qe
