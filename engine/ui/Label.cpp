/*
 * Turns UTF-8 text into textured glyph quads and hands them to the renderer as one batch. Text is
 * decoded to code points, split into paragraphs, wrapped by measured width and then placed as
 * quads in the label's own space. Setters that change the font, text or layout finish in
 * updateContent(), which rebuilds the quads and the content size; draw() only transforms and
 * colours the stored result. Layout runs in texture pixels, the unit of the font's numbers, and is
 * converted to points when quads and sizes are stored.
 */
#include "engine/ui/Label.h"

#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"

#include <algorithm>

namespace qe {

namespace {

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kNewLine = 0x0A;
constexpr uint32_t kReplacement = 0xFFFD;

// Texture pixels per design point: layout multiplies incoming points by it and divides by it on
// the way out.
float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

// Bad bytes become U+FFFD, which no font of ours has, so they are skipped.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes; 0 marks a stray
        // continuation or an invalid lead. For E2 82 AC, extra is 2 and the mask below is 0x0F, so
        // cp goes 0x2, 0x82, 0x20AC.
        size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        // The length test keeps a sequence cut off at the end of the text from being read past it.
        bool ok = extra > 0 && i + extra < text.size();
        uint32_t cp = c & (0x3Fu >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = cp << 6 | (next & 0x3Fu);
        }
        out.push_back(ok ? cp : kReplacement);
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

void trimTrailingSpaces(std::vector<uint32_t>& line) {
    while (!line.empty() && line.back() == kSpace) line.pop_back();
}

Vec2 transformPoint(const AffineTransform& t, const Vec2& p) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

} // namespace

Label::Label() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label::~Label() {
    releaseAndNull(_font);
    releaseAndNull(_texture);
}

Label* Label::create() {
    auto* label = new Label();
    return createWith(label, label->init());
}

Label* Label::createWithBMFont(const std::string& bmfontFilePath, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    return createWith(label, label->initWithBMFont(bmfontFilePath, text, hAlignment, maxLineWidth, imageOffset));
}

bool Label::init() {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Label::initWithBMFont(const std::string& bmfontFilePath, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth, const Vec2& imageOffset) {
    if (!init()) return false;
    _hAlignment = hAlignment;
    _maxLineWidth = std::max(0.f, maxLineWidth);
    // The fields are set directly, not through the setters, so the text is laid out once, when the
    // font is set below.
    _text = text;
    _codePoints = decodeUtf8(text);
    return setBMFontFilePath(bmfontFilePath, imageOffset);
}

// --- Font -------------------------------------------------------------------

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset) {
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(bmfontFilePath);
    if (!font) return false;
    Texture2D* texture = nullptr;
    Vec2 offset;
    if (!resolvePage(font, imageOffset, texture, offset)) return false;
    // Members change only after both the font and its page are resolved, so each early return
    // above leaves the old font, texture, offset and quads in step.
    setRetained(_font, font);
    setRetained(_texture, texture);
    _fontFile = bmfontFilePath;
    _imageOffset = offset;
    updateContent();
    return true;
}

// Sheets pack the pages as frames named like the page picture, so a frame
// of that name wins over a picture file of the same name.
bool Label::resolvePage(BMFontConfiguration* font, const Vec2& imageOffset, Texture2D*& texture, Vec2& offset) const {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frames->getSpriteFrameByName(font->getPagePath());
    if (!frame) frame = frames->getSpriteFrameByName(font->getPageFile());
    if (frame) {
        // Glyph rectangles are only shifted by an offset, never turned, so a rotated frame could
        // not be addressed.
        if (frame->isRotated()) {
            logDebug("bitmap font page %s: the sprite frame is rotated in its sheet (pages must be upright)",
                     font->getPagePath().c_str());
            return false;
        }
        texture = frame->getTexture();
        // A non-zero offset replaces the frame's origin; it is not added to it. With a frame at
        // (100, 40) and no offset given, a glyph at x 12 in the page is read from x 112 of the
        // sheet.
        offset = imageOffset == Vec2::ZERO ? frame->getRectInPixels().origin : imageOffset;
        return texture != nullptr;
    }
    texture = TextureCache::getInstance()->addImage(font->getPagePath());
    if (!texture) {
        logDebug("bitmap font page %s: neither a sprite frame nor a loadable picture", font->getPagePath().c_str());
        return false;
    }
    offset = imageOffset;
    return true;
}

// --- Text and layout ----------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _codePoints = decodeUtf8(text);
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }

// Sets both fields before a single layout, where calling the two separate setters could cost two.
void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    if (_hAlignment == hAlignment) return;
    _hAlignment = hAlignment;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    if (_vAlignment == vAlignment) return;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    _maxLineWidth = std::max(0.f, maxLineWidth);
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(0.f, height);
    updateContent();
}

float Label::getLineHeight() const { return lineHeightInPixels() / contentScale(); }

