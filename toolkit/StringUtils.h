#pragma once
// Text splitting, case mapping and number formatting.

#include <string>
#include <vector>

namespace diff {

class StringUtils {
public:
    // Cuts the text at every separator and appends the pieces in order,
    // empty ones included ("2." gives 2 and 0; "" gives one piece). Numbers
    // are parsed strictly (DataTypeHelper): a malformed piece reads as 0.
    // An empty separator appends the whole text as one piece.
    static void split(const std::string& text, const std::string& separator, std::vector<int>& out);
    static void split(const std::string& text, const std::string& separator, std::vector<float>& out);
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);

    // ASCII letters only.
    static std::string str_tolower(const std::string& text);
    static std::string str_toupper(const std::string& text);

    // The value rounded to a whole number with `separator` between groups of
    // three digits (1234567 gives "1,234,567"); "0" for zero.
    static std::string formatNumber(double value, char separator);
    static std::string stringFrom(unsigned long value);
    // The decimal text; when abbreviating, thousands, millions and billions
    // are written with suffixes[0], [1], [2] and `decimals` decimals,
    // truncated ("1.5K"). Tiers without a suffix are not abbreviated.
    static std::string formatMoney(double value, bool abbreviate, const std::string& suffixes, int decimals);

    // Same folding as CharacterUtils::formatVietnameseWordToEnglishWord.
    static std::string formatVietnameseWordToEnglishWorld(const std::string& text);
};

} // namespace diff
