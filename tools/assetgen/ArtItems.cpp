// Collectable items, the coin spin, boost icons with their countdown rings,
// and the five platform kinds with the two halves of a broken one.

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Side in px of the square frame that most collectables get; the coins (48), the bullet (36) and
// the second weight picture (90) set their own size.
constexpr int kItem = 54;  // one tile
// The width has to stay even. Each broken half gets kPlatformW / 2 = 81 px, and brokenHalf shifts
// the right piece by its own frame width, so two halves must add up to 162 again.
constexpr int kPlatformW = 162, kPlatformH = 40;

// The pattern must hold exactly one int conversion. snprintf cuts the result at 127 characters and
// still ends it with a zero, so an overlong path would come out shortened, not overflow the
// buffer.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Soft glowing bubble behind a power-up.
void bubble(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The inner circle sits above the centre, which makes the bubble look lit from above. With r =
    // 24 the bright spot is 7.2 px up and 2.4 px in radius, and the tint grows towards the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.85);
    ellipsePath(cr, cx, cy, r, r);
    cairo_set_source(cr, g);
    // The fill keeps the path so that stroke can outline the same disc. The context holds its own
    // reference to the gradient, so the local one can be dropped right after the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, 3);
    gloss(cr, cx - r * 0.2, cy - r * 0.55, r * 0.45, r * 0.2, 0.7);
}

// Painted from back to front: the four-pointed blade, a dark hub, then a small white star as a
// glint. For the bullet r is 15, so the hub is 3.3 px in radius and the glint sits 3 px up and
// left of the centre.
void throwingStar(cairo_t* cr, double cx, double cy, double r) {
    starPath(cr, cx, cy, r, r * 0.42, 4, 0.4);
    body(cr, hex(0xcfd8ea), cy - r, cy + r, 3);
    ellipsePath(cr, cx, cy, r * 0.22, r * 0.22);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    starPath(cr, cx - r * 0.2, cy - r * 0.2, r * 0.25, r * 0.08, 4);
    setColor(cr, palette::white, 0.8);
    cairo_fill(cr);
}

// The button goes first because the case must cover its foot. With r = 14 it spans cy - 21 to cy -
// 13, while the case starts at cy - 14, so the two overlap by 1 px and no gap shows.
void clock(cairo_t* cr, double cx, double cy, double r) {
    roundRect(cr, cx - 5, cy - r - 7, 10, 8, 2);
    body(cr, palette::red, cy - r - 7, cy - r + 1, 2.5);
    ellipsePath(cr, cx, cy, r, r);
    body(cr, palette::cyan, cy - r, cy + r);
    ellipsePath(cr, cx, cy, r * 0.72, r * 0.72);
    setColor(cr, palette::white);
    cairo_fill(cr);
    // Both hands are one open line: from the top down to the centre, then out to the right. The
    // fill before has emptied the path, so nothing of the dial is stroked again.
    cairo_move_to(cr, cx, cy - r * 0.5);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.35, cy + r * 0.1);
    stroke(cr, 3);
    LetterStyle st;
    st.lineWidth = 3;
    st.shadow = false;
    st.top = palette::yellow;
    st.bottom = palette::orange;
    lettering(cr, "+", cx + r * 0.75, cy + r * 0.7, r * 0.9, 0, st);
}

void magnet(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.42, M_PI, 0);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.35);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.35);
    cairo_line_to(cr, cx + s * 0.16, cy);
    cairo_arc(cr, cx, cy, s * 0.16, 0, M_PI);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.35);
    cairo_close_path(cr);
    cairo_new_path(cr);
    // The magnet is one closed outline with its legs pointing down: up the left leg, over the
    // outer arc, down the right leg, then back along the inside. The leg width is 0.42 s - 0.16 s
    // = 0.26 s.
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 0.42, cy);
    cairo_arc(cr, cx, cy, s * 0.42, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.35);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.35);
    cairo_line_to(cr, cx + s * 0.16, cy);
    // The inner arc has to run backwards, from angle 0 through the top to the left side. A plain
    // cairo_arc would pass below the centre and close the gap between the legs.
    cairo_arc_negative(cr, cx, cy, s * 0.16, 0, M_PI);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.35);
    cairo_close_path(cr);
    body(cr, palette::red, cy - s * 0.42, cy + s * 0.35);
    // The pale tips take the full leg width and end at the same 0.35 s as the legs. A change to
    // the outline's proportions has to be repeated in these two rectangles.
    cairo_rectangle(cr, cx - s * 0.42, cy + s * 0.2, s * 0.26, s * 0.15);
    cairo_rectangle(cr, cx + s * 0.16, cy + s * 0.2, s * 0.26, s * 0.15);
    setColor(cr, hex(0xe8ecf5));
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
}

