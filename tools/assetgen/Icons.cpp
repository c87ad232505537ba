/*
 * Draws icons, buttons and a panel as cairo vector shapes. Helpers lay down a path around a
 * centre, ink() fills and outlines it, and drawIcon() picks the combination for one Icon value;
 * roundButton() sets such an icon on a disc, while pillButton() carries a caption. Icon
 * coordinates are fractions of the size s, with y growing downwards, so a shape scales as a whole.
 * Parts are painted back to front, so the order of the calls decides what covers what.
 */
#include "tools/assetgen/Icons.h"

#include <cmath>

namespace assetgen {

namespace {

// Fill in `fill`, outline in the house colour, both scaled to the icon size.
void ink(cairo_t* cr, Rgb fill, double s) {
    // The path must survive the fill, because the outline follows the same edge.
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    // The floor of 2 pixels takes over below a size of about 29 and keeps small icons readable.
    stroke(cr, std::max(2.0, s * 0.07));
}

// Angle 0 points right. As y grows downwards, a positive angle turns clockwise: pi / 2 points down
// and -pi / 2 up.
void arrowPath(cairo_t* cr, double cx, double cy, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double p[] = {-0.42 * s, -0.14 * s, 0.02 * s, -0.14 * s, 0.02 * s, -0.36 * s, 0.44 * s, 0,
                        0.02 * s,  0.36 * s,  0.02 * s, 0.14 * s,  -0.42 * s, 0.14 * s};
    polygon(cr, p, 7);
    // Restoring the matrix does not disturb the path, which cairo has already transformed, so the
    // caller can ink it in its own coordinates.
    cairo_restore(cr);
}

// A ring from -63 to 243 degrees, 306 degrees in all, which leaves a gap of 54 degrees at the top.
// The arrowhead sits on the end at the upper right.
void circularArrow(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    const double r = s * 0.3, t = s * 0.11;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + t, -0.35 * M_PI, 1.35 * M_PI);
    // The inner arc runs backwards from where the outer one stopped, so the two close into a
    // single band between 0.19 s and 0.41 s from the centre.
    cairo_arc_negative(cr, cx, cy, r - t, 1.35 * M_PI, -0.35 * M_PI);
    cairo_close_path(cr);
    ink(cr, fill, s);
    // The middle of the band at its starting angle; the triangle is placed around this point and
    // inked second to cover the blunt end.
    const double ax = cx + r * std::cos(-0.35 * M_PI), ay = cy + r * std::sin(-0.35 * M_PI);
    const double p[] = {ax - s * 0.2, ay - s * 0.1, ax + s * 0.14, ay - s * 0.2, ax + s * 0.06, ay + s * 0.16};
    polygon(cr, p, 3);
    ink(cr, fill, s);
}

// Box and cone in one outline, ending just right of the centre so that sound waves have room
// beside it.
void speaker(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    const double p[] = {cx - s * 0.38, cy - s * 0.13, cx - s * 0.2, cy - s * 0.13, cx + s * 0.02, cy - s * 0.34,
                        cx + s * 0.02, cy + s * 0.34, cx - s * 0.2, cy + s * 0.13, cx - s * 0.38, cy + s * 0.13};
    polygon(cr, p, 6);
    ink(cr, fill, s);
}

void note(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    cairo_new_path(cr);
    const double p[] = {cx - s * 0.12, cy + s * 0.22, cx - s * 0.12, cy - s * 0.3, cx + s * 0.3, cy - s * 0.4,
                        cx + s * 0.3, cy + s * 0.12, cx + s * 0.2, cy + s * 0.12, cx + s * 0.2, cy - s * 0.2,
                        cx - s * 0.02, cy - s * 0.15, cx - s * 0.02, cy + s * 0.22};
    // The stems and beam are one outline, and the two note heads are added before a single ink
    // call.
    polygon(cr, p, 8);
    ellipsePath(cr, cx - s * 0.2, cy + s * 0.25, s * 0.13, s * 0.1);
    ellipsePath(cr, cx + s * 0.13, cy + s * 0.15, s * 0.13, s * 0.1);
    ink(cr, fill, s);
}

// One path is stroked twice, dark and wide, then red and narrow. At size 100 that is 20 and 10
// pixels, which leaves a dark rim of 5 on either side. It has to come after the icon it crosses
// out.
void slash(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.38);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, s * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::red);
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
}

