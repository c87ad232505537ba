/*
 * Renders the fonts of a style table, each as a glyph page 512 pixels wide with matching .fnt
 * text. The characters are first measured on a throwaway surface and placed in rows, which fixes
 * the page height; then they are drawn on a page of that size with the same font settings, and
 * last the boxes are printed as text. The Glyph list carries the layout through all three steps,
 * so picture and metrics describe the same boxes.
 */
#include "tools/assetgen/Fonts.h"

#include "tools/assetgen/Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Printable ASCII, 95 characters, each a single byte in UTF-8, so a two-byte string is enough to
// draw one.
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kPageWidth = 512;
constexpr int kGlyphGap = 2;

struct FontStyle {
    std::string fnt;  // without extension
    bool inSheet;
    double size;      // pixels
    bool bold;
    Rgb top, bottom;  // fill gradient over the cap height
    Rgb line;
    double lineWidth;  // 0: no outline
    bool shadow;
    int leading;  // pixels added to the line height, half above the glyphs and half below
};

std::vector<FontStyle> styles() {
    using namespace palette;
    // The rows are filled by position, so a field added in the middle of FontStyle shifts the
    // values after it in these rows.
    return {
        // HUD counters, coin totals, editor percentages; kept small, as the
        // status row must fit a 4:3 screen with a three-digit coin count. The
        // HUD hangs its clock half a count's line height under the pause
        // button: the leading keeps the clock's digits clear of the button.
        {"images/font_number_1", true, 25, true, white, hex(0xffe58a), outline, 5, true, 16},
        // level-start banner: lives and throwing stars
        {"images/font_number_2", true, 40, true, white, hex(0xbfe8ff), outline, 6, true, 0},
        // stage numbers on the map badges (light badge face)
        {"images/font_number_3", true, 36, true, hex(0x8a4b2a), hex(0x5a2a1a), white, 5, false, 0},
        // gift timer, watch-video amount
        {"images/font_number_4", true, 30, true, white, hex(0xffd0e6), outline, 5, false, 0},
        // gem count on the map bar
        {"images/font_number_5", true, 34, true, white, hex(0x9af0ff), outline, 6, true, 0},
        // gem counter in the shops
        {"images/font_number_6", true, 34, true, hex(0xdffbff), cyan, outline, 6, true, 0},
        // upgrade values (now, next)
        {"images/font_number_7", true, 28, true, hex(0xfff6b0), gold, outline, 5, true, 0},
        // reward amounts, gem packs
        {"images/font_number_9", true, 46, true, hex(0xfff6b0), orange, outline, 7, true, 0},
        // gem shop prices
        {"images/font_number_10", true, 28, true, white, hex(0xc8ffb0), hex(0x2a6a2a), 5, false, 0},
        // HUD clock, banner level and time
        {"images/font_number_11", true, 44, true, hex(0xfff6b0), orange, outline, 7, true, 0},
        // pop-up messages on the cream board
        {"images/font_words", true, 30, true, hex(0x5a3a6a), hex(0x3b2340), cream, 0, false, 0},
        // app names on the white promotion tabs
        {"promo/promo_font", false, 28, true, hex(0x3a86ff), hex(0x2a4aa0), white, 0, false, 0},
    };
}

