/*
 * Checks both directions of the JSON codec: text to a Value tree and a tree back to compact text.
 * Reading chooses a kind for each number from its spelling and range, and gives a null Value for
 * text that is not exactly one object. Writing turns values that JSON cannot hold into null, so
 * one bad entry does not spoil the rest. The round trip at the end joins the two and shows which
 * kind is not kept.
 */
#include "data/JsonValueCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using qe::Value;
using qe::ValueMap;
using Type = qe::Value::Type;

namespace {

struct ReadCase {
    const char* json;  // the value of member "v"
    Type kind;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.json; }


class JsonRead : public ::testing::TestWithParam<ReadCase> {};

// The codec accepts only an object at the top, so each case is wrapped as member "v" and its kind
// is read from there.
TEST_P(JsonRead, NumbersAndOtherValuesGetTheirKind) {
    Value tree = JsonValueCodec::getValueMapFromString(std::string("{\"v\":") + GetParam().json + "}");
    ASSERT_EQ(tree.getType(), Type::MAP);
    EXPECT_EQ(tree.asValueMap().at("v").getType(), GetParam().kind) << GetParam().json;
}

// The integers sit on both sides of the range limits: 2147483648 is one above the largest int and
// becomes UNSIGNED, while 4294967296 fits neither and becomes NONE rather than a rounded float. A
// fraction or an exponent makes a FLOAT, so "1.0" is not an integer, and 1e39 is NONE because a
// float ends near 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    JsonValueCodec, JsonRead,
    ::testing::Values(ReadCase{"0", Type::INTEGER}, ReadCase{"-2147483648", Type::INTEGER},
                      ReadCase{"2147483648", Type::UNSIGNED}, ReadCase{"4294967295", Type::UNSIGNED},
                      ReadCase{"4294967296", Type::NONE}, ReadCase{"-2147483649", Type::NONE},
                      ReadCase{"123456789012345678901234567890", Type::NONE}, ReadCase{"1.0", Type::FLOAT},
                      ReadCase{"5e3", Type::FLOAT}, ReadCase{"-0.5E-2", Type::FLOAT}, ReadCase{"1e39", Type::NONE},
                      ReadCase{"true", Type::BOOLEAN}, ReadCase{"null", Type::NONE}, ReadCase{"\"x\"", Type::STRING},
                      ReadCase{"[1,[2]]", Type::VECTOR}, ReadCase{"{\"a\":{}}", Type::MAP}));

TEST(JsonValueCodec, RejectsTextThatIsNotOneObject) {
    // A complete object followed by anything but white space is refused as well, while the spaces
    // around {} below are allowed.
    for (const char* text : {"", "[]", "5", "\"s\"", "{", "{\"a\":1}x", "{\"a\":1}{}", "{a:1}"})
        EXPECT_TRUE(JsonValueCodec::getValueMapFromString(text).isNull()) << text;
    EXPECT_EQ(JsonValueCodec::getValueMapFromString(" {} ").getType(), Type::MAP);
}

TEST(JsonValueCodec, RegressionDeepNestingIsRefusedWithoutExhaustingTheStack) {
    const int depth = 200000;
    std::string text = "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    EXPECT_TRUE(JsonValueCodec::getValueMapFromString(text).isNull());
    // The outer object takes one level itself, so kMaxDepth - 1 arrays inside it reach exactly the
    // deepest nesting allowed.
    std::string allowed = "{\"a\":" + std::string(JsonValueCodec::kMaxDepth - 1, '[') +
                          std::string(JsonValueCodec::kMaxDepth - 1, ']') + "}";
    EXPECT_FALSE(JsonValueCodec::getValueMapFromString(allowed).isNull());
}

TEST(JsonValueCodec, WritesCompactShortestNumbersAndNullForWhatJsonCannotHold) {
    struct Case {
        Value value;
        const char* json;
    };
    // A whole float is written as "1.0" so that it reads back as a float. 0.7f shows the digits of
    // the float widened to double, which is why it does not print as 0.7.
    const Case cases[] = {
        {Value(1.f), "1.0"},
        {Value(5000u), "5000"},
        {Value(static_cast<unsigned char>(7)), "7"},
        {Value(-3), "-3"},
        {Value(0.1), "0.1"},
        {Value(0.7f), "0.699999988079071"},
        {Value(true), "true"},
        {Value("a\"b\\"), "\"a\\\"b\\\\\""},
        {Value(), "null"},
        {Value(qe::ValueMapIntKey{{1, Value(2)}}), "null"},
        {Value(std::numeric_limits<float>::infinity()), "null"},
        {Value(std::nan("")), "null"},
        {Value(qe::ValueVector{Value(1), Value("x")}), "[1,\"x\"]"},
        {Value(ValueMap{{"k", Value(false)}}), "{\"k\":false}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonValueCodec::getStringFromValueMap({{"v", c.value}}), std::string("{\"v\":") + c.json + "}")
            << c.value.getDescription();
}

TEST(JsonValueCodec, TreeRoundTripsWithUnsignedComingBackAsInteger) {
    ValueMap tree{{"a6", Value(100u)},
                  {"b7", Value(0.25f)},
                  {"s", Value(std::string("tab\tquote\"nul\0end", 16))},
                  {"a7", Value(ValueMap{{"1", Value(ValueMap{{"a8", Value(1)}, {"a9", Value(-1)}})}})}};
    Value back = JsonValueCodec::getValueMapFromString(JsonValueCodec::getStringFromValueMap(tree));
    ASSERT_EQ(back.getType(), Type::MAP);
    // Text does not record signedness and 100 fits an int, so the expected tree is changed to the
    // kind the reader gives.
    tree["a6"] = Value(100);
    EXPECT_EQ(back, Value(tree));
}

} // namespace
