/*
 * Cuts text into numbers or strings, maps the case of bytes and writes numbers for display. The
 * three split overloads share one template that finds the pieces and passes them to a converter,
 * which appends to the caller's vector without clearing it. formatNumber and formatMoney print
 * through snprintf into a local buffer, and no state is kept between calls.
 */
#include "toolkit/StringUtils.h"

#include "toolkit/CharacterUtils.h"
#include "toolkit/DataTypeHelper.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace diff {

namespace {

constexpr size_t kDigitGroup = 3;
constexpr int kMaxMoneyDecimals = 6;

template <typename Convert>
void splitInto(const std::string& text, const std::string& separator, Convert convert) {
    // With an empty separator, find matches at start without moving on, so the loop below would
    // never end.
    if (separator.empty()) {
        convert(text);
        return;
    }
    size_t start = 0;
    while (true) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            convert(text.substr(start));
            return;
        }
        convert(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::string mapBytes(const std::string& text, int (*map)(int)) {
    std::string out = text;
    // tolower and toupper are undefined for negative values other than EOF, so a byte above 127
    // has to pass through unsigned char first.
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
}

std::string groupDigits(const std::string& digits, char separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in "1234567" before i
        // = 1 (6 left) and i = 4 (3 left). The test on i keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % kDigitGroup == 0) out.push_back(separator);
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace

void StringUtils::split(const std::string& text, const std::string& separator, std::vector<int>& out) {
    splitInto(text, separator, [&out](const std::string& piece) { out.push_back(DataTypeHelper::intFromString(piece)); });
}

void StringUtils::split(const std::string& text, const std::string& separator, std::vector<float>& out) {
    splitInto(text, separator,
              [&out](const std::string& piece) { out.push_back(DataTypeHelper::floatFromString(piece)); });
}

void StringUtils::split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    splitInto(text, separator, [&out](const std::string& piece) { out.push_back(piece); });
}

std::string StringUtils::str_tolower(const std::string& text) { return mapBytes(text, std::tolower); }

std::string StringUtils::str_toupper(const std::string& text) { return mapBytes(text, std::toupper); }

std::string StringUtils::formatNumber(double value, char separator) {
    if (value == 0.0) return "0";
    char digits[400];
    // The sign is left off here, else groupDigits would count it as a digit and turn -123 into
    // "-,123". The largest double prints 309 digits, which fits the buffer.
    std::snprintf(digits, sizeof(digits), "%.0f", std::fabs(value));
    std::string grouped = groupDigits(digits, separator);
    // "-0" would read oddly: tiny negatives round to plain zero.
    if (value < 0 && grouped != "0") return "-" + grouped;
    return grouped;
}

std::string StringUtils::stringFrom(unsigned long value) { return std::to_string(value); }

std::string StringUtils::formatMoney(double value, bool abbreviate, const std::string& suffixes, int decimals) {
    static const double kTiers[] = {1e3, 1e6, 1e9};
    char text[400];
    int tier = -1;
    if (abbreviate)
        for (int t = 0; t < 3 && static_cast<size_t>(t) < suffixes.size(); ++t)
            if (std::fabs(value) >= kTiers[t]) tier = t;
    if (tier < 0) {
        std::snprintf(text, sizeof(text), "%.0f", value);
        return text;
    }
    // snprintf takes a negative precision as none given and prints six decimals, so it is raised
    // to 0.
    int places = decimals < 0 ? 0 : (decimals > kMaxMoneyDecimals ? kMaxMoneyDecimals : decimals);
    double scale = std::pow(10.0, places);
    // Cut before printing because %.*f rounds: 1999 with one decimal goes 1.999, 19.99, 19, 1.9
    // and not 2.0.
    double shortened = std::trunc(value / kTiers[tier] * scale) / scale;
    std::snprintf(text, sizeof(text), "%.*f%c", places, shortened, suffixes[static_cast<size_t>(tier)]);
    return text;
}

std::string StringUtils::formatVietnameseWordToEnglishWorld(const std::string& text) {
    return CharacterUtils::formatVietnameseWordToEnglishWord(text);
}

} // namespace diff