// A height set on the label is in points and gets scaled; the font's own is already in pixels. At
// scale 2, a set height of 20 gives 40 here.
float Label::lineHeightInPixels() const {
    if (_lineHeight > 0.f) return _lineHeight * contentScale();
    return _font ? static_cast<float>(_font->getLineHeight()) : 0.f;
}

// A fixed box width takes precedence over the maximum line width. A result of 0 turns wrapping off
// in wrapParagraph().
float Label::wrapWidthInPixels() const {
    float width = _dimensions.width > 0.f ? _dimensions.width : _maxLineWidth;
    return width * contentScale();
}

// The index counts quads, not characters: in "a b" the letter b has index 1 when the space has no
// picture.
Rect Label::getLetterRect(int index) const {
    if (index < 0 || index >= getLetterCount()) return Rect::ZERO;
    const V2F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(index)];
    return Rect(q.bl.position, Size(q.tr.position.x - q.bl.position.x, q.tr.position.y - q.bl.position.y));
}

void Label::updateContent() {
    _quads.clear();
    _lineCount = 0;
    // Font and texture are set together, so past this check buildQuads() can use both.
    if (!_font) {
        setContentSize(Size::ZERO);
        return;
    }
    buildQuads(breakLines());
}

// The advance width: where the pen stands after the last glyph.
float Label::measure(const std::vector<uint32_t>& line) const {
    float pen = 0.f;
    uint32_t previous = 0;
    bool havePrevious = false;
    for (uint32_t cp : line) {
        const BMFontGlyph* g = _font->getGlyph(cp);
        // A missing character takes no width and leaves `previous` alone, so its neighbours are
        // kerned as a pair. buildQuads() moves its pen by the same rules; the two must stay alike
        // or alignment and wrapping will not match what is drawn.
        if (!g) continue;
        if (havePrevious) pen += static_cast<float>(_font->getKerning(previous, cp));
        pen += static_cast<float>(g->xAdvance);
        previous = cp;
        havePrevious = true;
    }
    return pen;
}

std::vector<std::vector<uint32_t>> Label::breakLines() const {
    std::vector<std::vector<uint32_t>> lines;
    if (_codePoints.empty()) return lines;
    float maxWidth = wrapWidthInPixels();
    std::vector<uint32_t> paragraph;
    // Runs one step past the end so that the last paragraph is flushed like those ended by a
    // newline. "a\n" therefore gives two lines, the second one empty.
    for (size_t i = 0; i <= _codePoints.size(); ++i) {
        if (i < _codePoints.size() && _codePoints[i] != kNewLine) {
            paragraph.push_back(_codePoints[i]);
            continue;
        }
        wrapParagraph(paragraph, maxWidth, lines);
        paragraph.clear();
    }
    return lines;
}

// Greedy: a word goes on the line when it fits; the spaces before a word
// that moves to the next line are dropped. A word wider than a whole line is
// cut between characters.
void Label::wrapParagraph(const std::vector<uint32_t>& p, float maxWidth,
                          std::vector<std::vector<uint32_t>>& lines) const {
    if (maxWidth <= 0.f || measure(p) <= maxWidth) {
        lines.push_back(p);
        trimTrailingSpaces(lines.back());
        return;
    }
    // `lines` already holds earlier paragraphs, so this mark tells whether the current one has
    // produced a line yet.
    const size_t firstLine = lines.size();
    std::vector<uint32_t> line;
    bool lineHasWord = false;
    size_t i = 0;
    while (i < p.size()) {
        size_t spaces = i;
        while (i < p.size() && p[i] == kSpace) ++i;
        size_t word = i;
        while (i < p.size() && p[i] != kSpace) ++i;
        if (word == i) break;  // only trailing spaces left
        // Leading spaces of the paragraph are kept; those at a wrap are not.
        bool keepSpaces = lineHasWord || lines.size() == firstLine;
        // With 10-pixel characters and a limit of 50, "aa bbb cc" first takes "aa"; "aa bbb"
        // measures 60, so "aa" is pushed and "bbb" starts anew; "bbb cc" is again 60, which gives
        // three lines.
        std::vector<uint32_t> candidate = line;
        candidate.insert(candidate.end(), p.begin() + static_cast<long>(keepSpaces ? spaces : word),
                         p.begin() + static_cast<long>(i));
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            lineHasWord = true;
            continue;
        }
        if (lineHasWord) {
            lines.push_back(line);
            line.clear();
            lineHasWord = false;
            // This cannot loop forever: on the retry lineHasWord is false, so the word is either
            // accepted or cut below.
            i = word;  // the word starts the next line
            continue;
        }
        std::vector<uint32_t> piece;
        for (uint32_t cp : candidate) {
            piece.push_back(cp);
            // Requiring more than one character puts at least one on each line, even when the
            // limit is narrower than a glyph. With 10-pixel characters and a limit of 35,
            // "abcdefgh" becomes "abc", "def" and a remainder "gh", which stays open for the next
            // word.
            if (piece.size() > 1 && measure(piece) > maxWidth) {
                piece.pop_back();
                lines.push_back(piece);
                piece.assign(1, cp);
            }
        }
        line = std::move(piece);
        lineHasWord = true;
    }
    // A paragraph made only of spaces too wide for the limit still yields one empty line, so its
    // height is kept.
    if (lineHasWord || lines.size() == firstLine) lines.push_back(line);
    for (size_t k = firstLine; k < lines.size(); ++k) trimTrailingSpaces(lines[k]);
}