// The outline starts at the top point and runs clockwise. The two left curves mirror the right
// ones: x changes sign and the control points swap order, because the curve is walked the other
// way. Change both sides together or the shield turns lopsided.
void shield(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.35, cx + s * 0.38, cy - s * 0.36, cx + s * 0.4, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.42, cy + s * 0.05, cx + s * 0.25, cy + s * 0.32, cx, cy + s * 0.46);
    cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.32, cx - s * 0.42, cy + s * 0.05, cx - s * 0.4, cy - s * 0.34);
    cairo_curve_to(cr, cx - s * 0.38, cy - s * 0.36, cx - s * 0.2, cy - s * 0.35, cx, cy - s * 0.45);
    cairo_close_path(cr);
    body(cr, palette::blue, cy - s * 0.45, cy + s * 0.46);
    starPath(cr, cx, cy - s * 0.02, s * 0.2, s * 0.09);
    setColor(cr, palette::yellow);
    cairo_fill_preserve(cr);
    stroke(cr, 2);
    gloss(cr, cx - s * 0.12, cy - s * 0.25, s * 0.16, s * 0.08, 0.6);
}

// Layers go from back to front: spring, wings, upper, sole. The wings come before the upper so
// that it covers their inner ends, and the sole comes last to hide the upper's lower edge.
void shoe(cairo_t* cr, double cx, double cy, double s, Rgb c, bool wings, bool spring) {
    if (spring) {
        cairo_new_path(cr);
        for (int i = 0; i <= 6; ++i) {
            // Seven points zigzag between 0.15 s left (even i) and 0.15 s right (odd i), going
            // down from 0.2 s to 0.2 s + 6 * 0.045 s = 0.47 s below the centre.
            const double y = cy + s * 0.2 + i * s * 0.045, x = cx + ((i % 2) ? s * 0.15 : -s * 0.15);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        // The same path is stroked twice, dark at 6 px and then grey at 2.5 px, which leaves a
        // dark edge of 1.75 px on each side of the wire.
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xd9dde8));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Lifts the shoe but not the spring, so it must stay after the spring's points. The sole
        // then ends at 0.26 s - 0.08 s = 0.18 s, just above the spring's first point at 0.2 s.
        cy -= s * 0.08;
    }
    if (wings) {
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx - s * 0.36 + i * 3, cy - s * 0.12 + i * s * 0.1, s * 0.14, s * 0.06);
            setColor(cr, palette::white);
            cairo_fill_preserve(cr);
            stroke(cr, 2);
        }
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.02);
    cairo_curve_to(cr, cx + s * 0.3, cy, cx + s * 0.44, cy + s * 0.06, cx + s * 0.42, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.22);
    cairo_close_path(cr);
    body(cr, c, cy - s * 0.3, cy + s * 0.22);
    roundRect(cr, cx - s * 0.32, cy + s * 0.14, s * 0.76, s * 0.12, s * 0.05);
    body(cr, palette::white, cy + s * 0.14, cy + s * 0.26, 2.5);
}

