/*
 * Checks the stateless toolkit helpers for text, numbers, time, paths and containers, mostly with
 * tables of inputs and expected results. The tables concentrate on the edges: empty text, trailing
 * characters, overflow, negative values and missing entries. Two groups need more than plain
 * calls: the character table is global and is restored after each case, and the layout cases need
 * engine nodes.
 */
#include "toolkit/ArrayUtils.h"
#include "toolkit/CharacterUtils.h"
#include "toolkit/DataTypeHelper.h"
#include "toolkit/FileHelper.h"
#include "toolkit/LayoutHelper.h"
#include "toolkit/StringUtils.h"
#include "toolkit/TimerHelper.h"

#include "engine/2d/Node.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>
#include <list>
#include <string>
#include <vector>

using diff::StringUtils;

TEST(StringUtilsTest, SplitKeepsEmptyPiecesAndParsesStrictly) {
    struct IntCase {
        const char* text;
        const char* separator;
        std::vector<int> pieces;
    };
    // An empty piece counts as a piece and reads as 0, so "2." gives {2, 0} and empty text gives
    // {0}. A piece that is not wholly a number is also 0, as "12a" shows, and an empty separator
    // leaves the text in one piece.
    const IntCase cases[] = {
        {"1.3.8", ".", {1, 3, 8}},
        {"2.", ".", {2, 0}},
        {"", ".", {0}},
        {".5", ".", {0, 5}},
        {"1::22::x", "::", {1, 22, 0}},
        {"12a.4", ".", {0, 4}},
        {"7", "", {7}},
    };
    for (const IntCase& c : cases) {
        std::vector<int> out;
        StringUtils::split(c.text, c.separator, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }

    // The output vector is appended to, not cleared, so a caller that reuses one has to empty it
    // first.
    std::vector<std::string> words = {"kept"};
    StringUtils::split("a,,b,", ",", words);
    EXPECT_EQ(words, (std::vector<std::string>{"kept", "a", "", "b", ""}));
    std::vector<float> floats;
    StringUtils::split("1.5;-2;x", ";", floats);
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -2.f, 0.f}));
}

TEST(DataTypeHelperTest, NumbersWithTrailingTextReadAsZero) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks are accepted before the number but not after it, and values outside the int range
    // stop at its limits instead of wrapping.
    const Case ints[] = {{"07", 7}, {" 5", 5}, {"5 ", 0}, {"12a", 0}, {"", 0}, {"-3", -3}, {"+4", 4},
                         {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : ints) EXPECT_EQ(DataTypeHelper::intFromString(c.text), c.value) << c.text;

    EXPECT_FLOAT_EQ(DataTypeHelper::floatFromString("1.5"), 1.5f);
    EXPECT_EQ(DataTypeHelper::floatFromString("1.5x"), 0.f);
    EXPECT_DOUBLE_EQ(DataTypeHelper::doubleFromString("2.25"), 2.25);
    EXPECT_EQ(DataTypeHelper::doubleFromString("2.25 "), 0.0);
    // The same text is beyond a float, which ends near 3.4e38, but well within a double.
    EXPECT_DOUBLE_EQ(DataTypeHelper::doubleFromString("1e39"), 1e39);
}

TEST(DataTypeHelperTest, FloatBeyondItsRangeIsInfiniteWithARangeError) {
    for (const char* text : {"1e39", "-1e39"}) {
        // Library calls set errno on failure but do not clear it on success, so an older ERANGE
        // could pass for a new one.
        errno = 0;
        float value = DataTypeHelper::floatFromString(text);
        EXPECT_TRUE(std::isinf(value)) << text;
        EXPECT_EQ(value > 0, text[0] != '-') << text;
        EXPECT_EQ(errno, ERANGE) << text;
    }
}

TEST(StringUtilsTest, CaseMappingTouchesAsciiLettersOnly) {
    // The last two bytes are the UTF-8 form of an accented capital. Mapping them one by one as
    // letters could break the character.
    EXPECT_EQ(StringUtils::str_tolower("AbC-1 \xc3\x89"), "abc-1 \xc3\x89");
    EXPECT_EQ(StringUtils::str_toupper("AbC-1 \xc3\xa9"), "ABC-1 \xc3\xa9");
}