void floppy(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    roundRect(cr, cx - s * 0.34, cy - s * 0.34, s * 0.68, s * 0.68, s * 0.08);
    ink(cr, fill, s);
    // The metal shutter hangs from the disk's top edge and the label sits in the lower half; both
    // go over the finished body.
    cairo_rectangle(cr, cx - s * 0.18, cy - s * 0.34, s * 0.36, s * 0.2);
    ink(cr, palette::grey, s);
    cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.04, s * 0.44, s * 0.24);
    ink(cr, palette::sky, s);
}

} // namespace

// A flat-topped stone that ends in a point, 0.9 s wide and 0.85 s high. The facet lines and the
// highlight are laid over the shaded body.
void gemShape(cairo_t* cr, double cx, double cy, double s, Rgb color) {
    const double p[] = {cx - s * 0.45, cy - s * 0.12, cx - s * 0.22, cy - s * 0.4, cx + s * 0.22, cy - s * 0.4,
                        cx + s * 0.45, cy - s * 0.12, cx, cy + s * 0.45};
    polygon(cr, p, 5);
    // The two heights are the top and bottom of the outline, so the shading spans the whole stone.
    body(cr, color, cy - s * 0.4, cy + s * 0.45, std::max(2.0, s * 0.07));
    // facets
    const double f[] = {cx - s * 0.45, cy - s * 0.12, cx + s * 0.45, cy - s * 0.12};
    // One line across the widest part and a V from it down to the tip, stroked together in a
    // darker, partly clear shade.
    cairo_move_to(cr, f[0], f[1]);
    cairo_line_to(cr, f[2], f[3]);
    cairo_move_to(cr, cx - s * 0.16, cy - s * 0.12);
    cairo_line_to(cr, cx, cy + s * 0.45);
    cairo_line_to(cr, cx + s * 0.16, cy - s * 0.12);
    setColor(cr, darken(color, 0.35), 0.6);
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    cairo_stroke(cr);
    // A slanted four-sided highlight on the upper left, between the top edge and the widest line.
    const double h[] = {cx - s * 0.3, cy - s * 0.14, cx - s * 0.17, cy - s * 0.34, cx - s * 0.02, cy - s * 0.34,
                        cx - s * 0.14, cy - s * 0.14};
    polygon(cr, h, 4);
    setColor(cr, palette::white, 0.7);
    cairo_fill(cr);
}

// Passing rx smaller than ry shows the coin turned towards its edge; equal radii show the full
// face.
void coinShape(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Taken from ry, so the outline keeps its thickness while the coin narrows.
    const double line = std::max(2.0, ry * 0.12);
    // The coin's thickness: a darker ellipse moved right by 0.12 rx and painted behind the face. A
    // coin narrower than its outline goes without it.
    if (rx > line) {
        ellipsePath(cr, cx + rx * 0.12, cy, rx, ry);
        setColor(cr, darken(palette::gold, 0.25));
        cairo_fill_preserve(cr);
        stroke(cr, line);
    }
    // The lower limit keeps a coin seen edge-on visible: with ry 50 the line is 6 and the half
    // width never drops below 4.8.
    ellipsePath(cr, cx, cy, std::max(rx, line * 0.8), ry);
    body(cr, palette::yellow, cy - ry, cy + ry, line);
    // The inner ring and the star need room, so a coin with ry 50 shows them only when rx is above
    // 20.
    if (rx > ry * 0.4) {
        ellipsePath(cr, cx, cy, rx * 0.68, ry * 0.68);
        setColor(cr, darken(palette::gold, 0.1));
        cairo_set_line_width(cr, line * 0.7);
        cairo_stroke(cr);
        starPath(cr, cx, cy, ry * 0.4, ry * 0.18, 5);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx / ry, 1);
        cairo_translate(cr, -cx, -cy);
        starPath(cr, cx, cy, ry * 0.4, ry * 0.18, 5);
        cairo_restore(cr);
        setColor(cr, lighten(palette::gold, 0.5));
        cairo_fill(cr);
    }
    gloss(cr, cx - rx * 0.25, cy - ry * 0.45, rx * 0.35, ry * 0.22, 0.6);
}

