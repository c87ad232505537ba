#pragma once
// The glyph table of a bitmap font in the AngelCode text format, read once
// per file and shared by every label drawn in it. All numbers are pixels of
// the font's page picture; glyph rectangles are measured from the page's
// top-left corner, y down.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace qe {

struct BMFontGlyph {
    int x = 0, y = 0;  // top-left corner in the page
    int width = 0, height = 0;
    int xOffset = 0;  // from the pen to the glyph's left edge
    int yOffset = 0;  // from the line's top down to the glyph's top edge
    int xAdvance = 0;  // pen move after the glyph
};

class BMFontConfiguration : public Ref {
public:
    // The font in that file (read through FileUtils), parsed on first use
    // and kept by name. Null, with the file and the reason through
    // logDebug, when the file is missing, binary, XML or malformed.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    // Parses .fnt text without caching; `fntFile` names it in messages and
    // is the folder the page file is taken from.
    static BMFontConfiguration* createWithContent(const std::string& text, const std::string& fntFile);
    // Forgets every cached font (labels keep the ones they use).
    static void purgeCache();

    const std::string& getFace() const { return _face; }
    int getLineHeight() const { return _lineHeight; }
    // From the line's top down to the common baseline.
    int getBase() const { return _base; }
    // The page picture as the font names it, and joined to the font's folder.
    const std::string& getPageFile() const { return _pageFile; }
    std::string getPagePath() const;

    // Null when the font has no glyph for the code point.
    const BMFontGlyph* getGlyph(uint32_t codePoint) const;
    // Extra pen move between the pair (pixels, usually negative); 0 when none.
    int getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    size_t getKerningCount() const { return _kernings.size(); }

private:
    BMFontConfiguration() = default;
    [[nodiscard]] bool parse(const std::string& text);
    [[nodiscard]] bool parseLine(const std::string& line, int lineNumber, bool& haveCommon, bool& havePage);

    std::string _fntFile;
    std::string _face;
    int _lineHeight = 0;
    int _base = 0;
    std::string _pageFile;
    std::unordered_map<uint32_t, BMFontGlyph> _glyphs;
    std::unordered_map<uint64_t, int> _kernings;  // key: first << 32 | second
};

} // namespace qe