// The lid overlaps the box: its lower edge is at -0.06 s and the box starts at -0.1 s, so the lid
// has to be drawn after the box. Bands, lock and sparkles then go on top of both.
void chest(cairo_t* cr, double cx, double cy, double s) {
    roundRect(cr, cx - s * 0.42, cy - s * 0.1, s * 0.84, s * 0.44, s * 0.05);
    body(cr, palette::brown, cy - s * 0.1, cy + s * 0.34);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.06);
    // Both control points are at -0.42 s, but a cubic reaches three quarters of the way to them:
    // -0.06 s - 0.75 * 0.36 s = -0.33 s. The bands start at that same height.
    cairo_curve_to(cr, cx - s * 0.42, cy - s * 0.42, cx + s * 0.42, cy - s * 0.42, cx + s * 0.42, cy - s * 0.06);
    cairo_close_path(cr);
    body(cr, lighten(palette::brown, 0.1), cy - s * 0.36, cy - s * 0.06);
    // These are left edges, not centres. With a band width of 0.08 s they cover -0.3 to -0.22 and
    // 0.22 to 0.3, which is symmetric around the middle.
    for (double x : {-0.3, 0.22}) {
        cairo_rectangle(cr, cx + x * s, cy - s * 0.33, s * 0.08, s * 0.66);
        setColor(cr, palette::gold);
        cairo_fill_preserve(cr);
        stroke(cr, 2);
    }
    roundRect(cr, cx - s * 0.08, cy - s * 0.12, s * 0.16, s * 0.18, 2);
    body(cr, palette::yellow, cy - s * 0.12, cy + s * 0.06, 2.5);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, cx - s * 0.3 + i * s * 0.3, cy - s * 0.38 - (i == 1 ? 4 : 0), 5, 2, 4);
        setColor(cr, palette::white);
        cairo_fill(cr);
    }
}

// The handle is a half circle stroked in dark and then in grey along the same path. At s = 36 the
// strokes are 4.32 and 2.16 px wide, so 1.08 px of outline remains on each side.
void weight(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.22, s * 0.14, M_PI, 2 * M_PI);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x7d8597));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    const double p[] = {cx - s * 0.26, cy - s * 0.2, cx + s * 0.26, cy - s * 0.2, cx + s * 0.4, cy + s * 0.36,
                        cx - s * 0.4, cy + s * 0.36};
    // polygon is given the number of points, not of values: eight doubles make four corners.
    polygon(cr, p, 4);
    body(cr, hex(0x5d6478), cy - s * 0.2, cy + s * 0.36);
    LetterStyle st;
    st.lineWidth = 3;
    st.shadow = false;
    lettering(cr, "KG", cx, cy + s * 0.1, s * 0.26, 0, st);
}

