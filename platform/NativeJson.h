#pragma once
// The bridge records' JSON: string members read from an object, and an
// object of string members written compactly.

#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

namespace Native {
namespace json {

using ConstFields = std::vector<std::pair<const char*, const std::string*>>;

// False when the text is not a JSON object.
bool parseObject(const std::string& text, rapidjson::Document& doc);
// Sets `target` when the member is present as a string; true when the member is present at all.
bool takeString(const rapidjson::Document& doc, const char* key, std::string& target);
// The members in the given order, escaped as JSON needs.
std::string writeStrings(const ConstFields& fields);
// A JSON array of the strings, without spaces.
std::string writeArray(const std::vector<std::string>& items);

} // namespace json
} // namespace Native
