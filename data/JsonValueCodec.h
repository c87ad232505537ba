#pragma once
// Compact JSON text of a tree of generic values, and back: the form of both
// save files.
//
// Writing: byte and unsigned as unsigned numbers, integer as signed, float
// (widened) and double in the shortest form that reads back the same ("1.0",
// "5000"), booleans, strings, vectors as arrays, maps as objects in
// iteration order; none, integer-keyed maps and non-finite numbers as null.
//
// Reading: a whole number is an integer if it fits 32 signed bits, else
// unsigned if it fits 32 unsigned bits, else none; a number written with a
// fraction or exponent is a float when it is within the float range, else
// none; null is none. So unsigned values come back as integers.

#include "engine/base/Value.h"

#include <string>

class JsonValueCodec {
public:
    static std::string getStringFromValueMap(const qe::ValueMap& map);
    // A map value; the null value when the text is not JSON, its top level
    // is not an object, or it nests deeper than kMaxDepth.
    static qe::Value getValueMapFromString(const std::string& text);

    // Containers inside containers, the root object counting as 1. The save
    // tree needs 3; the limit keeps hostile files from exhausting the stack.
    static constexpr int kMaxDepth = 64;
};