// Nothing is drawn here. Each entry stores a path, a frame size and a drawing callback that
// outlives the loop or call that made it, so the callbacks capture values such as k by copy.
void addItems(FrameList& out) {
    for (int i = 0; i < 6; ++i) {
        // a spin: the face narrows to its edge and comes back
        const double k = std::abs(std::cos(i * M_PI / 6));
        // The six frames get horizontal sizes 20, 17.3, 10, 3, 10 and 17.3. A seventh would be 20
        // again, so the spin loops without a doubled frame. The floor of 3 keeps the edge-on coin
        // visible where the cosine reaches zero.
        out.push_back({fmt("images/tile/coin_%d.png", i + 1), 48, 48, [k](cairo_t* cr, int w, int h) {
                           coinShape(cr, w / 2.0, h / 2.0, std::max(3.0, 20 * k), 20);
                       }});
    }
    // Wraps a drawing in a glowing bubble of radius 54 / 2 - 3 = 24 and hands it the frame centre.
    // The stored callback copies glow and draw; the reference to out is used just while addItems
    // runs.
    const auto item = [&](const char* name, Rgb glow, std::function<void(cairo_t*, double, double)> draw) {
        out.push_back({name, kItem, kItem, [glow, draw](cairo_t* cr, int w, int h) {
                           bubble(cr, w / 2.0, h / 2.0, w / 2.0 - 3, glow);
                           draw(cr, w / 2.0, h / 2.0);
                       }});
    };
    out.push_back({"images/tile/item_bullet.png", 36, 36,
                   [](cairo_t* cr, int w, int h) { throwingStar(cr, w / 2.0, h / 2.0, w / 2.0 - 3); }});
    item("images/tile/item_extratime.png", palette::sky, [](cairo_t* cr, double x, double y) { clock(cr, x, y + 2, 14); });
    out.push_back({"images/tile/item_life.png", kItem, kItem, [](cairo_t* cr, int w, int h) {
                       heartPath(cr, w / 2.0, h / 2.0 + 2, w - 8);
                       body(cr, palette::red, 6, h - 6);
                       gloss(cr, w / 2.0 - 10, h / 2.0 - 9, 7, 5, 0.7);
                   }});
    item("images/tile/item_magnet.png", palette::pink, [](cairo_t* cr, double x, double y) { magnet(cr, x, y, 34); });
    item("images/tile/item_shield.png", palette::sky, [](cairo_t* cr, double x, double y) { shield(cr, x, y, 38); });
    item("images/tile/item_speedupshoes.png", palette::lime,
         [](cairo_t* cr, double x, double y) { shoe(cr, x, y + 2, 38, palette::orange, true, false); });
    item("images/tile/item_springshoes.png", palette::yellow,
         [](cairo_t* cr, double x, double y) { shoe(cr, x, y, 36, palette::purple, false, true); });
    // The chest sits 4 px low to leave room for its sparkles. With s = 48 the raised middle one is
    // centred near y = 8.8 and its tip reaches about 3.8, still inside the frame.
    out.push_back({"images/tile/item_treasure.png", kItem, kItem,
                   [](cairo_t* cr, int w, int h) { chest(cr, w / 2.0, h / 2.0 + 4, w - 6); }});
    item("images/tile/item_wieght_1.png", palette::grey, [](cairo_t* cr, double x, double y) { weight(cr, x, y, 36); });
    out.push_back({"images/tile/item_wieght_2.png", 90, 90, [](cairo_t* cr, int w, int h) {
                       // A soft ring: clear up to radius 8, strongest at 8 + 0.75 * 37 = 35.75,
                       // clear again at 45. The last stop must keep alpha 0, because cairo_paint
                       // extends it over the corners of the frame.
                       cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 8, w / 2.0, h / 2.0, w / 2.0);
                       cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.64, 0.75, 0);
                       cairo_pattern_add_color_stop_rgba(g, 0.75, 0.6, 0.64, 0.75, 0.45);
                       cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.64, 0.75, 0);
                       cairo_set_source(cr, g);
                       cairo_paint(cr);
                       cairo_pattern_destroy(g);
                       for (int i = 0; i < 3; ++i) {
                           cairo_new_path(cr);
                           // Angles grow clockwise on screen, so 36 to 144 degrees is the lower
                           // side. The arcs have radii 22, 29 and 36 and fade outwards with alpha
                           // 0.7, 0.5 and 0.3.
                           cairo_arc(cr, w / 2.0, h / 2.0, 22 + i * 7, M_PI * 0.2, M_PI * 0.8);
                           setColor(cr, palette::white, 0.7 - i * 0.2);
                           cairo_set_line_width(cr, 3);
                           cairo_stroke(cr);
                       }
                   }});
}

// ---------------------------------------------------------------- boosts

void boostIcon(cairo_t* cr, int w, int h, int kind) {
    // kind must be 0 to 3, since it indexes this table before the switch is reached. The default
    // branch there stands for 3 and is no guard against other values.
    const Rgb colors[] = {palette::blue, palette::red, palette::orange, palette::purple};
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 3;
    ellipsePath(cr, cx, cy, r, r);
    body(cr, lighten(colors[kind], 0.55), cy - r, cy + r);
    switch (kind) {
    case 0: shield(cr, cx, cy, r * 1.3); break;
    case 1: magnet(cr, cx, cy + 2, r * 1.2); break;
    case 2: shoe(cr, cx, cy + 2, r * 1.3, palette::orange, true, false); break;
    default: shoe(cr, cx, cy, r * 1.25, palette::purple, false, true); break;
    }
    gloss(cr, cx, cy - r * 0.6, r * 0.6, r * 0.22, 0.5);
}

