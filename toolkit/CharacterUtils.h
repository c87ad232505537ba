#pragma once
// Codec between texts and position lists in a character table, and folding
// of Vietnamese letters to plain Latin letters.
//
// The table is deployment data: the configuration installs it with
// setCharacterTable() before building any configured string. Until then the
// printable ASCII characters except the space, in code order, are used.

#include <string>
#include <vector>

class CharacterUtils {
public:
    static void setCharacterTable(const std::string& table);
    static const std::string& getCharacterTable();

    // The table characters at the given positions, in order; positions
    // outside the table are skipped.
    static std::string genCharset(const std::vector<int>& positions);
    // For each character of the text, its first position in the table;
    // characters missing from the table are skipped.
    static std::vector<int> genCharsetIndex(const std::string& text);
    // "{3,14};" for the list 3, 14: a position list as source text.
    static std::string exportKeyIntArrayToString(const std::vector<int>& positions);

    // Every precomposed Vietnamese letter (UTF-8) replaced by its plain
    // letter ("Đường" gives "Duong"); all other bytes pass unchanged.
    static std::string formatVietnameseWordToEnglishWord(const std::string& text);
};
