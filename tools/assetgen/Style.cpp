/*
 * A drawing kit on top of cairo: colour arithmetic and a palette, path builders, fills and
 * strokes, and outlined text. The path builders only append to the current path; shaded() fills it
 * and keeps it, stroke() uses it up, and body() joins the two. Text runs through useFont(), which
 * takes its face from a cache held per thread, and lettering() measures with textWidth() before it
 * draws. Helpers that paint shapes of their own, such as gloss() and eye(), expect an empty
 * current path, or they would paint what is left in it too.
 */
#include "tools/assetgen/Style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// The file name is appended directly, so the trailing slash is needed.
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Opens each face on first use and keeps it for later calls.
struct FontCache {
    FT_Library lib = nullptr;
    cairo_font_face_t* faces[4] = {};
    FontCache() { FT_Init_FreeType(&lib); }
    // Gives up only the cache's own references. A face that cairo still holds lives on and needs
    // the FreeType library, which is not closed here.
    ~FontCache() {
        for (auto* f : faces)
            if (f) cairo_font_face_destroy(f);
    }
    // The index must be 0 to 3: 1 is added for bold and 2 for condensed. A font that cannot be
    // opened ends the program.
    cairo_font_face_t* get(int index) {
        static const char* files[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                                       "DejaVuSansCondensed-Bold.ttf"};
        if (!faces[index]) {
            FT_Face face = nullptr;
            std::string path = std::string(kFontDir) + files[index];
            if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
                std::fprintf(stderr, "assetgen: cannot open font %s\n", path.c_str());
                std::exit(1);
            }
            faces[index] = cairo_ft_font_face_create_for_ft_face(face, 0);
            static const cairo_user_data_key_t key{};
            // Cairo does not take ownership of the FT_Face, which must outlive the cairo face. As
            // user data it is released when the last reference goes; the static key only serves as
            // a unique address.
            cairo_font_face_set_user_data(faces[index], &key, face,
                                          [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
        }
        return faces[index];
    }
};

FontCache& fonts() {
    // A FreeType library object must not be used by several threads at once without locking, so
    // each thread gets its own cache.
    thread_local FontCache cache;
    return cache;
}

// Without hinting, glyph shapes and advances grow in proportion to the size, which lettering()
// relies on when it shrinks text in one step. Grey antialiasing avoids coloured fringes on
// transparent pictures.
void setFontOptions(cairo_t* cr) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

} // namespace

// Takes 0xRRGGBB: 0xff8a2a gives 1.0, 138 / 255 = 0.54 and 42 / 255 = 0.16.
Rgb hex(unsigned v) { return Rgb{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }
Rgb mix(Rgb a, Rgb b, double k) { return Rgb{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k}; }
Rgb lighten(Rgb c, double k) { return mix(c, Rgb{1, 1, 1}, k); }
Rgb darken(Rgb c, double k) { return mix(c, Rgb{0, 0, 0}, k); }
void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace palette {
// These are set by calls to hex() at program start, so static objects in other source files should
// not read them while being constructed.
const Rgb outline = hex(0x3b2340);
const Rgb white = hex(0xffffff);
const Rgb cream = hex(0xfff1d0);
const Rgb yellow = hex(0xffd93b);
const Rgb gold = hex(0xf7b32b);
const Rgb orange = hex(0xff8a2a);
const Rgb red = hex(0xe8413c);
const Rgb pink = hex(0xff7eb6);
const Rgb purple = hex(0x9b5de5);
const Rgb blue = hex(0x3a86ff);
const Rgb sky = hex(0x8fd8ff);
const Rgb cyan = hex(0x35d0e0);
const Rgb teal = hex(0x20a39e);
const Rgb green = hex(0x4cc24a);
const Rgb lime = hex(0xa8e04b);
const Rgb brown = hex(0x9a5b34);
const Rgb tan = hex(0xe0b47a);
const Rgb grey = hex(0x9aa3b5);
const Rgb stone = hex(0x7d8597);
const Rgb dark = hex(0x2a2340);
} // namespace palette

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side: a 40 by 10 box with r = 20 gets 5 and becomes a
    // pill.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh, otherwise cairo would draw a line from the previous point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// The scale applies only while the path is built. cairo_restore() keeps the path but undoes the
// scale, so a later stroke has even width. Both radii must be non-zero, as cairo rejects a scale
// of 0.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn points the first tip upwards at rotation 0. Five points give
        // ten corners, 36 degrees apart, alternating between outer and inner radius.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Two mirrored curves: from the bottom tip up the left side to the notch, then down the right
// side. The tip lies 0.42 s below cy and the notch 0.3 s above it.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

// xy holds count pairs of x and y, thus 2 * count values.
void polygon(cairo_t* cr, const double* xy, int count) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < count; ++i) {
        if (i == 0) cairo_move_to(cr, xy[0], xy[1]);
        else cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    }
    cairo_close_path(cr);
}

