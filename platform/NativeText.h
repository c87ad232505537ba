#pragma once
// Cutting the callbacks' texts ("a,b" ids, "key=value&…" parameters).

#include <string>
#include <vector>

namespace Native {

// The pieces between the separators, empty ones included ("" gives one empty piece).
std::vector<std::string> splitAt(const std::string& text, char separator);

} // namespace Native