// Draws around (cx, cy) in a box of about s by s. The fill colour is the main colour for most
// icons, but Star, Gift, Gem, Heart and Coin do not use it. The save and restore keep line caps,
// widths and the rotation of the cross from reaching the caller.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb fill) {
    cairo_save(cr);
    switch (icon) {
    case Icon::Play:
    case Icon::Continue: {
        // The box reaches further right than left because a triangle's weight lies near its base;
        // centred by its box, it would look pushed to the left.
        const double p[] = {cx - s * 0.26, cy - s * 0.36, cx + s * 0.38, cy, cx - s * 0.26, cy + s * 0.36};
        polygon(cr, p, 3);
        ink(cr, fill, s);
        break;
    }
    case Icon::Pause:
        roundRect(cr, cx - s * 0.3, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
        roundRect(cr, cx + s * 0.1, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
        ink(cr, fill, s);
        break;
    case Icon::Left: arrowPath(cr, cx, cy, s, M_PI); ink(cr, fill, s); break;
    case Icon::Right: arrowPath(cr, cx, cy, s, 0); ink(cr, fill, s); break;
    case Icon::Up: arrowPath(cr, cx, cy, s, -M_PI / 2); ink(cr, fill, s); break;
    // The arrow is smaller and raised to make room for the tray. Its tip reaches 0.346 s below the
    // centre, past the tray's top at 0.3 s, so the tray must be inked second to cover it.
    case Icon::Download: arrowPath(cr, cx, cy - s * 0.05, s * 0.9, M_PI / 2); ink(cr, fill, s);
        roundRect(cr, cx - s * 0.36, cy + s * 0.3, s * 0.72, s * 0.12, s * 0.05); ink(cr, fill, s); break;
    case Icon::Throw: {
        // a spinning star-shaped throwing disc with motion lines
        for (int i = 0; i < 3; ++i) {
            // The lines get shorter downwards, 0.3, 0.24 and 0.18 of the size, and stay flush on
            // the left.
            roundRect(cr, cx - s * 0.46, cy - s * 0.2 + i * s * 0.18, s * 0.3 - i * s * 0.06, s * 0.07, s * 0.035);
            setColor(cr, fill, 0.85);
            cairo_fill(cr);
        }
        starPath(cr, cx + s * 0.1, cy, s * 0.34, s * 0.16, 4, 0.3);
        ink(cr, fill, s);
        ellipsePath(cr, cx + s * 0.1, cy, s * 0.08, s * 0.08);
        setColor(cr, palette::outline);
        cairo_fill(cr);
        break;
    }
    case Icon::Home: {
        const double p[] = {cx, cy - s * 0.4, cx + s * 0.4, cy - s * 0.02, cx + s * 0.28, cy - s * 0.02,
                            cx + s * 0.28, cy + s * 0.36, cx - s * 0.28, cy + s * 0.36, cx - s * 0.28, cy - s * 0.02,
                            cx - s * 0.4, cy - s * 0.02};
        polygon(cr, p, 7);
        ink(cr, fill, s);
        // The door ends 0.36 s below the centre, level with the foot of the walls.
        roundRect(cr, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.26, s * 0.04);
        ink(cr, palette::orange, s);
        break;
    }
    case Icon::Replay:
    case Icon::Reset: circularArrow(cr, cx, cy, s, fill); break;
    case Icon::Next: {
        // The two triangles overlap by 0.08 s and share one ink call.
        const double p[] = {cx - s * 0.36, cy - s * 0.32, cx + s * 0.06, cy, cx - s * 0.36, cy + s * 0.32};
        polygon(cr, p, 3);
        const double q[] = {cx - s * 0.02, cy - s * 0.32, cx + s * 0.4, cy, cx - s * 0.02, cy + s * 0.32};
        polygon(cr, q, 3);
        ink(cr, fill, s);
        break;
    }
    case Icon::Cross:
    case Icon::Exit: {
        // The origin moves to the centre first, so the upright plus sign of 12 corners turns by 45
        // degrees in place. The closing restore undoes both steps.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 4);
        cairo_new_path(cr);
        const double a = s * 0.4, b = s * 0.1;
        const double p[] = {-b, -a, b, -a, b, -b, a, -b, a, b, b, b, b, a, -b, a, -b, b, -a, b, -a, -b, -b, -b};
        polygon(cr, p, 12);
        ink(cr, fill, s);
        break;
    }
    case Icon::Check: {
        const double p[] = {cx - s * 0.4, cy, cx - s * 0.24, cy - s * 0.16, cx - s * 0.1, cy + s * 0.02,
                            cx + s * 0.26, cy - s * 0.36, cx + s * 0.42, cy - s * 0.2, cx - s * 0.1, cy + s * 0.34};
        polygon(cr, p, 6);
        ink(cr, fill, s);
        break;
    }
    case Icon::Sound:
    case Icon::NoSound:
        speaker(cr, cx - s * 0.06, cy, s, fill);
        if (icon == Icon::Sound) {
            for (int i = 0; i < 2; ++i) {
                // Without a fresh path, cairo would join the arc to any current point with a
                // straight line.
                cairo_new_path(cr);
                cairo_arc(cr, cx + s * 0.02, cy, s * (0.18 + 0.14 * i), -0.3 * M_PI, 0.3 * M_PI);
                setColor(cr, palette::outline);
                // Dark and wide first, then the fill colour at less than half the width, so the
                // wave gets a rim like the other shapes.
                cairo_set_line_width(cr, s * 0.13);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke_preserve(cr);
                setColor(cr, fill);
                cairo_set_line_width(cr, s * 0.06);
                cairo_stroke(cr);
            }
        } else {
            slash(cr, cx, cy, s);
        }
        break;
    case Icon::Music:
    case Icon::NoMusic:
        note(cr, cx, cy, s, fill);
        if (icon == Icon::NoMusic) slash(cr, cx, cy, s);
        break;
    case Icon::Star: starPath(cr, cx, cy + s * 0.03, s * 0.44, s * 0.2); ink(cr, palette::yellow, s); break;
    case Icon::Social: {
        // two friends in a speech bubble: a social page, without anyone's logo
        roundRect(cr, cx - s * 0.42, cy - s * 0.36, s * 0.84, s * 0.6, s * 0.16);
        // The tail starts inside the bubble, whose lower edge is at 0.24 s, and sticks out to 0.42
        // s.
        const double p[] = {cx - s * 0.2, cy + s * 0.2, cx - s * 0.26, cy + s * 0.42, cx + s * 0.02, cy + s * 0.22};
        polygon(cr, p, 3);
        ink(cr, fill, s);
        for (int i = 0; i < 2; ++i) {
            const double x = cx - s * 0.14 + i * s * 0.28;
            ellipsePath(cr, x, cy - s * 0.14, s * 0.08, s * 0.08);
            // The smaller size only thins the outline: at s 100 it is 4.2 pixels instead of 7, so
            // it does not swamp these small figures.
            ink(cr, palette::blue, s * 0.6);
            cairo_new_path(cr);
            // From pi to 2 pi the arc passes over the top, and closing the path adds the flat
            // lower edge of the shoulders.
            cairo_arc(cr, x, cy + s * 0.1, s * 0.13, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            ink(cr, palette::blue, s * 0.6);
        }
        break;
    }
    case Icon::More:
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row, so i = 3 is the tile at the
            // lower right, the yellow one. Steps of 0.4 s with tiles of 0.32 s leave gaps of 0.08
            // s.
            roundRect(cr, cx - s * 0.36 + (i % 2) * s * 0.4, cy - s * 0.36 + (i / 2) * s * 0.4, s * 0.32, s * 0.32,
                      s * 0.08);
            ink(cr, i == 3 ? palette::yellow : fill, s);
        }
        break;
    case Icon::Control: {
        roundRect(cr, cx - s * 0.44, cy - s * 0.22, s * 0.88, s * 0.46, s * 0.2);
        ink(cr, fill, s);
        // Two bars with the same centre make the direction pad; they are filled without an
        // outline, so no line shows where they cross.
        roundRect(cr, cx - s * 0.32, cy - s * 0.04, s * 0.2, s * 0.07, 1);
        roundRect(cr, cx - s * 0.255, cy - s * 0.11, s * 0.07, s * 0.21, 1);
        setColor(cr, palette::outline);
        cairo_fill(cr);
        ellipsePath(cr, cx + s * 0.18, cy - s * 0.06, s * 0.06, s * 0.06);
        setColor(cr, palette::red);
        cairo_fill(cr);
        ellipsePath(cr, cx + s * 0.3, cy + s * 0.05, s * 0.06, s * 0.06);
        setColor(cr, palette::green);
        cairo_fill(cr);
        break;
    }
    case Icon::Save: floppy(cr, cx, cy, s, fill); break;
    case Icon::NoSave: floppy(cr, cx, cy, s, fill); slash(cr, cx, cy, s); break;
    case Icon::Cart: {
        const double p[] = {cx - s * 0.42, cy - s * 0.3, cx - s * 0.26, cy - s * 0.3, cx - s * 0.16, cy + s * 0.12,
                            cx + s * 0.34, cy + s * 0.12, cx + s * 0.42, cy - s * 0.2, cx - s * 0.2, cy - s * 0.2};
        polygon(cr, p, 6);
        ink(cr, fill, s);
        ellipsePath(cr, cx - s * 0.1, cy + s * 0.3, s * 0.08, s * 0.08);
        ellipsePath(cr, cx + s * 0.26, cy + s * 0.3, s * 0.08, s * 0.08);
        ink(cr, fill, s);
        break;
    }
    case Icon::Gift: {
        roundRect(cr, cx - s * 0.36, cy - s * 0.08, s * 0.72, s * 0.46, s * 0.05);
        ink(cr, palette::pink, s);
        roundRect(cr, cx - s * 0.42, cy - s * 0.22, s * 0.84, s * 0.17, s * 0.05);
        ink(cr, palette::pink, s);
        // The ribbon runs from the top of the lid to the foot of the box, so it must follow both;
        // the bow comes last.
        cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.22, s * 0.14, s * 0.6);
        ink(cr, palette::yellow, s);
        ellipsePath(cr, cx - s * 0.15, cy - s * 0.3, s * 0.14, s * 0.09);
        ellipsePath(cr, cx + s * 0.15, cy - s * 0.3, s * 0.14, s * 0.09);
        ink(cr, palette::yellow, s);
        break;
    }
    case Icon::Plus:
        roundRect(cr, cx - s * 0.38, cy - s * 0.11, s * 0.76, s * 0.22, s * 0.06);
        ink(cr, fill, s);
        roundRect(cr, cx - s * 0.11, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06);
        ink(cr, fill, s);
        roundRect(cr, cx - s * 0.09, cy - s * 0.09, s * 0.18, s * 0.18, 0);
        setColor(cr, fill);
        cairo_fill(cr);
        break;
    case Icon::Video: {
        roundRect(cr, cx - s * 0.42, cy - s * 0.26, s * 0.6, s * 0.52, s * 0.1);
        ink(cr, fill, s);
        const double p[] = {cx + s * 0.2, cy - s * 0.06, cx + s * 0.44, cy - s * 0.22, cx + s * 0.44, cy + s * 0.22,
                            cx + s * 0.2, cy + s * 0.06};
        polygon(cr, p, 4);
        ink(cr, fill, s);
        const double q[] = {cx - s * 0.2, cy - s * 0.12, cx + s * 0.02, cy, cx - s * 0.2, cy + s * 0.12};
        polygon(cr, q, 3);
        setColor(cr, palette::red);
        cairo_fill(cr);
        break;
    }
    case Icon::Gem: gemShape(cr, cx, cy, s * 0.9); break;
    case Icon::Heart: heartPath(cr, cx, cy + s * 0.05, s * 0.9); ink(cr, palette::red, s); break;
    case Icon::Coin: coinShape(cr, cx, cy, s * 0.38, s * 0.38); break;
    case Icon::Later: {
        ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
        ink(cr, fill, s);
        // Both hands are one line through the centre, one pointing straight up and the shorter one
        // to the lower right.
        cairo_move_to(cr, cx, cy - s * 0.26);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + s * 0.18, cy + s * 0.1);
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, s * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    }
    }
    cairo_restore(cr);
}