void Label::buildQuads(const std::vector<std::vector<uint32_t>>& lines) {
    const float scale = contentScale();
    const float lineHeight = lineHeightInPixels();
    std::vector<float> widths;
    float textWidth = 0.f;
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        textWidth = std::max(textWidth, widths.back());
    }
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    const float boxWidth = _dimensions.width > 0.f ? _dimensions.width * scale : textWidth;
    const float boxHeight = _dimensions.height > 0.f ? _dimensions.height * scale : textHeight;
    // The y of the first line's top, measured up from the bottom of the box. For a box of 100 and
    // text of 60 it is 100 for TOP, 80 for CENTER and 60 for BOTTOM. Text taller than the box
    // sticks out below, on both sides or above, respectively.
    float top = boxHeight;
    if (_vAlignment == TextVAlignment::CENTER) top -= (boxHeight - textHeight) * 0.5f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = textHeight;

    const float texWidth = static_cast<float>(_texture->getPixelsWide());
    const float texHeight = static_cast<float>(_texture->getPixelsHigh());
    for (size_t n = 0; n < lines.size(); ++n) {
        float lineTop = top - lineHeight * static_cast<float>(n);
        float start = 0.f;
        if (_hAlignment == TextHAlignment::CENTER) start = (boxWidth - widths[n]) * 0.5f;
        if (_hAlignment == TextHAlignment::RIGHT) start = boxWidth - widths[n];
        float pen = 0.f;
        uint32_t previous = 0;
        bool havePrevious = false;
        for (uint32_t cp : lines[n]) {
            const BMFontGlyph* g = _font->getGlyph(cp);
            if (!g) continue;
            if (havePrevious) pen += static_cast<float>(_font->getKerning(previous, cp));
            previous = cp;
            havePrevious = true;
            // Glyphs without a picture, typically the space, get no quad but still advance the pen
            // below.
            if (g->width > 0 && g->height > 0) {
                float x0 = (start + pen + static_cast<float>(g->xOffset)) / scale;
                // Font offsets run down from the line's top while y grows upward in the label,
                // hence the subtraction. At scale 2, a line top of 80, offset 10 and height 20
                // give y1 = 35 and y0 = 25.
                float y1 = (lineTop - static_cast<float>(g->yOffset)) / scale;
                float x1 = x0 + static_cast<float>(g->width) / scale;
                float y0 = y1 - static_cast<float>(g->height) / scale;
                float u0 = (_imageOffset.x + static_cast<float>(g->x)) / texWidth;
                float v0 = (_imageOffset.y + static_cast<float>(g->y)) / texHeight;
                float u1 = u0 + static_cast<float>(g->width) / texWidth;
                float v1 = v0 + static_cast<float>(g->height) / texHeight;
                V2F_C4B_T2F_Quad q;
                // The page's v grows downward, so the bottom corners take v1 and the top ones v0.
                // White is a placeholder that draw() replaces in its own copy.
                q.bl = {Vec2(x0, y0), Color4B::WHITE, {u0, v1}};
                q.br = {Vec2(x1, y0), Color4B::WHITE, {u1, v1}};
                q.tl = {Vec2(x0, y1), Color4B::WHITE, {u0, v0}};
                q.tr = {Vec2(x1, y1), Color4B::WHITE, {u1, v0}};
                _quads.push_back(q);
            }
            pen += static_cast<float>(g->xAdvance);
        }
    }
    _lineCount = static_cast<int>(lines.size());
    // Also reached with no lines: empty text keeps a fixed box at its size, and otherwise the
    // content size is zero.
    setContentSize(Size(boxWidth / scale, boxHeight / scale));
}

// --- Drawing ------------------------------------------------------------------

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!_texture || _quads.empty() || _displayedOpacity == 0) return;
    Color4B color(_displayedColor, _displayedOpacity);
    // Working in a second buffer leaves the local quads intact for the next frame and for
    // getLetterRect(), so moving or recolouring the label needs no new layout.
    _drawQuads.resize(_quads.size());
    for (size_t i = 0; i < _quads.size(); ++i) {
        const V2F_C4B_T2F_Quad& local = _quads[i];
        V2F_C4B_T2F_Quad& world = _drawQuads[i];
        world.bl = {transformPoint(transform, local.bl.position), color, local.bl.texCoord};
        world.br = {transformPoint(transform, local.br.position), color, local.br.texCoord};
        world.tl = {transformPoint(transform, local.tl.position), color, local.tl.texCoord};
        world.tr = {transformPoint(transform, local.tr.position), color, local.tr.texCoord};
    }
    renderer->addQuads(_texture, _drawQuads.data(), _drawQuads.size());
}

} // namespace qe