void boostRing(cairo_t* cr, int w, int h, int kind) {
    // Same order as in boostIcon, so that an icon and its ring share a colour; keep the two tables
    // in step.
    const Rgb colors[] = {palette::blue, palette::red, palette::orange, palette::purple};
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 2;
    cairo_new_path(cr);
    // The outer circle runs forwards and the inner one backwards, so the winding rule leaves the
    // middle open. In a 64 px frame the band lies between radius 21 and 30, and the disc below
    // fills the hole with a translucent dark.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, r - 9, 2 * M_PI, 0);
    cairo_close_path(cr);
    setColor(cr, colors[kind]);
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
    ellipsePath(cr, cx, cy, r - 9, r - 9);
    setColor(cr, palette::dark, 0.35);
    cairo_fill(cr);
}

void addBoosts(FrameList& out) {
    // The position in this list is also the kind passed to boostIcon and boostRing. A new boost
    // needs a name here, a colour in both tables and a case in the switch, all at the same index.
    const char* names[] = {"shield", "magnet", "speed", "jump"};
    for (int k = 0; k < 4; ++k) {
        out.push_back({std::string("images/boosts/") + names[k] + ".png", 64, 64,
                       [k](cairo_t* cr, int w, int h) { boostIcon(cr, w, h, k); }});
        out.push_back({std::string("images/boosts/") + names[k] + "_progress.png", 64, 64,
                       [k](cairo_t* cr, int w, int h) { boostRing(cr, w, h, k); }});
    }
}

// ---------------------------------------------------------------- platforms

struct PlatformLook {
    // side colours the whole block and top the 14 px strip laid over its upper edge.
    Rgb top, side;
    int marks;  // 0 planks, 1 cracks, 2 arrows down, 3 dotted (ghostly), 4 bolts
};

// The layers are drawn opaque into a group and the finished picture is painted once with alpha.
// Applying alpha to each layer would let the side colour show through the top strip. x shifts the
// whole ledge, which brokenHalf uses to bring the right half into its frame.
void platformBody(cairo_t* cr, double x, double w, double h, const PlatformLook& look, double alpha) {
    cairo_push_group(cr);
    roundRect(cr, x + 2, 2, w - 4, h - 4, 10);
    body(cr, look.side, 2, h - 2);
    roundRect(cr, x + 2, 2, w - 4, 14, 7);
    body(cr, look.top, 2, 16, 3);
    gloss(cr, x + w / 2, 6, w / 2 - 12, 2.5, 0.6);
    // Middle of the visible side, between the strip's bottom at 16 and the block's bottom at h -
    // 2. For h = 40 both ways give 27.
    const double cy = (h + 14) / 2.0;
    switch (look.marks) {
    case 0:
        // Two seams make three planks; at a width of 162 they fall at 54 and 108.
        for (int i = 1; i < 3; ++i) {
            cairo_move_to(cr, x + w * i / 3, 18);
            cairo_line_to(cr, x + w * i / 3, h - 4);
            stroke(cr, 2.5, darken(look.side, 0.4));
        }
        break;
    case 1:
        cairo_move_to(cr, x + w * 0.3, 16);
        cairo_line_to(cr, x + w * 0.36, cy);
        cairo_line_to(cr, x + w * 0.32, h - 4);
        cairo_move_to(cr, x + w * 0.7, 16);
        cairo_line_to(cr, x + w * 0.64, cy + 2);
        cairo_line_to(cr, x + w * 0.7, h - 6);
        stroke(cr, 2.5);
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            // Centres of three equal parts: 27, 81 and 135 for a 162 px ledge. The dotted kind
            // below divides its width into five in the same way.
            const double ax = x + w * (i + 0.5) / 3;
            const double p[] = {ax - 8, cy - 5, ax + 8, cy - 5, ax, cy + 6};
            polygon(cr, p, 3);
            setColor(cr, palette::white, 0.85);
            cairo_fill(cr);
        }
        break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            ellipsePath(cr, x + w * (i + 0.5) / 5, cy, 4, 4);
            setColor(cr, palette::white, 0.7);
            cairo_fill(cr);
        }
        break;
    default:
        for (double bx : {x + 14, x + w - 14}) {
            ellipsePath(cr, bx, cy, 4, 4);
            setColor(cr, hex(0xd9dde8));
            cairo_fill_preserve(cr);
            stroke(cr, 2);
        }
        break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Used for the whole ledge and for both broken halves, so a change here keeps the three pictures