// A raised disc: shadow, dark base, coloured face, inner ring, gloss and icon. For 100 by 100
// pixels r is 47 and the face spans 3 to 93 in height while the base reaches 98, so 5 pixels of
// the side show below.
void roundButton(cairo_t* cr, double w, double h, Rgb color, Icon icon) {
    const double cx = w / 2, r = std::min(w, h) / 2 - 3, cy = h / 2 - 2;
    groundShadow(cr, cx, cy + r * 0.92, r * 0.85, r * 0.18, 0.3);
    ellipsePath(cr, cx, cy + 4, r, r - 1);
    setColor(cr, darken(color, 0.4));
    cairo_fill_preserve(cr);
    stroke(cr, kOutline);
    ellipsePath(cr, cx, cy, r, r - 2);
    body(cr, color, cy - r, cy + r, kOutline);
    ellipsePath(cr, cx, cy, r - 7, r - 9);
    setColor(cr, lighten(color, 0.25), 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.15, cy - r * 0.52, r * 0.6, r * 0.3, 0.5);
    // The icon is sized from the radius, so it keeps its proportion to the disc on buttons of
    // other sizes.
    drawIcon(cr, icon, cx, cy + 1, r * 1.15);
}

// The dark base ends at h - 3 and the face at h - 9, which leaves 6 pixels of side visible below.
// The height must be well above 12, or the face vanishes.
void pillButton(cairo_t* cr, double w, double h, Rgb color, const std::string& caption) {
    const double r = (h - 10) / 2;
    roundRect(cr, 3, 7, w - 6, h - 10, r);
    setColor(cr, darken(color, 0.4));
    cairo_fill_preserve(cr);
    stroke(cr, kOutline);
    roundRect(cr, 3, 3, w - 6, h - 12, r);
    body(cr, color, 3, h - 9, kOutline);
    gloss(cr, w / 2, 3 + (h - 12) * 0.28, (w - 6) * 0.42, (h - 12) * 0.18, 0.5);
    LetterStyle st;
    // The lower limit of 4 pixels applies to buttons less than 50 high.
    st.lineWidth = std::max(4.0, h * 0.08);
    // The width limit leaves out both rounded ends: a button 200 by 70 has r = 30 and 140 pixels
    // for the caption.
    lettering(cr, caption, w / 2, (h - 9) / 2 + 3, h * 0.42, w - 2 * r, st);
}

// Paints the rim as a full panel and covers its middle with a lighter one, leaving a border of 11
// pixels. Width and height must be above 28, or nothing is left for the inner part.
void boardPanel(cairo_t* cr, double w, double h, Rgb rim, Rgb fill, double radius) {
    roundRect(cr, 3, 3, w - 6, h - 6, radius);
    body(cr, rim, 3, h - 3, kOutline);
    roundRect(cr, 14, 14, w - 28, h - 28, radius * 0.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 14, 0, h - 14);
    const Rgb a = lighten(fill, 0.3), b = darken(fill, 0.06);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so it can be released here, while the
    // kept path still serves the outline.
    cairo_pattern_destroy(g);
    stroke(cr, 3, darken(rim, 0.45));
    // a light bevel on the rim's top edge
    roundRect(cr, 7, 6, w - 14, h - 14, radius * 0.9);
    setColor(cr, palette::white, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace assetgen