TEST(StringUtilsTest, FormatNumberGroupsThousands) {
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    // Values are rounded to whole numbers before grouping, so 1234.6 with '.' gives "1.235", where
    // the dot separates thousands. -0.2 rounds to zero and must not keep its minus sign.
    const Case cases[] = {{0, ',', "0"},         {7, ',', "7"},          {999, ',', "999"},
                          {1000, ',', "1,000"},  {1234567, ',', "1,234,567"}, {1234.6, '.', "1.235"},
                          {100000, ' ', "100 000"}, {-1234, ',', "-1,234"}, {-0.2, ',', "0"}};
    for (const Case& c : cases) EXPECT_EQ(StringUtils::formatNumber(c.value, c.separator), c.text) << c.value;
    EXPECT_EQ(StringUtils::stringFrom(ULONG_MAX), std::to_string(ULONG_MAX));
}

TEST(StringUtilsTest, FormatMoneyAbbreviatesOnlyWithASuffix) {
    EXPECT_EQ(StringUtils::formatMoney(1500, false, "KMB", 1), "1500");
    EXPECT_EQ(StringUtils::formatMoney(999, true, "KMB", 1), "999");
    // Decimals are cut and not rounded: 1560 is 1.56 thousand and shows as 1.5K, not 1.6K.
    EXPECT_EQ(StringUtils::formatMoney(1560, true, "KMB", 1), "1.5K");
    EXPECT_EQ(StringUtils::formatMoney(2500000, true, "KMB", 2), "2.50M");
    EXPECT_EQ(StringUtils::formatMoney(3e9, true, "KMB", 0), "3B");
    // Each suffix letter stands for one more factor of 1000. With only "K" to use, the division
    // stops there and the number in front grows; with no letters at all the plain number is shown.
    EXPECT_EQ(StringUtils::formatMoney(2e6, true, "K", 0), "2000K");
    EXPECT_EQ(StringUtils::formatMoney(2e6, true, "", 0), "2000000");
}

