/*
 * Wraps RapidJSON for the bridge's records: a record parses its text with parseObject, picks
 * members with takeString and writes itself with writeStrings, while writeArray serves plain
 * string lists.
 */
#include "platform/NativeJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Native {
namespace json {

bool parseObject(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    // Valid JSON of another kind, such as [1], is refused too, since FindMember needs an object.
    return !doc.HasParseError() && doc.IsObject();
}

bool takeString(const rapidjson::Document& doc, const char* key, std::string& target) {
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) return false;
    // A member of another type, such as 5, leaves the target alone but still counts as present.
    // The explicit length keeps text after an embedded null character.
    if (it->value.IsString()) target.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

std::string writeStrings(const ConstFields& fields) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : fields) {
        writer.Key(key);
        // The fields hold pointers, so the strings must outlive this call.
        writer.String(value->c_str(), static_cast<rapidjson::SizeType>(value->size()));
    }
    writer.EndObject();
    return writer.IsComplete() ? std::string(buffer.GetString(), buffer.GetSize()) : std::string();
}

std::string writeArray(const std::vector<std::string>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& item : items) writer.String(item.c_str(), static_cast<rapidjson::SizeType>(item.size()));
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace json
} // namespace Native
