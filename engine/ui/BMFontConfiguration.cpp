/*
 * Loads bitmap fonts from text .fnt files and answers glyph and kerning lookups. A file's text is
 * cut into lines, each line into a tag with key/value pairs, and the tag decides which members are
 * filled. The first bad line ends the parse with a logged reason, and a font also needs an
 * accepted "common" and "page" line to count as loaded. Loaded fonts are shared through a cache
 * keyed by full path, while those made directly from content stay out of it.
 */
#include "engine/ui/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace qe {

namespace {

// Glyph sizes beyond this are taken for a damaged file (pixels).
constexpr int kMaxGlyphSide = 8192;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Newline is absent because parse has already cut the text there; '\r' is included so that lines
// ending in "\r\n" read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

size_t skipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && isBlank(s[i])) ++i;
    return i;
}

size_t wordEnd(const std::string& s, size_t i) {
    while (i < s.size() && !isBlank(s[i]) && s[i] != '=') ++i;
    return i;
}

// Splits `tag key=value key="quoted value" ...`; blanks may surround '='.
// Words without a value are skipped. False on an unterminated quote.
bool tokenize(const std::string& line, std::string& tag, Pairs& pairs) {
    // For example, `char id=65 x = 3 letter="A B"` gives the tag "char" and the pairs id/65, x/3
    // and letter/A B.
    size_t i = skipBlanks(line, 0);
    size_t end = wordEnd(line, i);
    tag = line.substr(i, end - i);
    i = end;
    while ((i = skipBlanks(line, i)) < line.size()) {
        end = wordEnd(line, i);
        std::string key = line.substr(i, end - i);
        i = skipBlanks(line, end);
        // The word is already behind i, so dropping one that has no value still moves the loop on.
        if (i >= line.size() || line[i] != '=') {
            if (key.empty()) ++i;  // a stray '=' run
            continue;
        }
        i = skipBlanks(line, i + 1);
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // An unquoted value runs to the next blank, so it may itself contain '='.
            size_t valueEnd = i;
            while (valueEnd < line.size() && !isBlank(line[valueEnd])) ++valueEnd;
            value = line.substr(i, valueEnd - i);
            i = valueEnd;
        }
        pairs.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// When a key is repeated on a line, the first one wins. The pointer is into `pairs` and lives no
// longer than it does.
const std::string* find(const Pairs& pairs, const char* key) {
    for (const auto& p : pairs)
        if (p.first == key) return &p.second;
    return nullptr;
}

bool toInt(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over.
    if (begin < end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    // The whole text must be used up: "12px" stops at 'p' and is refused, as are an empty text and
    // a number too large for int.
    return result.ec == std::errc() && result.ptr == end;
}

// Typed access to one line's pairs that logs file, line and tag on failure. It holds only
// references, so it must not outlive the parseLine call that makes it.
struct Reader {
    const std::string& file;
    int lineNumber;
    const Pairs& pairs;
    const std::string& tag;

    // Absent keys keep `out`; present ones must be integers.
    bool optional(const char* key, int& out) const {
        const std::string* value = find(pairs, key);
        if (!value) return true;
        if (toInt(*value, out)) return true;
        logDebug("bitmap font %s line %d: %s %s=\"%s\" is not a whole number", file.c_str(), lineNumber, tag.c_str(),
                 key, value->c_str());
        return false;
    }
    bool required(const char* key, int& out) const {
        if (!find(pairs, key)) {
            logDebug("bitmap font %s line %d: %s has no %s", file.c_str(), lineNumber, tag.c_str(), key);
            return false;
        }
        return optional(key, out);
    }
};

std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> fonts;
    return fonts;
}

bool startsWith(const std::string& s, size_t at, const char* prefix) { return s.compare(at, std::strlen(prefix), prefix) == 0; }

// The binary and XML forms are not read; say so rather than failing on their bytes.
bool refuseOtherFormats(const std::string& text, const std::string& file) {
    if (startsWith(text, 0, "BMF")) {
        logDebug("bitmap font %s: binary .fnt files are not supported (export the text format)", file.c_str());
        return true;
    }
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (startsWith(text, first, "<?xml") || startsWith(text, first, "<font"))) {
        logDebug("bitmap font %s: XML .fnt files are not supported (export the text format)", file.c_str());
        return true;
    }
    return false;
}

} // namespace

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fntFile);
    // Keying by full path lets different spellings of one file share an entry. The lookup comes
    // before the not-found test, so a font asked for by its cached full path is still served if
    // the file no longer resolves.
    const std::string& key = fullPath.empty() ? fntFile : fullPath;
    auto found = cache().find(key);
    if (found != cache().end()) return found->second.get();
    if (fullPath.empty()) {
        logDebug("bitmap font %s: file not found", fntFile.c_str());
        return nullptr;
    }
    std::string text = files->getStringFromFile(fntFile);
    if (text.empty()) {
        logDebug("bitmap font %s: file empty or unreadable", fntFile.c_str());
        return nullptr;
    }
    BMFontConfiguration* font = createWithContent(text, fntFile);
    // Failures are not cached, so the next request tries the file again.
    if (font) cache().emplace(key, font);
    return font;
}

BMFontConfiguration* BMFontConfiguration::createWithContent(const std::string& text, const std::string& fntFile) {
    auto* font = new BMFontConfiguration();
    // Must be set before parse, whose messages name the file.
    font->_fntFile = fntFile;
    return createWith(font, font->parse(text));
}