TEST(TimerHelperTest, ClockTextWidensWithTheHours) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The hours appear from 3600 seconds on and are not folded into days: 90061 is 25 hours, 1
    // minute and 1 second. They grow past two digits when needed, and negative times read as zero.
    const Case cases[] = {{0, "00:00"},         {59, "00:59"},       {61, "01:01"},        {3599, "59:59"},
                          {3600, "01:00:00"},   {86399, "23:59:59"}, {90061, "25:01:01"},  {359999, "99:59:59"},
                          {360000, "100:00:00"}, {-5, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(TimerHelper::formatTimeToSecondAndMinuteAndHour(c.seconds), c.text) << c.seconds;
}

TEST(TimerHelperTest, BothClocksAreCalendarTime) {
    double before = static_cast<double>(std::time(nullptr));
    double seconds = TimerHelper::getTimeInSecond();
    double millis = TimerHelper::getTimeMilliSeconds();
    // Both clocks are held against time(), which rules out a clock that counts from program start.
    // The two seconds allow for the calls falling on either side of a tick.
    EXPECT_NEAR(seconds, before, 2.0);
    EXPECT_NEAR(millis / 1000.0, before, 2.0);
}

class CharacterUtilsTest : public ::testing::Test {
protected:
    // A copy, not a reference, because the case may replace the global table that the getter
    // refers to.
    void SetUp() override { _saved = CharacterUtils::getCharacterTable(); }
    void TearDown() override { CharacterUtils::setCharacterTable(_saved); }
    std::string _saved;
};

TEST_F(CharacterUtilsTest, DefaultTableIsPrintableAsciiWithoutSpace) {
    const std::string& table = CharacterUtils::getCharacterTable();
    // From '!' (33) to '~' (126) there are 94 characters.
    ASSERT_EQ(table.size(), 94u);
    EXPECT_EQ(table.front(), '!');
    EXPECT_EQ(table.back(), '~');
    EXPECT_EQ(table.find(' '), std::string::npos);
}

TEST_F(CharacterUtilsTest, PositionListsRoundTripThroughATestTable) {
    CharacterUtils::setCharacterTable("zyxwvutsrqponmlkjihgfedcba9876543210-_!");
    std::vector<int> positions = CharacterUtils::genCharsetIndex("abc 0-z\xc3\xa9!");
    // A position is the index in the table: a is at 25, 0 at 35 and ! at 38. The space and the two
    // bytes of the accented letter are not in the table and are left out, so the way back gives
    // "abc0-z!".
    EXPECT_EQ(positions, (std::vector<int>{25, 24, 23, 35, 36, 0, 38}));
    EXPECT_EQ(CharacterUtils::genCharset(positions), "abc0-z!");
    EXPECT_EQ(CharacterUtils::genCharset({}), "");
    // The table has 39 characters, so 38 is the last valid position and 39 the first one skipped.
    EXPECT_EQ(CharacterUtils::genCharset({0, -1, 39, 1000, 1}), "zy") << "positions outside the table are skipped";
    EXPECT_EQ(CharacterUtils::exportKeyIntArrayToString({3, 14}), "{3,14};");
    EXPECT_EQ(CharacterUtils::exportKeyIntArrayToString({}), "{};");
}

TEST(FoldingTest, EveryVietnameseLetterFoldsToItsPlainLetter) {
    struct Case {
        const char* letters;
        char plain;
    };
    const Case rows[] = {
        {"áàảãạăắằẳẵặâấầẩẫậ", 'a'}, {"ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬ", 'A'}, {"đ", 'd'}, {"Đ", 'D'},
        {"éèẻẽẹêếềểễệ", 'e'},       {"ÉÈẺẼẸÊẾỀỂỄỆ", 'E'},       {"íìỉĩị", 'i'}, {"ÍÌỈĨỊ", 'I'},
        {"óòỏõọôốồổỗộơớờởỡợ", 'o'}, {"ÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢ", 'O'}, {"úùủũụưứừửữự", 'u'},
        {"ÚÙỦŨỤƯỨỪỬỮỰ", 'U'},       {"ýỳỷỹỵ", 'y'},             {"ÝỲỶỸỴ", 'Y'},
    };
    // Letters in each row above, in the same order. They are written out because each letter takes
    // several bytes in UTF-8, so the length of the string does not give the count.
    const size_t counts[] = {17, 17, 1, 1, 11, 11, 5, 5, 17, 17, 11, 11, 5, 5};
    for (size_t r = 0; r < std::size(rows); ++r) {
        std::string expected(counts[r], rows[r].plain);
        EXPECT_EQ(CharacterUtils::formatVietnameseWordToEnglishWord(rows[r].letters), expected) << rows[r].letters;
    }
}

TEST(FoldingTest, WordsFoldAndOtherBytesPassUnchanged) {
    struct Case {
        const char* text;
        const char* folded;
    };
    // Only precomposed Vietnamese letters are folded. A separate combining accent and accented
    // letters of other languages keep their bytes.
    const Case cases[] = {
        {"Đường Việt", "Duong Viet"},
        {"Hello, world 123!", "Hello, world 123!"},
        {"", ""},
        {"a\xcc\x81", "a\xcc\x81"},  // decomposed: base letter plus combining acute
        {"ñ ü ß", "ñ ü ß"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterUtils::formatVietnameseWordToEnglishWord(c.text), c.folded) << c.text;
        // The same folding is offered under two names, and both have to agree on each input.
        EXPECT_EQ(StringUtils::formatVietnameseWordToEnglishWorld(c.text), c.folded) << c.text;
    }
}

TEST(ArrayUtilsTest, RemoveAndCopyAcrossListsAndVectors) {
    std::vector<int> v = {1, 2, 1, 3};
    // All equal elements go, not just the first, and the result tells whether there were any.
    EXPECT_TRUE(ArrayUtils::removeElement(v, 1));
    EXPECT_EQ(v, (std::vector<int>{2, 3}));
    EXPECT_FALSE(ArrayUtils::removeElement(v, 9));

    std::list<int> l = {5, 6, 7, 6, 8};
    // The two containers may be of different kinds, and values that do not occur, such as 42, are
    // ignored.
    ArrayUtils::removeElements(l, std::vector<int>{6, 8, 42});
    EXPECT_EQ(l, (std::list<int>{5, 7}));

    // The target's old content {2, 3} is replaced, not extended.
    ArrayUtils::copyArray(v, l);
    EXPECT_EQ(v, (std::vector<int>{5, 7}));
}

TEST(FileHelperTest, PathPieces) {
    struct Case {
        const char* path;
        const char* noExt;
        const char* fileName;
        const char* dir;
    };
    // Only the last extension is cut, and a dot in a folder name is not one, so "dir.v2/file"
    // stays whole. The folder comes back without its closing slash, and is empty when the path has
    // none.
    const Case cases[] = {
        {"tmx/level12.tmx", "tmx/level12", "level12.tmx", "tmx"},
        {"a/b/c.tar.gz", "a/b/c.tar", "c.tar.gz", "a/b"},
        {"plain", "plain", "plain", ""},
        {"dir.v2/file", "dir.v2/file", "file", "dir.v2"},
        {"dir/", "dir/", "", "dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileHelper::RemoveFileExt(c.path), c.noExt) << c.path;
        EXPECT_EQ(FileHelper::RetreiveFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(FileHelper::RemoveFileName(c.path), c.dir) << c.path;
    }
    EXPECT_EQ(FileHelper::getNumberOnFileName("level12.tmx"), 12);
    // The first run of digits counts, so the 45 is ignored. A name without digits gives 0, and a
    // number too large for an int stops at INT_MAX.
    EXPECT_EQ(FileHelper::getNumberOnFileName("w3_l45"), 3);
    EXPECT_EQ(FileHelper::getNumberOnFileName("none"), 0);
    EXPECT_EQ(FileHelper::getNumberOnFileName("n99999999999"), INT_MAX);
}

namespace {

qe::Node* box(float width, const qe::Vec2& anchor) {
    qe::Node* n = qe::Node::create();
    n->setContentSize(qe::Size(width, 10));
    n->setAnchorPoint(anchor);
    // An arbitrary height that the layout must leave as it is, since it places nodes along x only.
    n->setPositionY(7);
    return n;
}

} // namespace

class LayoutTest : public qbtest::EngineTest {};

TEST_F(LayoutTest, CentresARowThatFits) {
    // The null entry takes no width and is passed over. The different anchors check that nodes are
    // placed by their left edge and not by their position.
    std::vector<qe::Node*> row = {box(10, qe::Vec2::ANCHOR_MIDDLE), nullptr, box(20, qe::Vec2::ANCHOR_MIDDLE),
                                  box(30, qe::Vec2::ANCHOR_BOTTOM_LEFT)};
    LayoutHelper::layoutNodesWidthInRectWithoutScale(qe::Rect(100, 0, 100, 50), row);
    // Row of 60 in a rect of 100 starting at 100: starts at 120.
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), 125);
    // The second box spans 130 to 150, so its middle is at 140. The third starts at 150 and is
    // anchored at its left edge, so its position is 150 itself.
    EXPECT_FLOAT_EQ(row[2]->getPositionX(), 140);
    EXPECT_FLOAT_EQ(row[3]->getPositionX(), 150);
    EXPECT_FLOAT_EQ(row[3]->getPositionY(), 7);
}

TEST_F(LayoutTest, PullsAnOverlongRowTogetherUntilItFits) {
    std::vector<qe::Node*> row = {box(40, qe::Vec2::ANCHOR_MIDDLE), box(40, qe::Vec2::ANCHOR_MIDDLE),
                                  box(40, qe::Vec2::ANCHOR_MIDDLE)};
    row[1]->setScale(0.5f);  // 20 wide on screen
    // 100 wide in 90: steps of 2 points, 5 steps; row becomes 90.
    LayoutHelper::layoutNodesWidthInRectWithoutScale(qe::Rect(0, 0, 90, 50), row);
    // Each of the two gaps gives up 5 points. The boxes start at 0, 35 and 50 with widths 40, 20
    // and 40, which puts their middles at 20, 45 and 70 and the right edge at 90.
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), 20);
    EXPECT_FLOAT_EQ(row[1]->getPositionX(), 45);
    EXPECT_FLOAT_EQ(row[2]->getPositionX(), 70);
    // The row is fitted by overlapping alone, so scales set beforehand count towards the width but
    // are not changed.
    EXPECT_FLOAT_EQ(row[1]->getScale(), 0.5f);
}
