/*
 * Turns a tree of generic values into compact JSON text and back. Writing walks the tree by
 * recursion, writeMap and writeValue calling each other for nested containers. Reading is driven
 * by the parser, which calls TreeBuilder once per token; the builder keeps a stack of open
 * containers to know where the next value belongs. A handler that returns false stops the parse,
 * and the caller then gets the null value, not a partial tree.
 */
#include "data/JsonValueCodec.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeValue(Writer& w, const qe::Value& v);

void writeMap(Writer& w, const qe::ValueMap& map) {
    w.StartObject();
    for (const auto& entry : map) {
        // The explicit length writes a key with an embedded zero byte whole.
        w.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writeValue(w, entry.second);
    }
    w.EndObject();
}

// A non-finite number has no JSON form; writing it would break the file.
void writeNumber(Writer& w, double d) {
    if (std::isfinite(d)) w.Double(d);
    else w.Null();
}

void writeValue(Writer& w, const qe::Value& v) {
    using T = qe::Value::Type;
    switch (v.getType()) {
    case T::BYTE: w.Uint(v.asByte()); break;
    case T::UNSIGNED: w.Uint(v.asUnsignedInt()); break;
    case T::INTEGER: w.Int(v.asInt()); break;
    // Widening is exact, so 0.1f is written as 0.10000000149011612 and narrows back to the same
    // float.
    case T::FLOAT: writeNumber(w, static_cast<double>(v.asFloat())); break;
    case T::DOUBLE: writeNumber(w, v.asDouble()); break;
    case T::BOOLEAN: w.Bool(v.asBool()); break;
    case T::STRING: {
        const std::string& s = v.asString();
        w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        break;
    }
    case T::VECTOR:
        w.StartArray();
        for (const qe::Value& e : v.asValueVector()) writeValue(w, e);
        w.EndArray();
        break;
    case T::MAP: writeMap(w, v.asValueMap()); break;
    // The key or array position is already written, so something must follow; null keeps the text
    // valid.
    case T::NONE:
    case T::INT_KEY_MAP: w.Null(); break;
    }
}

// Parses in 64 bits, then picks the type by range: 2147483647 becomes an integer, 2147483648 an
// unsigned, while 4294967296 and -2147483649 give the null value.
qe::Value wholeNumber(const std::string& text) {
    // strtoll reports overflow through errno and does not reset it on success, so an older error
    // must be cleared first.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno == 0 && *end == '\0') {
        if (n >= INT_MIN && n <= INT_MAX) return qe::Value(static_cast<int>(n));
        if (n >= 0 && n <= static_cast<long long>(UINT_MAX)) return qe::Value(static_cast<unsigned>(n));
    }
    return qe::Value();
}

qe::Value fractionalNumber(const std::string& text) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // The range is tested before narrowing: 3.5e38 is a finite double but above FLT_MAX, and 1e999
    // is already infinite.
    if (*end != '\0' || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return qe::Value();
    return qe::Value(static_cast<float>(d));
}

// Builds the tree from the reader's events. Numbers arrive as their text so
// that "written with a fraction or exponent" can be told from a large
// whole number.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    qe::Value root;

    bool Null() { return add(qe::Value()); }
    bool Bool(bool b) { return add(qe::Value(b)); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        std::string text(str, length);
        // "1" stays a whole number; "1.0" and "1e0" become floats.
        bool fractional = text.find_first_of(".eE") != std::string::npos;
        return add(fractional ? fractionalNumber(text) : wholeNumber(text));
    }
    bool String(const char* str, rapidjson::SizeType length, bool) { return add(qe::Value(std::string(str, length))); }
    bool Key(const char* str, rapidjson::SizeType length, bool) {
        // Kept until the value arrives. A nested object may overwrite it, because its own slot was
        // found when it was opened.
        _key.assign(str, length);
        return true;
    }
    bool StartObject() { return open(qe::Value(qe::ValueMap())); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(qe::Value(qe::ValueVector())); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    // Where the next value goes; null before the root is opened.
    qe::Value* place(qe::Value&& v) {
        if (_open.empty()) {
            root = std::move(v);
            return &root;
        }
        qe::Value* parent = _open.back();
        if (parent->getType() == qe::Value::Type::VECTOR) {
            auto& vec = parent->asValueVector();
            vec.push_back(std::move(v));
            return &vec.back();
        }
        auto& map = parent->asValueMap();
        // A repeated key finds the same slot, so its last value wins.
        qe::Value& slot = map[_key];
        slot = std::move(v);
        return &slot;
    }
    bool add(qe::Value&& v) {
        if (_open.empty()) return false;  // the top level must be an object
        place(std::move(v));
        return true;
    }
    // Pointers stay valid: a container is only appended to while it is the
    // innermost open one, and map entries never move.
    bool open(qe::Value&& container) {
        if (_open.empty() && container.getType() != qe::Value::Type::MAP) return false;
        // The size is the depth before this container: with 64 open, the 65th is refused.
        if (static_cast<int>(_open.size()) >= JsonValueCodec::kMaxDepth) return false;
        _open.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        // The parser reports an end only after an accepted start, so the stack is not empty here.
        _open.pop_back();
        return true;
    }

    // Innermost container last. The pointers lead into root, so the builder must stay where it is
    // during a parse.
    std::vector<qe::Value*> _open;
    std::string _key;
};

} // namespace

std::string JsonValueCodec::getStringFromValueMap(const qe::ValueMap& map) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writeMap(writer, map);
    return std::string(buffer.GetString(), buffer.GetSize());
}

qe::Value JsonValueCodec::getValueMapFromString(const std::string& text) {
    TreeBuilder builder;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    // The iterative parser does not recurse for nested input. No stop-when-done flag is set, so
    // text after the root object fails the parse.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult ok = reader.Parse<kFlags>(stream, builder);
    if (!ok || builder.root.getType() != qe::Value::Type::MAP) return qe::Value();
    // root is a member, not a local, so without the move it would be copied.
    return std::move(builder.root);
}
