/*
 * Implements a tagged union in which _type says which member of _field is valid. Scalars sit in
 * the union itself, while strings and containers are heap objects owned by exactly one Value.
 * Copies are therefore deep, moves hand the pointer over, and clear() is the one place that
 * deletes. The conversions switch on the tag, and several of them build on asDouble() or asInt().
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace qe {

const Value Value::Null;

namespace {
// Shared empties that let the const container accessors return a reference when the type does not
// match.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Seventeen significant digits are enough to read the same double back. The price is visible
// rounding: the float 0.1f comes out as 0.10000000149011612.
std::string formatReal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
} // namespace

Value::Value() { _field.intVal = 0; }
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(unsigned int v) : _type(Type::UNSIGNED) { _field.unsignedVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// A null pointer is stored as an empty string, so the result has type STRING and isNull() is
// false.
Value::Value(const char* v) : _type(Type::STRING) { _field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.strVal = new std::string(v); }
Value::Value(std::string&& v) : _type(Type::STRING) { _field.strVal = new std::string(std::move(v)); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) {
    _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}

Value::Value(const Value& o) {
    _field.intVal = 0;
    copyFrom(o);
}

// The source must drop to NONE, otherwise both destructors would delete the same heap object.
Value::Value(Value&& o) noexcept : _type(o._type), _field(o._field) {
    o._type = Type::NONE;
    o._field.intVal = 0;
}

Value::~Value() { clear(); }

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before the old contents are deleted, so a value can be assigned
        // from one of its own elements, as in v = v.asValueVector()[0]. If the copy throws, the
        // target is unchanged.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        clear();
        _type = o._type;
        _field = o._field;
        o._type = Type::NONE;
        o._field.intVal = 0;
    }
    return *this;
}

// Deleting a container destroys its elements, which clear themselves in turn, so a whole tree goes
// at once. Resetting the tag keeps a later clear() from deleting the pointer again.
void Value::clear() {
    switch (_type) {
    case Type::STRING: delete _field.strVal; break;
    case Type::VECTOR: delete _field.vectorVal; break;
    case Type::MAP: delete _field.mapVal; break;
    case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
    default: break;
    }
    _type = Type::NONE;
    _field.intVal = 0;
}

// Overwrites _field without freeing it, so it may only be called on a value that owns nothing, as
// in the copy constructor.
void Value::copyFrom(const Value& o) {
    _type = o._type;
    switch (o._type) {
    case Type::STRING: _field.strVal = new std::string(*o._field.strVal); break;
    case Type::VECTOR: _field.vectorVal = new ValueVector(*o._field.vectorVal); break;
    case Type::MAP: _field.mapVal = new ValueMap(*o._field.mapVal); break;
    case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(*o._field.intKeyMapVal); break;
    default: _field = o._field; break;
    }
}

// Types must match exactly with no numeric conversion: Value(1) differs from Value(1u) and from
// Value(1.0). Containers compare element by element through this same operator.
bool Value::operator==(const Value& o) const {
    if (_type != o._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == o._field.byteVal;
    case Type::INTEGER: return _field.intVal == o._field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal == o._field.unsignedVal;
    case Type::FLOAT: return _field.floatVal == o._field.floatVal;
    case Type::DOUBLE: return _field.doubleVal == o._field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal == o._field.boolVal;
    case Type::STRING: return *_field.strVal == *o._field.strVal;
    case Type::VECTOR: return *_field.vectorVal == *o._field.vectorVal;
    case Type::MAP: return *_field.mapVal == *o._field.mapVal;
    case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *o._field.intKeyMapVal;
    }
    return false;
}

bool Value::isNumber() const {
    switch (_type) {
    case Type::BYTE:
    case Type::INTEGER:
    case Type::UNSIGNED:
    case Type::FLOAT:
    case Type::DOUBLE: return true;
    default: return false;
    }
}

// Strings are read up to the first character that does not fit a number: "12abc" gives 12 and
// "abc" gives 0.
double Value::asDouble() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING: return std::strtod(_field.strVal->c_str(), nullptr);
    default: return 0.0;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return static_cast<int>(_field.unsignedVal);
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    // Base 10 parsing stops at the decimal point, so "3.9" gives 3 and "0x10" gives 0.
    case Type::STRING: return static_cast<int>(std::strtol(_field.strVal->c_str(), nullptr, 10));
    case Type::FLOAT:
    case Type::DOUBLE: {
        double d = asDouble();
        // NaN and the infinities have no integer value. Finite numbers lose their fraction toward
        // zero, so -2.7 becomes -2.
        if (!std::isfinite(d)) return 0;
        return static_cast<int>(d);
    }
    default: return 0;
    }
}

// Unsigned values and strings skip asInt() so that numbers above the int range survive. The other
// types go through it, and a negative result wraps around: -1 becomes the largest unsigned int.
unsigned int Value::asUnsignedInt() const {
    switch (_type) {
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::STRING: return static_cast<unsigned>(std::strtoul(_field.strVal->c_str(), nullptr, 10));
    default: return static_cast<unsigned>(asInt());
    }
}

// Keeps only the low eight bits of the integer, so 300 becomes 44.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }
float Value::asFloat() const { return _type == Type::FLOAT ? _field.floatVal : static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN: return _field.boolVal;
    // Any text other than "", "0" and "false" counts as true. The match is exact, so "False" and
    // "0.0" are true as well.
    case Type::STRING: return *_field.strVal == "true" || (*_field.strVal != "0" && *_field.strVal != "false" && !_field.strVal->empty());
    // Null and containers come out of asDouble() as 0 and are therefore false.
    default: return asDouble() != 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::STRING: return *_field.strVal;
    case Type::BYTE: return std::to_string(_field.byteVal);
    case Type::INTEGER: return std::to_string(_field.intVal);
    case Type::UNSIGNED: return std::to_string(_field.unsignedVal);
    case Type::FLOAT: return formatReal(_field.floatVal);
    case Type::DOUBLE: return formatReal(_field.doubleVal);
    case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
    default: return "";
    }
}

ValueVector& Value::asValueVector() {
    // A value of another type loses its old contents here, so check the type first if they matter.
    // This also lets a null value be filled directly. The returned reference lasts only until the
    // value is reassigned, converted or destroyed.
    if (_type != Type::VECTOR) *this = Value(ValueVector());
    return *_field.vectorVal;
}
const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_field.vectorVal : kEmptyVector; }
ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) *this = Value(ValueMap());
    return *_field.mapVal;
}
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.mapVal : kEmptyMap; }
ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP) *this = Value(ValueMapIntKey());
    return *_field.intKeyMapVal;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : kEmptyIntKeyMap;
}

// Containers call this again for each element, so nested values are written in full. String
// contents and keys are quoted but not escaped, and maps follow the unspecified order of
// unordered_map, so equal maps may print differently.
std::string Value::getDescription() const {
    std::ostringstream out;
    switch (_type) {
    case Type::NONE: out << "null"; break;
    case Type::STRING: out << '"' << *_field.strVal << '"'; break;
    case Type::VECTOR: {
        out << '[';
        bool first = true;
        for (const Value& v : *_field.vectorVal) {
            out << (first ? "" : ", ") << v.getDescription();
            first = false;
        }
        out << ']';
        break;
    }
    case Type::MAP: {
        out << '{';
        bool first = true;
        for (const auto& kv : *_field.mapVal) {
            out << (first ? "" : ", ") << '"' << kv.first << "\": " << kv.second.getDescription();
            first = false;
        }
        out << '}';
        break;
    }
    case Type::INT_KEY_MAP: {
        out << '{';
        bool first = true;
        for (const auto& kv : *_field.intKeyMapVal) {
            out << (first ? "" : ", ") << kv.first << ": " << kv.second.getDescription();
            first = false;
        }
        out << '}';
        break;
    }
    // Numbers and booleans share the asString() form. A byte of 65 is therefore printed as 65,
    // where streaming the raw unsigned char would print the letter A.
    default: out << asString(); break;
    }
    return out.str();
}

} // namespace qe