// The box x, y, w, h is a place on the page; xoffset and yoffset lead from the pen position and
// the top of the line to the box. A width of 0 marks a glyph with nothing to draw.
struct Glyph {
    int code;
    int x = 0, y = 0, w = 0, h = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

// One pixel is enough because nothing is drawn here, only measured. The caller must destroy both
// the context and the surface.
cairo_t* measuringContext(const FontStyle& st, cairo_surface_t** surface) {
    *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(*surface);
    useFont(cr, st.bold);
    cairo_set_font_size(cr, st.size);
    return cr;
}

BitmapFont render(const FontStyle& st) {
    cairo_surface_t* ms = nullptr;
    cairo_t* m = measuringContext(st, &ms);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    // Half of the outline lies outside the letter, so the box grows by that much, by room for the
    // shadow and by one spare pixel. Width 5 with a shadow gives ceil(2.5 + 3) + 1 = 7.
    const int pad = static_cast<int>(std::ceil(st.lineWidth / 2 + (st.shadow ? 3 : 0))) + 1;
    // Half the leading goes above the baseline here and all of it into the line height, which
    // leaves the other half below: 16 gives 8 and 8.
    const int ascent = static_cast<int>(std::ceil(fe.ascent)) + st.leading / 2;
    const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + st.leading;

    std::vector<Glyph> glyphs;
    int x = kGlyphGap, y = kGlyphGap, rowH = 0;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const char s[2] = {static_cast<char>(c), 0};
        cairo_text_extents_t e;
        cairo_text_extents(m, s, &e);
        Glyph g;
        g.code = c;
        // Half the outline width is added so that the rims of neighbouring letters do not overlap
        // as much.
        g.xadvance = static_cast<int>(std::lround(e.x_advance + st.lineWidth * 0.5));
        // The space keeps its advance but gets no box and takes no room on the page.
        if (c != ' ') {
            const int x0 = static_cast<int>(std::floor(e.x_bearing)) - pad;
            // The bearing is negative above the baseline, so ascent plus bearing is the distance
            // from the top of the line down to the letter. With ascent 40, bearing -20 and pad 7
            // the box starts at 13.
            const int y0 = static_cast<int>(std::floor(ascent + e.y_bearing)) - pad;
            const int x1 = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad;
            const int y1 = static_cast<int>(std::ceil(ascent + e.y_bearing + e.height)) + pad + (st.shadow ? 2 : 0);
            g.w = x1 - x0;
            g.h = y1 - y0;
            g.xoffset = x0;
            g.yoffset = y0;
            // Starts a new row below the tallest box so far when this one would cross the right
            // edge: at x 490 a box 30 wide ends at 522 with its gap, past 512.
            if (x + g.w + kGlyphGap > kPageWidth) {
                x = kGlyphGap;
                y += rowH + kGlyphGap;
                rowH = 0;
            }
            g.x = x;
            g.y = y;
            x += g.w + kGlyphGap;
            rowH = std::max(rowH, g.h);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(m);
    cairo_surface_destroy(ms);
    // The last row was never closed by a wrap, so its height is added here.
    const int pageH = y + rowH + kGlyphGap;

    BitmapFont font;
    font.fntName = st.fnt + ".fnt";
    font.pageName = st.fnt + ".png";
    font.inSheet = st.inSheet;
    font.page.name = font.pageName;
    font.page.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageWidth, pageH);
    cairo_t* cr = cairo_create(font.page.surface);
    useFont(cr, st.bold);
    cairo_set_font_size(cr, st.size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Glyph& g : glyphs) {
        if (g.w == 0) continue;
        const char s[2] = {static_cast<char>(g.code), 0};
        // Undoes the offsets so that the ink lands inside its box. With g.y 2, yoffset 13 and
        // ascent 40 the baseline is at 29, and a letter 20 high starts at 9, the pad of 7 below
        // the box's top.
        const double penX = g.x - g.xoffset, baseY = g.y - g.yoffset + ascent;
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.w, g.h);
        cairo_clip(cr);
        // The shadow goes first so that the letter covers it; it is the same shape, moved down by
        // 2.5 pixels.
        if (st.shadow) {
            cairo_move_to(cr, penX, baseY + 2.5);
            cairo_text_path(cr, s);
            setColor(cr, palette::outline, 0.45);
            cairo_set_line_width(cr, st.lineWidth);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        }
        cairo_move_to(cr, penX, baseY);
        cairo_text_path(cr, s);
        // The fill that follows covers the inner half of this stroke, so an outline of 5 shows
        // about 2.5 pixels around the letter. The path has to survive the stroke for that fill.
        if (st.lineWidth > 0) {
            setColor(cr, st.line);
            cairo_set_line_width(cr, st.lineWidth);
            cairo_stroke_preserve(cr);
        }
        // The blend ends at the baseline; parts below it, as in "g", keep the bottom colour
        // because cairo extends gradients with their end colours.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, baseY - fe.ascent * 0.75, 0, baseY);
        cairo_pattern_add_color_stop_rgb(grad, 0, st.top.r, st.top.g, st.top.b);
        cairo_pattern_add_color_stop_rgb(grad, 1, st.bottom.r, st.bottom.g, st.bottom.b);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(font.page.surface);

    const std::string face = st.bold ? "DejaVu Sans Bold" : "DejaVu Sans";
    // The page entry holds the bare file name, as page and .fnt share a folder:
    // "promo/promo_font.png" becomes "promo_font.png".
    const std::string file = font.pageName.substr(font.pageName.rfind('/') + 1);
    char buf[512];
    // The base value is the same ascent that the yoffsets were measured with, top leading
    // included; changing one alone would shift the text vertically.
    std::snprintf(buf, sizeof buf,
                  "info face=\"%s\" size=%d bold=%d italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=%d,%d outline=%d\n"
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
                  "page id=0 file=\"%s\"\nchars count=%zu\n",
                  face.c_str(), static_cast<int>(st.size), st.bold ? 1 : 0, kGlyphGap, kGlyphGap,
                  static_cast<int>(st.lineWidth), lineHeight, ascent, kPageWidth, pageH, file.c_str(), glyphs.size());
    font.fntText = buf;
    for (const Glyph& g : glyphs) {
        std::snprintf(buf, sizeof buf,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      g.code, g.x, g.y, g.w, g.h, g.xoffset, g.yoffset, g.xadvance);
        font.fntText += buf;
    }
    return font;
}

} // namespace

// The page surfaces are not destroyed here; they pass to the caller with the fonts.
std::vector<BitmapFont> renderFonts() {
    std::vector<BitmapFont> out;
    for (const auto& st : styles()) out.push_back(render(st));
    return out;
}

} // namespace assetgen