// Fills the current path with a vertical gradient from a lighter to a darker base and keeps the
// path for an outline. The plain base colour sits at 45 percent: with y0 = 0 and y1 = 100, at y =
// 45.
void shaded(cairo_t* cr, Rgb base, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgb top = lighten(base, 0.35), bottom = darken(base, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// Clears the path, and leaves colour, width, join and cap set on the context.
void stroke(cairo_t* cr, double line, Rgb c) {
    setColor(cr, c);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void body(cairo_t* cr, Rgb base, double y0, double y1, double line) {
    shaded(cr, base, y0, y1);
    // shaded() kept the path, so without an outline it must be dropped here, or the next shape
    // would be added to it.
    if (line > 0) stroke(cr, line);
    else cairo_new_path(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_pattern_t* lin = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(lin, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(lin, 1, 1, 1, 1, alpha * 0.1);
    cairo_set_source(cr, lin);
    cairo_fill(cr);
    cairo_pattern_destroy(lin);
    cairo_restore(cr);
}

// The gradient is built in unit-circle space, so the scale stretches it with the ellipse and it
// reaches zero alpha exactly at the rim.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.05, 0.15, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0.15, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY) {
    ellipsePath(cr, cx, cy, r * 0.8, r);
    setColor(cr, palette::white);
    cairo_fill_preserve(cr);
    stroke(cr, std::max(1.5, r * 0.22));
    // A look of 1 moves the pupil by 0.3 r. Sideways it then reaches 0.3 + 0.45 = 0.75 r, still
    // within the white's 0.8 r.
    ellipsePath(cr, cx + lookX * r * 0.3, cy + lookY * r * 0.3, r * 0.45, r * 0.55);
    setColor(cr, palette::dark);
    cairo_fill(cr);
    ellipsePath(cr, cx + lookX * r * 0.3 - r * 0.15, cy + lookY * r * 0.3 - r * 0.22, r * 0.16, r * 0.16);
    setColor(cr, palette::white);
    cairo_fill(cr);
}

void useFont(cairo_t* cr, bool bold, bool condensed) {
    cairo_set_font_face(cr, fonts().get((condensed ? 2 : 0) + (bold ? 1 : 0)));
    setFontOptions(cr);
}

// Measures on a throwaway context, so the result ignores any transform on the caller's. It is the
// advance width, which counts side bearings and trailing spaces, not the inked width.
double textWidth(const std::string& text, double size, bool bold) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    useFont(cr, bold);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.x_advance;
}

void lettering(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
               const LetterStyle& st) {
    cairo_save(cr);
    useFont(cr, st.bold);
    double w = textWidth(text, size, st.bold);
    // The outline adds half its width on each side. With w = 200, a line of 10 and maxWidth = 110,
    // the size is halved and 100 + 10 just fits. maxWidth must exceed the line width; 0 or less
    // means no limit.
    if (maxWidth > 0 && w + st.lineWidth > maxWidth) {
        size *= (maxWidth - st.lineWidth) / w;
        w = textWidth(text, size, st.bold);
    }
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double x = cx - w / 2;
    // Converts the centre to a baseline, then lifts it slightly. With ascent 40, descent 10 and
    // size 50 it lies at cy + 15 - 3.
    const double y = cy + (fe.ascent - fe.descent) / 2 - size * 0.06;
    if (st.shadow) {
        cairo_move_to(cr, x, y + st.lineWidth * 0.6 + 2);
        cairo_text_path(cr, text.c_str());
        setColor(cr, palette::outline, 0.45);
        cairo_set_line_width(cr, st.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // Order matters: the outline is stroked first and the fill then covers its inner half, so
    // thick lines do not eat into the letters.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    setColor(cr, st.line);
    cairo_set_line_width(cr, st.lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient ends at the baseline; descenders below it take the bottom colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - fe.ascent * 0.8, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, st.top.r, st.top.g, st.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, st.bottom.r, st.bottom.g, st.bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

} // namespace assetgen
