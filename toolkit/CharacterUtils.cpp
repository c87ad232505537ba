/*
 * Converts between text and positions in a replaceable character table and, independently of that
 * table, folds accented Vietnamese letters to ASCII. Encoding and decoding read the same shared
 * table, so a position list gives back its text only while the table it was made with is
 * installed.
 */
#include "toolkit/CharacterUtils.h"


namespace {

// Gives 94 characters, with '!' at position 0 and 'A' at 32 (code 65 - 33).
std::string defaultCharacterTable() {
    constexpr char kFirstPrintable = '!';
    constexpr char kLastPrintable = '~';
    std::string table;
    for (char c = kFirstPrintable; c <= kLastPrintable; ++c) table.push_back(c);
    return table;
}

// Built on the first call, so it is ready whenever it is first needed. The reference is mutable
// because setCharacterTable assigns through it; references handed out earlier then show the new
// content.
std::string& characterTable() {
    static std::string table = defaultCharacterTable();
    return table;
}

struct FoldRow {
    char plain;
    const char* letters;  // space-separated UTF-8 letters
};

// Precomposed letters only; decomposed forms (base letter plus combining
// mark) are left alone.
const FoldRow kFoldRows[] = {
    {'a', "á à ả ã ạ ă ắ ằ ẳ ẵ ặ â ấ ầ ẩ ẫ ậ"},
    {'A', "Á À Ả Ã Ạ Ă Ắ Ằ Ẳ Ẵ Ặ Â Ấ Ầ Ẩ Ẫ Ậ"},
    {'d', "đ"},
    {'D', "Đ"},
    {'e', "é è ẻ ẽ ẹ ê ế ề ể ễ ệ"},
    {'E', "É È Ẻ Ẽ Ẹ Ê Ế Ề Ể Ễ Ệ"},
    {'i', "í ì ỉ ĩ ị"},
    {'I', "Í Ì Ỉ Ĩ Ị"},
    {'o', "ó ò ỏ õ ọ ô ố ồ ổ ỗ ộ ơ ớ ờ ở ỡ ợ"},
    {'O', "Ó Ò Ỏ Õ Ọ Ô Ố Ồ Ổ Ỗ Ộ Ơ Ớ Ờ Ở Ỡ Ợ"},
    {'u', "ú ù ủ ũ ụ ư ứ ừ ử ữ ự"},
    {'U', "Ú Ù Ủ Ũ Ụ Ư Ứ Ừ Ử Ữ Ự"},
    {'y', "ý ỳ ỷ ỹ ỵ"},
    {'Y', "Ý Ỳ Ỷ Ỹ Ỵ"},
};

struct FoldPattern {
    std::string letter;
    char plain;
};

std::vector<FoldPattern> buildFoldPatterns() {
    std::vector<FoldPattern> patterns;
    for (const FoldRow& row : kFoldRows) {
        std::string letters = row.letters;
        size_t start = 0;
        while (start < letters.size()) {
            size_t end = letters.find(' ', start);
            // The last letter of a row has no space after it. For a one-letter row, end becomes
            // the string's size and start then moves past it, which ends the loop.
            if (end == std::string::npos) end = letters.size();
            patterns.push_back({letters.substr(start, end - start), row.plain});
            start = end + 1;
        }
    }
    return patterns;
}

const std::vector<FoldPattern>& foldPatterns() {
    static const std::vector<FoldPattern> patterns = buildFoldPatterns();
    return patterns;
}

} // namespace

void CharacterUtils::setCharacterTable(const std::string& table) { characterTable() = table; }

const std::string& CharacterUtils::getCharacterTable() { return characterTable(); }

std::string CharacterUtils::genCharset(const std::vector<int>& positions) {
    const std::string& table = characterTable();
    std::string text;
    text.reserve(positions.size());
    for (int p : positions)
        if (p >= 0 && static_cast<size_t>(p) < table.size()) text.push_back(table[static_cast<size_t>(p)]);
    return text;
}

std::vector<int> CharacterUtils::genCharsetIndex(const std::string& text) {
    const std::string& table = characterTable();
    std::vector<int> positions;
    for (char c : text) {
        // The lookup goes byte by byte. With the default table "A b" gives 32, 65: the space is
        // not in the table, so decoding returns "Ab".
        size_t p = table.find(c);
        if (p != std::string::npos) positions.push_back(static_cast<int>(p));
    }
    return positions;
}

std::string CharacterUtils::exportKeyIntArrayToString(const std::vector<int>& positions) {
    std::string text = "{";
    for (size_t i = 0; i < positions.size(); ++i) {
        // The comma goes before each number but the first, so an empty list gives "{};".
        if (i > 0) text += ",";
        text += std::to_string(positions[i]);
    }
    return text + "};";
}

// One left-to-right pass gives the same result as replacing row after row:
// the letters are whole characters, the rows do not overlap and the
// replacements are ASCII, so no replacement can create a new match.
std::string CharacterUtils::formatVietnameseWordToEnglishWord(const std::string& text) {
    const auto& patterns = foldPatterns();
    std::string folded;
    folded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Every pattern starts with a byte of 0x80 or more, so ASCII bytes can skip the search.
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const FoldPattern& p : patterns) {
                // compare stops at the end of the text, so a letter cut off there does not match
                // and its bytes are copied as they are.
                if (text.compare(i, p.letter.size(), p.letter) == 0) {
                    folded.push_back(p.plain);
                    i += p.letter.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Copies one byte and moves on. The remaining bytes of an unmatched UTF-8 character cannot
        // start a pattern, so the character comes out whole.
        if (!replaced) folded.push_back(text[i++]);
    }
    return folded;
}
