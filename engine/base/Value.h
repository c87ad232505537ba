#pragma once
// The generic tagged value of the save tree, event payloads and parsed files.
// Readers check getType() before use; the as*() conversions never fail and
// return a neutral value (0, false, "", empty container) on a mismatch.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qe {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    // The codes are part of the stored format: keep them.
    enum class Type : int {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        UNSIGNED = 3,
        FLOAT = 4,
        DOUBLE = 5,
        BOOLEAN = 6,
        STRING = 7,
        VECTOR = 8,
        MAP = 9,
        INT_KEY_MAP = 10,
    };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    ~Value();
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }
    // Byte, integer, unsigned, float or double.
    bool isNumber() const;

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // Numbers and booleans are written out; containers give "".
    std::string asString() const;

    // Mutable access converts the value to that container kind first.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    // Human-readable form for debugging and test messages.
    std::string getDescription() const;

private:
    void clear();
    void copyFrom(const Value& o);

    Type _type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } _field;
};

} // namespace qe
