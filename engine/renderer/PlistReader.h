#pragma once
// Reads an XML property list into a Value tree: dict -> ValueMap, array ->
// ValueVector, string/date/data -> string (data left Base64 as written),
// integer -> int, real -> double, true/false -> bool. Binary property lists
// are refused.

#include "engine/base/Value.h"

#include <cstddef>
#include <string>

namespace qe {

class PlistReader {
public:
    // Containers nested deeper than this are refused as corrupt.
    static constexpr int MAX_DEPTH = 64;

    // False (reason in getError()) on malformed XML, a bad element or a binary list.
    [[nodiscard]] bool parse(const char* data, size_t size);
    const Value& getRoot() const { return _root; }
    Value& getRoot() { return _root; }
    const std::string& getError() const { return _error; }

    // The root dictionary of a property list, or false when the list is bad or
    // its root is not a dictionary; `name` labels the debug log message.
    [[nodiscard]] static bool readDictionary(const char* data, size_t size, const std::string& name, ValueMap& out);

private:
    Value _root;
    std::string _error;
};

} // namespace qe