// matching.
const PlatformLook kBreak{hex(0xe0b47a), hex(0xb97a45), 1};
const PlatformLook kDown{hex(0x8fd8ff), hex(0x3a86ff), 2};
const PlatformLook kHide{hex(0xe6d2ff), hex(0x9b5de5), 3};
const PlatformLook kNormal{hex(0xa8e04b), hex(0x9a5b34), 0};
const PlatformLook kFall{hex(0xffb36b), hex(0xe8413c), 4};

// A jagged tear down the middle of a breaking ledge.
void brokenHalf(cairo_t* cr, int w, int h, bool left) {
    cairo_save(cr);
    cairo_new_path(cr);
    // Pairs of a sideways offset in px and a height as a fraction of h. Both halves use the same
    // offsets, the left around w - 8 and the right around 8, so the torn edges run parallel with a
    // 16 px gap when the frames stand side by side.
    const double pts[] = {0, 0.0, 6, 0.25, -4, 0.45, 5, 0.7, -3, 1.0};
    if (left) {
        cairo_move_to(cr, 0, 0);
        for (int i = 0; i < 5; ++i) cairo_line_to(cr, w - 8 + pts[2 * i], pts[2 * i + 1] * h);
        cairo_line_to(cr, 0, h);
    } else {
        cairo_move_to(cr, w, 0);
        for (int i = 0; i < 5; ++i) cairo_line_to(cr, 8 + pts[2 * i], pts[2 * i + 1] * h);
        cairo_line_to(cr, w, h);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    // The full 162 px ledge is drawn and the clip keeps one half. For the right piece it starts at
    // -81, so the crack at 0.7 * 162 = 113.4 lands at 32.4 in this frame.
    platformBody(cr, left ? 0 : -w, kPlatformW, h, kBreak, 1.0);
    // The clip must be gone before the tear is stroked, or the half of the line lying outside the
    // clip would be cut away.
    cairo_restore(cr);
    cairo_new_path(cr);
    if (left) {
        // The line starts at 3 and ends at h - 3, which keeps it within the height of the ledge, 2
        // to h - 2. The loops start at 1 because this move already used the first point.
        cairo_move_to(cr, w - 8 + pts[0], 3);
        for (int i = 1; i < 5; ++i) cairo_line_to(cr, w - 8 + pts[2 * i], pts[2 * i + 1] * h - 3);
    } else {
        cairo_move_to(cr, 8 + pts[0], 3);
        for (int i = 1; i < 5; ++i) cairo_line_to(cr, 8 + pts[2 * i], pts[2 * i + 1] * h - 3);
    }
    stroke(cr, 3.5);
}

void addPlatforms(FrameList& out) {
    const auto add = [&](const char* name, PlatformLook look, double alpha) {
        out.push_back({name, kPlatformW, kPlatformH,
                       [look, alpha](cairo_t* cr, int w, int h) { platformBody(cr, 0, w, h, look, alpha); }});
    };
    add("images/platforms/platform_break.png", kBreak, 1);
    add("images/platforms/platform_down.png", kDown, 1);
    add("images/platforms/platform_hide.png", kHide, 1);
    add("images/platforms/platform_normal.png", kNormal, 1);
    add("images/platforms/platform_fall.png", kFall, 1);
    // The halves bypass add because they need half the width and their own drawing function.
    out.push_back({"images/platforms/platform_broken_left.png", kPlatformW / 2, kPlatformH,
                   [](cairo_t* cr, int w, int h) { brokenHalf(cr, w, h, true); }});
    out.push_back({"images/platforms/platform_broken_right.png", kPlatformW / 2, kPlatformH,
                   [](cairo_t* cr, int w, int h) { brokenHalf(cr, w, h, false); }});
}

} // namespace

// Collects the frames in a fixed order: items, boosts, platforms. The helpers append to the same
// list, and the drawing is left to whoever runs the stored callbacks.
FrameList itemFrames() {
    FrameList out;
    addItems(out);
    addBoosts(out);
    addPlatforms(out);
    return out;
}

} // namespace assetgen