// Drops only the cache's own references; the next getOrLoad reads the file anew.
void BMFontConfiguration::purgeCache() { cache().clear(); }

// The page image is looked for beside the font file: "fonts/big.fnt" with page "big.png" gives
// "fonts/big.png". Without a slash the page name is returned alone.
std::string BMFontConfiguration::getPagePath() const {
    size_t slash = _fntFile.find_last_of('/');
    return slash == std::string::npos ? _pageFile : _fntFile.substr(0, slash + 1) + _pageFile;
}

const BMFontGlyph* BMFontConfiguration::getGlyph(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    if (_kernings.empty()) return 0;
    // The pair is packed with the first character in the high 32 bits, so order matters: 65,86
    // becomes 0x0000004100000056, and 86,65 is a different entry. parseLine must build its keys
    // the same way.
    auto it = _kernings.find(static_cast<uint64_t>(first) << 32 | second);
    return it == _kernings.end() ? 0 : it->second;
}

bool BMFontConfiguration::parse(const std::string& content) {
    // A UTF-8 byte order mark would otherwise hide the format signatures and become part of the
    // first tag.
    std::string text = startsWith(content, 0, "\xEF\xBB\xBF") ? content.substr(3) : content;
    if (refuseOtherFormats(text, _fntFile)) return false;
    bool haveCommon = false, havePage = false;
    size_t start = 0;
    // The <= lets a text ending in a newline yield one last empty line, which parseLine accepts;
    // start then passes the size and the loop ends.
    for (int lineNumber = 1; start <= text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (!parseLine(text.substr(start, end - start), lineNumber, haveCommon, havePage)) return false;
        start = end + 1;
    }
    if (!haveCommon) {
        logDebug("bitmap font %s: no \"common\" line", _fntFile.c_str());
        return false;
    }
    if (!havePage) {
        logDebug("bitmap font %s: no \"page\" line", _fntFile.c_str());
        return false;
    }
    return true;
}

// Returns false only for a line that must stop the load. Blank lines and tags not handled below
// pass without effect, and the two flags are set only once their line has passed its checks.
bool BMFontConfiguration::parseLine(const std::string& line, int lineNumber, bool& haveCommon, bool& havePage) {
    std::string tag;
    Pairs pairs;
    if (!tokenize(line, tag, pairs)) {
        logDebug("bitmap font %s line %d: unterminated quote", _fntFile.c_str(), lineNumber);
        return false;
    }
    Reader read{_fntFile, lineNumber, pairs, tag};
    if (tag == "info") {
        if (const std::string* face = find(pairs, "face")) _face = *face;
    } else if (tag == "common") {
        // Stays 1 when the line does not mention pages, which then passes the check below.
        int pages = 1;
        if (!read.required("lineHeight", _lineHeight) || !read.optional("base", _base) ||
            !read.optional("pages", pages))
            return false;
        if (_lineHeight <= 0) {
            logDebug("bitmap font %s line %d: lineHeight %d is not positive", _fntFile.c_str(), lineNumber, _lineHeight);
            return false;
        }
        if (pages != 1) {
            logDebug("bitmap font %s line %d: %d pages (one page is supported)", _fntFile.c_str(), lineNumber, pages);
            return false;
        }
        haveCommon = true;
    } else if (tag == "page") {
        int id = 0;
        if (!read.optional("id", id)) return false;
        const std::string* file = find(pairs, "file");
        if (id != 0 || !file || file->empty()) {
            logDebug("bitmap font %s line %d: page %d without a file (one page, id 0, is supported)", _fntFile.c_str(),
                     lineNumber, id);
            return false;
        }
        _pageFile = *file;
        havePage = true;
    } else if (tag == "char") {
        int id = 0;
        BMFontGlyph g;
        if (!read.required("id", id) || !read.optional("x", g.x) || !read.optional("y", g.y) ||
            !read.optional("width", g.width) || !read.optional("height", g.height) ||
            !read.optional("xoffset", g.xOffset) || !read.optional("yoffset", g.yOffset) ||
            !read.optional("xadvance", g.xAdvance))
            return false;
        // Zero width or height is allowed, so a glyph may have nothing to draw. Offsets and
        // advance are not checked here and may be negative.
        if (id < 0 || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.width > kMaxGlyphSide ||
            g.height > kMaxGlyphSide) {
            logDebug("bitmap font %s line %d: char %d has a bad rectangle (%d,%d %dx%d)", _fntFile.c_str(), lineNumber,
                     id, g.x, g.y, g.width, g.height);
            return false;
        }
        // A repeated id replaces the earlier glyph.
        _glyphs[static_cast<uint32_t>(id)] = g;
    } else if (tag == "kerning") {
        int first = 0, second = 0, amount = 0;
        if (!read.required("first", first) || !read.required("second", second) || !read.required("amount", amount))
            return false;
        if (first < 0 || second < 0) {
            logDebug("bitmap font %s line %d: kerning pair %d,%d is not a character", _fntFile.c_str(), lineNumber,
                     first, second);
            return false;
        }
        // Both ids are known to be non-negative here, so the casts keep their values and the
        // halves of the key cannot overlap. The amount may be negative, which draws the pair
        // closer.
        _kernings[static_cast<uint64_t>(first) << 32 | static_cast<uint32_t>(second)] = amount;
    }
    return true;
}

} // namespace qe
