#pragma once
// The house style: one palette, dark rounded outlines, top-lit gradients with
// a glossy highlight, soft ground shadows, and lettering with a thick outline.
// Every picture of the game is drawn with these, so they read as one set.

#include <cairo.h>

#include <string>

namespace assetgen {

struct Rgb {
    double r, g, b;
};

Rgb hex(unsigned v);
Rgb lighten(Rgb c, double k);  // towards white by k in 0..1
Rgb darken(Rgb c, double k);   // towards black by k in 0..1
Rgb mix(Rgb a, Rgb b, double k);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

namespace palette {
extern const Rgb outline;  // the one line colour of every sprite
extern const Rgb white, cream, yellow, gold, orange, red, pink, purple, blue, sky, cyan, teal,
    green, lime, brown, tan, grey, stone, dark;
} // namespace palette

// Line widths in pixels (art is at twice the design size).
constexpr double kOutline = 4.0;
constexpr double kThinOutline = 2.5;

// Paths (they replace the current path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void polygon(cairo_t* cr, const double* xy, int count);

// Fills the current path with a vertical gradient of `base` between y0 and y1
// (light on top, dark below) and strokes it with the outline colour.
void body(cairo_t* cr, Rgb base, double y0, double y1, double line = kOutline);
void shaded(cairo_t* cr, Rgb base, double y0, double y1);  // fill only, keeps the path
void stroke(cairo_t* cr, double line = kOutline, Rgb c = palette::outline);
// Soft white highlight ellipse, clipped to nothing: draw it after the body.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);
// Soft dark ellipse under a standing object.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);
void eye(cairo_t* cr, double cx, double cy, double r, double lookX = 0, double lookY = 0);

// Text drawn as lettering: thick outline, gradient fill, small drop shadow.
// The size shrinks so the text fits in maxWidth (when > 0).
struct LetterStyle {
    Rgb top = palette::white;
    Rgb bottom = palette::cream;
    Rgb line = palette::outline;
    double lineWidth = 6;
    bool bold = true;
    bool shadow = true;
};
void lettering(cairo_t* cr, const std::string& text, double cx, double cy, double size,
               double maxWidth, const LetterStyle& style);
double textWidth(const std::string& text, double size, bool bold);

// Sets a DejaVu face (thread-local FreeType faces) on the context.
void useFont(cairo_t* cr, bool bold, bool condensed = false);

} // namespace assetgen
