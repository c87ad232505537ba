#pragma once
// A line or block of text drawn in a bitmap font (AngelCode text .fnt) as
// one batch of glyph quads. The glyph page may be a picture of its own or a
// sprite frame packed in a sheet. Sizes are design points; font numbers
// (image offset) are texture pixels. The anchor defaults to the middle;
// colour and opacity apply to every glyph and cascade to children.

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

class BMFontConfiguration;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // A label without a font: shows nothing until setBMFontFilePath.
    static Label* create();
    // The font file is read through FileUtils. Its page is taken from the
    // sprite-frame cache when a frame has the page's name (the font's folder
    // joined to the page file, else the bare page file), otherwise from the
    // picture file beside the font. `imageOffset` (pixels) moves every glyph
    // rectangle inside the page's texture; zero with a sprite-frame page
    // means the frame's origin. `maxLineWidth` (points, 0 = none) wraps
    // lines at spaces. Null when the font or its page cannot be loaded.
    static Label* createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f,
                                   const Vec2& imageOffset = Vec2::ZERO);

    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                                TextHAlignment hAlignment, float maxLineWidth, const Vec2& imageOffset);

    // --- Font --------------------------------------------------------------
    // Switches font (parsed fonts are cached); on failure the label keeps
    // its font and false is returned.
    bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _fontFile; }
    Texture2D* getTexture() const { return _texture; }

    // --- Text --------------------------------------------------------------
    // UTF-8; '\n' starts a new line. Characters the font lacks are skipped.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters of the text (code points), drawn or not.
    int getStringLength() const { return static_cast<int>(_codePoints.size()); }
    int getStringNumLines() const { return _lineCount; }

    // --- Layout ------------------------------------------------------------
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    // Places the text block inside a dimension height taller than the text.
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // Points; 0 lets lines grow. Words longer than a line are cut.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // A fixed box (points) the text is aligned in; a zero side follows the text.
    // A non-zero width also wraps like a maximum line width.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Points between line tops; the font's own line height until set.
    void setLineHeight(float height);
    float getLineHeight() const;

    // --- Glyphs --------------------------------------------------------------
    // The drawn glyphs in text order (spaces and missing characters have none).
    int getLetterCount() const { return static_cast<int>(_quads.size()); }
    // A drawn glyph's box in the label's space (points); zero for a bad index.
    Rect getLetterRect(int index) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    ~Label() override;

protected:
    Label();
    // Lays the glyphs out again and updates the content size.
    void updateContent();

private:
    struct PlacedGlyph {
        uint32_t codePoint;
        float penX;  // pixels from the line's start
        int line;
    };
    bool resolvePage(BMFontConfiguration* font, const Vec2& imageOffset, Texture2D*& texture, Vec2& offset) const;
    float lineHeightInPixels() const;
    float wrapWidthInPixels() const;
    std::vector<std::vector<uint32_t>> breakLines() const;
    void wrapParagraph(const std::vector<uint32_t>& paragraph, float maxWidth,
                       std::vector<std::vector<uint32_t>>& lines) const;
    float measure(const std::vector<uint32_t>& line) const;
    void buildQuads(const std::vector<std::vector<uint32_t>>& lines);

    BMFontConfiguration* _font = nullptr;  // retained
    Texture2D* _texture = nullptr;         // retained
    std::string _fontFile;
    Vec2 _imageOffset;  // pixels, as resolved for the page
    std::string _text;
    std::vector<uint32_t> _codePoints;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _maxLineWidth = 0.f;
    Size _dimensions;
    float _lineHeight = 0.f;  // points; 0 = the font's
    int _lineCount = 0;
    // Glyph quads in the label's space (points), colours filled in when drawn.
    std::vector<V2F_C4B_T2F_Quad> _quads;
    std::vector<V2F_C4B_T2F_Quad> _drawQuads;
};

} // namespace qe
