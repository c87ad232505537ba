// The hero, the walking enemies, the stationary hazards and the level props.
// Actor art faces left except the hero, who faces right (the game flips).

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Poses are written in degrees; the math functions and cairo take radians.
constexpr double kDeg = M_PI / 180.0;

// The pattern must hold exactly one int conversion. A result longer than 127 characters is cut off
// rather than written past the buffer.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// A limb as a thick rounded stroke with an outline, from (x, y) along angle
// (0 = straight down, positive = forward/right).
void limb(cairo_t* cr, double x, double y, double angle, double length, double width, Rgb color,
          double* endX = nullptr, double* endY = nullptr) {
    // Sine goes to x and cosine to y because y grows downwards and angle 0 hangs straight down: 0
    // ends at (x, y + length), 90 degrees at (x + length, y).
    const double ex = x + std::sin(angle) * length, ey = y + std::cos(angle) * length;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, palette::outline);
    // The outline is the same line stroked first and wider, which leaves a rim of kOutline - 1 px
    // on both sides of the coloured stroke. The path must be preserved here, since the second
    // stroke reuses it.
    cairo_set_line_width(cr, width + kOutline * 2 - 2);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // The end point lets a caller hang the next part on this one: heroLeg starts the lower leg
    // there, heroArm puts the hand there.
    if (endX) *endX = ex;
    if (endY) *endY = ey;
}

// ---------------------------------------------------------------- hero

struct HeroPose {
    // Leg and arm angles follow limb(): positive swings towards the right, the way the hero faces.
    // The defaults give a standing pose, so a frame sets just what differs from it.
    double frontLeg = 0, backLeg = 0;    // radians from vertical
    double frontKnee = 0, backKnee = 0;  // extra bend of the lower leg
    double frontArm = 0.3, backArm = -0.3;
    double bob = 0;      // body offset in pixels (down positive)
    double lean = 0;     // whole-body tilt
    int eyes = 0;        // 0 open, 1 blink, 2 crossed (hurt), 3 wide
    bool mouthOpen = false;
};

const Rgb kSkin = hex(0xffc99a);
const Rgb kCap = hex(0xe8413c);
const Rgb kShirt = hex(0xffd93b);
const Rgb kOveralls = hex(0x3a86ff);
const Rgb kShoe = hex(0x8a4b2a);
constexpr double kHeroFeetY = 124;  // the collision box bottom is 16 px above the frame's

// The lower leg hangs from the end of the upper one at angle - knee, so a positive knee folds it
// backwards. A straight leg from hip y 100 has its knee at 111 and its ankle at 122; the shoe is
// centred at 123 and set 4 px ahead, so the toe points right.
void heroLeg(cairo_t* cr, double hipX, double hipY, double angle, double knee, bool front) {
    double kx, ky, fx, fy;
    // The far leg uses darker colours than the near one, which keeps the two apart where they
    // cross. heroArm does the same.
    const Rgb c = front ? kOveralls : darken(kOveralls, 0.18);
    limb(cr, hipX, hipY, angle, 11, 12, c, &kx, &ky);
    limb(cr, kx, ky, angle - knee, 11, 11, c, &fx, &fy);
    ellipsePath(cr, fx + 4, fy + 1, 9, 6);
    body(cr, front ? kShoe : darken(kShoe, 0.15), fy - 6, fy + 7, 3);
}

void heroArm(cairo_t* cr, double x, double y, double angle, bool front) {
    double hx, hy;
    limb(cr, x, y, angle, 20, 10, front ? kShirt : darken(kShirt, 0.15), &hx, &hy);
    ellipsePath(cr, hx, hy, 6.5, 6.5);
    body(cr, front ? kSkin : darken(kSkin, 0.12), hy - 6, hy + 6, 3);
}

void paintHero(cairo_t* cr, const HeroPose& p) {
    // Painted before the transform below, so the shadow stays flat on the ground while the body
    // leans and bobs.
    groundShadow(cr, 40, kHeroFeetY + 4, 24, 5);
    cairo_save(cr);
    // Moves the feet to the origin, tilts, and moves back, so the lean pivots on the feet at (40,
    // kHeroFeetY). Cairo applies the last call to the points first, so the bob is added before the
    // tilt and runs along the leaning body.
    cairo_translate(cr, 40, kHeroFeetY);
    cairo_rotate(cr, p.lean);
    cairo_translate(cr, -40, -kHeroFeetY + p.bob);
    const double hipY = 100;
    // The order of painting is the depth order: far arm and leg, torso, near leg, head, cap and,
    // last, the near arm. Moving a part in this list changes what it covers.
    heroArm(cr, 33, 80, p.backArm, false);
    heroLeg(cr, 35, hipY, p.backLeg, p.backKnee, false);
    // torso: shirt and overalls bib
    roundRect(cr, 21, 72, 38, 34, 13);
    body(cr, kShirt, 72, 106);
    roundRect(cr, 25, 86, 30, 20, 7);
    body(cr, kOveralls, 86, 106, 3);
    ellipsePath(cr, 32, 89, 2.5, 2.5);
    ellipsePath(cr, 48, 89, 2.5, 2.5);
    setColor(cr, palette::yellow);
    cairo_fill(cr);
    heroLeg(cr, 45, hipY, p.frontLeg, p.frontKnee, true);
    // head
    ellipsePath(cr, 42, 51, 26, 24);
    body(cr, kSkin, 27, 75);
    ellipsePath(cr, 30, 58, 5, 4);  // cheek
    setColor(cr, palette::pink, 0.55);
    cairo_fill(cr);
    ellipsePath(cr, 56, 58, 4, 3.5);
    cairo_fill(cr);
    // eyes (looking right)
    if (p.eyes == 0 || p.eyes == 3) {
        const double r = p.eyes == 3 ? 7.5 : 6.5;
        eye(cr, 45, 50, r, 0.8, 0);
        // The second eye is 8 percent smaller (6.5 becomes 5.98), which helps turn the face to the
        // right.
        eye(cr, 58, 50, r * 0.92, 0.8, 0);
    } else if (p.eyes == 1) {
        for (double x : {45.0, 58.0}) {
            cairo_move_to(cr, x - 5, 51);
            cairo_curve_to(cr, x - 2, 54, x + 2, 54, x + 5, 51);
            stroke(cr, 3);
        }
    } else {
        // The crosses are the fallback: 2 lands here, and so would any value other than 0, 1 and
        // 3.
        for (double x : {45.0, 58.0}) {
            cairo_move_to(cr, x - 4, 46);
            cairo_line_to(cr, x + 4, 54);
            cairo_move_to(cr, x + 4, 46);
            cairo_line_to(cr, x - 4, 54);
            stroke(cr, 3.5);
        }
    }
    // mouth
    if (p.mouthOpen) {
        ellipsePath(cr, 52, 64, 5, 4.5);
        setColor(cr, hex(0x8c2a3a));
        cairo_fill_preserve(cr);
        stroke(cr, 2.5);
    } else {
        cairo_move_to(cr, 46, 62);
        cairo_curve_to(cr, 49, 67, 55, 67, 58, 62);
        stroke(cr, 3);
    }
    // cap: dome and brim facing right
    cairo_new_path(cr);
    // With y pointing down, angles grow clockwise, so the arc from just past 180 to just under 360
    // degrees runs over the top of the head. Closing it draws the flat lower edge, about 1.6 px
    // above the centre. The path has to be empty first, as cairo_arc draws a line from a current
    // point to its start.
    cairo_arc(cr, 41, 45, 26, M_PI * 1.02, M_PI * 1.98);
    cairo_close_path(cr);
    body(cr, kCap, 22, 45);
    roundRect(cr, 50, 39, 26, 8, 4);
    body(cr, darken(kCap, 0.1), 39, 47, 3);
    ellipsePath(cr, 41, 26, 7, 5);
    body(cr, palette::white, 21, 31, 2.5);
    gloss(cr, 33, 31, 9, 4, 0.5);
    heroArm(cr, 47, 80, p.frontArm, true);
    cairo_restore(cr);
}

// The pose is captured by value because the frame outlives the local poses of addHero. The painter
// ignores the size it is given: paintHero works in fixed coordinates for 80 by 140, so a new size
// here needs new drawing there.
Frame heroFrame(const std::string& name, HeroPose pose) {
    return Frame{name, 80, 140, [pose](cairo_t* cr, int, int) { paintHero(cr, pose); }};
}

void paintMagnetAura(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    // The stops run between the two radii, 18 and 90 px for a width of 180, so the strongest ring,
    // at 0.7, lies 18 + 0.7 * 72 = 68.4 px out. Beyond the outer circle cairo keeps the last stop,
    // which is transparent, so painting the whole surface leaves the corners clear.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, w * 0.1, cx, cy, w * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.85, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.55, 0.85, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.85, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so this releases just the one held here.
    cairo_pattern_destroy(g);
    for (int i = 0; i < 6; ++i) {
        // Six arcs start 60 degrees (1.047) apart and span 0.7, which leaves a gap of about 0.35
        // for the small star at a0 + 0.9. The radius alternates between 64.8 and 72 px at a width
        // of 180.
        const double a0 = i * M_PI / 3, r = w * (0.36 + 0.04 * (i % 2));
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a0 + 0.7);
        setColor(cr, i % 2 ? palette::white : palette::sky, 0.85);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        starPath(cr, cx + std::cos(a0 + 0.9) * r, cy + std::sin(a0 + 0.9) * r, 8, 3, 4);
        setColor(cr, palette::white, 0.9);
        cairo_fill(cr);
    }
}

void addHero(FrameList& out) {
    // Three idle frames: the arms open a little more in each (0.25, 0.30, 0.35), the second sinks
    // by 1.5 px and the third blinks.
    for (int i = 0; i < 3; ++i) {
        HeroPose p;
        p.bob = (i == 1) ? 1.5 : 0;
        p.frontArm = 0.25 + 0.05 * i;
        p.backArm = -0.25 - 0.05 * i;
        p.eyes = (i == 2) ? 1 : 0;
        out.push_back(heroFrame(fmt("images/player/stand_%d.png", i + 1), p));
    }
    for (int i = 0; i < 6; ++i) {
        // Six phases 60 degrees apart make one full stride. A seventh would equal the first, so
        // the frames loop without a repeated picture.
        const double ph = i * 2 * M_PI / 6;
        HeroPose p;
        // The legs are mirror images in time. At i = 1 the phase is 60 degrees, so the front leg
        // is at 0.866 * 38 = 32.9 degrees and the back leg at -32.9.
        p.frontLeg = std::sin(ph) * 38 * kDeg;
        p.backLeg = -std::sin(ph) * 38 * kDeg;
        // The two knees use opposite signs of the cosine, cut at zero, so they are never bent
        // together and never bend the wrong way. At i = 1 the front knee is 0 and the back one 0.5
        // * 45 = 22.5 degrees.
        p.frontKnee = std::max(0.0, -std::cos(ph)) * 45 * kDeg;
        p.backKnee = std::max(0.0, std::cos(ph)) * 45 * kDeg;
        // Opposite in sign to the leg of the same side, as in a natural run.
        p.frontArm = -std::sin(ph) * 55 * kDeg;
        p.backArm = std::sin(ph) * 55 * kDeg;
        // The absolute sine gives two rises per stride, one for each step. The body is 2 px low
        // when the legs pass each other (i = 0 and 3) and about 1.5 px high in the other frames.
        p.bob = -std::abs(std::sin(ph)) * 4 + 2;
        p.lean = 6 * kDeg;
        out.push_back(heroFrame(fmt("images/player/run_%d.png", i + 1), p));
    }
    HeroPose jump;
    jump.frontLeg = 40 * kDeg;
    jump.frontKnee = 70 * kDeg;
    jump.backLeg = -15 * kDeg;
    jump.backKnee = 30 * kDeg;
    jump.frontArm = 105 * kDeg;
    jump.backArm = -140 * kDeg;
    jump.bob = -4;
    jump.eyes = 3;
    jump.mouthOpen = true;
    out.push_back(heroFrame("images/player/jump.png", jump));
    HeroPose die;
    die.frontArm = 115 * kDeg;
    die.backArm = -115 * kDeg;
    die.frontLeg = 20 * kDeg;
    die.backLeg = -20 * kDeg;
    die.eyes = 2;
    die.mouthOpen = true;
    out.push_back(heroFrame("images/player/die.png", die));
    out.push_back(Frame{"images/player/effect_magnet.png", 180, 180, paintMagnetAura});
}

// ---------------------------------------------------------------- enemies

// Little feet under a body, stepping with phase ph.
void feet(cairo_t* cr, double cx, double y, double spread, double ph, Rgb color, double size = 9) {
    // The sign s puts the two feet half a cycle apart. The lift is cut at zero, so a foot stays on
    // the ground for half the cycle: at a phase of 90 degrees the first is 5 px up and the second
    // is down. The cosine moves them by up to 4 px in opposite directions.
    for (int i = 0; i < 2; ++i) {
        const double s = i == 0 ? 1 : -1;
        const double lift = std::max(0.0, std::sin(ph) * s) * 5;
        const double shift = std::cos(ph) * s * 4;
        ellipsePath(cr, cx + (i == 0 ? -spread : spread) + shift, y - lift, size * 1.2, size * 0.75);
        body(cr, color, y - lift - size, y - lift + size, 3);
    }
}

// x1 must be the left brow and x2 the right one. The outer ends lie higher than the inner ones,
// which makes the frown: with y 30 and size 6 they are at 27 and 31.2.
void angryBrows(cairo_t* cr, double x1, double x2, double y, double size) {
    cairo_move_to(cr, x1 - size, y - size * 0.5);
    cairo_line_to(cr, x1 + size, y + size * 0.2);
    cairo_move_to(cr, x2 + size, y - size * 0.5);
    cairo_line_to(cr, x2 - size, y + size * 0.2);
    stroke(cr, 3.5);
}

// 124: a grumpy acorn blob on two feet.
void paintWalker(cairo_t* cr, int w, int h, double ph, bool squashed) {
    const Rgb c = hex(0xb0643a);
    groundShadow(cr, w / 2.0, h - 3, 26, 5);
    // The flattened body spans h - 22 to h - 2 in the same 64 by 64 cell as the walking frames, so
    // it stays near the ground when the pictures are swapped. The phase plays no part here.
    if (squashed) {
        ellipsePath(cr, w / 2.0, h - 12, 29, 10);
        body(cr, c, h - 22, h - 2);
        for (double x : {24.0, 40.0}) {
            cairo_move_to(cr, x - 4, h - 16);
            cairo_line_to(cr, x + 4, h - 10);
            cairo_move_to(cr, x + 4, h - 16);
            cairo_line_to(cr, x - 4, h - 10);
            stroke(cr, 3);
        }
        return;
    }
    // Positive moves down, and the absolute value makes the body dip twice a cycle, once per step.
    // The feet do not get the bob, so they keep to the ground while everything above them moves.
    const double bob = std::abs(std::sin(ph)) * 2;
    feet(cr, w / 2.0, h - 8, 12, ph, hex(0x5a3322));
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 34 + bob);
    cairo_curve_to(cr, 6, 62 + bob, 58, 62 + bob, 56, 34 + bob);
    cairo_curve_to(cr, 56, 18 + bob, 8, 18 + bob, 8, 34 + bob);
    cairo_close_path(cr);
    body(cr, c, 18, 60);
    // cap of the acorn
    cairo_new_path(cr);
    cairo_move_to(cr, 5, 30 + bob);
    cairo_curve_to(cr, 6, 8 + bob, 58, 8 + bob, 59, 30 + bob);
    cairo_curve_to(cr, 40, 25 + bob, 24, 25 + bob, 5, 30 + bob);
    cairo_close_path(cr);
    body(cr, hex(0x6b4a2b), 8, 30);
    roundRect(cr, 29, 4 + bob, 6, 9, 3);
    body(cr, hex(0x6b4a2b), 4, 13, 3);
    // A sideways gaze of -0.8 looks left, the way the enemies face; the hero's eyes use 0.8.
    eye(cr, 22, 38 + bob, 6, -0.8, 0.2);
    eye(cr, 38, 38 + bob, 6, -0.8, 0.2);
    angryBrows(cr, 22, 38, 30 + bob, 6);
    cairo_move_to(cr, 22, 51 + bob);
    cairo_curve_to(cr, 26, 47 + bob, 32, 47 + bob, 36, 51 + bob);
    stroke(cr, 3);
    gloss(cr, 24, 18 + bob, 12, 4, 0.35);
}

// 125: a striped bee that patrols up and down.
void paintBee(cairo_t* cr, int w, int h, double ph) {
    const double flap = std::sin(ph);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // The origin is moved to the wing's root before turning, so the ellipse centred 12 px
        // above it swings about that root. The flap adds up to 0.5 radians either way to rest
        // angles of -0.3 and 0.5.
        cairo_translate(cr, 34 + i * 8, 20);
        cairo_rotate(cr, (i ? 0.5 : -0.3) + flap * 0.5);
        ellipsePath(cr, 0, -12, 9, 16);
        setColor(cr, hex(0xdff6ff), 0.85);
        cairo_fill_preserve(cr);
        stroke(cr, 3);
        cairo_restore(cr);
    }
    ellipsePath(cr, w / 2.0 + 2, h / 2.0 + 6, 25, 20);
    body(cr, palette::yellow, h / 2.0 - 14, h / 2.0 + 26);
    // The stripes are plain rectangles taller than the body; the clip to the body ellipse gives
    // them their curved ends. The save and restore pair is what lifts the clip again for the sting
    // and the face.
    cairo_save(cr);
    ellipsePath(cr, w / 2.0 + 2, h / 2.0 + 6, 25, 20);
    cairo_clip(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, 30 + i * 14, 10, 7, 60);
        setColor(cr, palette::dark);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The stripes have covered the inner half of the outline, so it is stroked once more on top.
    ellipsePath(cr, w / 2.0 + 2, h / 2.0 + 6, 25, 20);
    stroke(cr);
    // polygon takes corners as x, y pairs and then the number of corners, so six values go with a
    // count of 3.
    const double st[] = {56, 40, 64, 44, 56, 48};
    polygon(cr, st, 3);
    body(cr, palette::dark, 40, 48, 2.5);
    eye(cr, 16, 36, 6.5, -0.8, 0);
    eye(cr, 28, 36, 6, -0.8, 0);
    angryBrows(cr, 16, 28, 28, 5);
    cairo_move_to(cr, 18, 48);
    cairo_line_to(cr, 26, 47);
    stroke(cr, 3);
    cairo_move_to(cr, 20, 22);
    cairo_curve_to(cr, 16, 12, 10, 10, 8, 8);
    stroke(cr, 3);
    ellipsePath(cr, 8, 8, 3.5, 3.5);
    setColor(cr, palette::dark);
    cairo_fill(cr);
}

// 126: a round bat gliding left and right.
void paintBat(cairo_t* cr, int w, int h, double ph) {
    // A positive flap raises the wings. The tip lies at h / 2 - 8 - flap, which for h = 64 is 11.9
    // at 60 degrees and 36.1 at 240. The rear edge follows with half the flap, so the wing bends
    // instead of moving as a stiff plate.
    const double flap = std::sin(ph) * 14;
    const Rgb c = hex(0x7b4fc9);
    // s is -1 for the left wing and 1 for the right, mirroring the x offsets about the middle.
    // Both go before the body, which then covers their roots.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        const double x0 = w / 2.0 + s * 12;
        cairo_move_to(cr, x0, h / 2.0);
        cairo_curve_to(cr, x0 + s * 14, h / 2.0 - 14 - flap, x0 + s * 24, h / 2.0 - 16 - flap, x0 + s * 24,
                       h / 2.0 - 8 - flap);
        cairo_curve_to(cr, x0 + s * 18, h / 2.0 - flap * 0.5, x0 + s * 12, h / 2.0 + 2, x0 + s * 8, h / 2.0 + 8);
        cairo_close_path(cr);
        body(cr, darken(c, 0.2), h / 2.0 - 20, h / 2.0 + 10, 3.5);
    }
    ellipsePath(cr, w / 2.0, h / 2.0 + 4, 20, 18);
    body(cr, c, h / 2.0 - 14, h / 2.0 + 22);
    const double ears[] = {w / 2.0 - 14, h / 2.0 - 8, w / 2.0 - 12, h / 2.0 - 22, w / 2.0 - 4, h / 2.0 - 12};
    polygon(cr, ears, 3);
    body(cr, c, h / 2.0 - 22, h / 2.0 - 8, 3);
    const double ear2[] = {w / 2.0 + 14, h / 2.0 - 8, w / 2.0 + 12, h / 2.0 - 22, w / 2.0 + 4, h / 2.0 - 12};
    polygon(cr, ear2, 3);
    body(cr, c, h / 2.0 - 22, h / 2.0 - 8, 3);
    eye(cr, w / 2.0 - 8, h / 2.0 + 2, 5.5, -0.8, 0);
    eye(cr, w / 2.0 + 5, h / 2.0 + 2, 5, -0.8, 0);
    cairo_move_to(cr, w / 2.0 - 9, h / 2.0 + 12);
    cairo_line_to(cr, w / 2.0 + 2, h / 2.0 + 12);
    stroke(cr, 2.5);
    const double fang[] = {w / 2.0 - 7, h / 2.0 + 12, w / 2.0 - 5, h / 2.0 + 17, w / 2.0 - 3, h / 2.0 + 12};
    polygon(cr, fang, 3);
    setColor(cr, palette::white);
    cairo_fill(cr);
}

// 127: a snail-turtle; frame 22 is the shell alone.
void paintTurtle(cairo_t* cr, int w, int h, double ph, bool shellOnly) {
    const Rgb shell = hex(0x4cc24a), skin = hex(0xffcf6a);
    groundShadow(cr, w / 2.0, h - 3, 30, 5);
    // The bob goes to the head alone; the shell keeps still above the stepping feet.
    const double bob = std::abs(std::sin(ph)) * 2;
    if (!shellOnly) {
        feet(cr, w / 2.0 + 4, h - 7, 14, ph, skin, 8);
        // head on the left
        ellipsePath(cr, 18, 34 + bob, 15, 14);
        body(cr, skin, 20, 48);
        eye(cr, 14, 31 + bob, 5.5, -0.8, 0);
        cairo_move_to(cr, 8, 41 + bob);
        cairo_curve_to(cr, 12, 44 + bob, 16, 44 + bob, 20, 41 + bob);
        stroke(cr, 2.5);
    }
    // This is the height of the curve's control points, not of the shell: a curve only approaches
    // them. With h = 64 the rim is at 54, so the highest point is (2 * 54 + 6 * 16) / 8 = 25.5, or
    // 30 for the lone shell, which therefore sits lower.
    const double top = shellOnly ? 22 : 16;
    cairo_new_path(cr);
    cairo_move_to(cr, 20, h - 10);
    cairo_curve_to(cr, 18, top, w - 6, top, w - 6, h - 10);
    cairo_close_path(cr);
    body(cr, shell, top, h - 10);
    roundRect(cr, 16, h - 16, w - 20, 9, 4);
    body(cr, hex(0xfff1d0), h - 16, h - 7, 3);
    // hexagon plates
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, 32 + i * 14, (top + h - 10) / 2 + (i == 1 ? -4 : 2), 6, 6);
        setColor(cr, darken(shell, 0.25));
        cairo_fill(cr);
    }
    gloss(cr, w / 2.0 + 4, top + 8, 14, 5, 0.45);
}

// 128: a hedgehog with a crown of spikes (cannot be stomped).
void paintHedgehog(cairo_t* cr, int w, int h, double ph) {
    groundShadow(cr, w / 2.0, h - 3, 28, 5);
    feet(cr, w / 2.0, h - 7, 12, ph, hex(0x5a3322), 7);
    const Rgb spikes = hex(0x6d4c9f);
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        // The fan opens in steps of 23.3 degrees from about -181 (left) over the top to about -41
        // (up and to the right). Negative angles point up because y grows downwards, and the back
        // of an enemy facing left is on the right.
        const double a = (-160 + i * 140.0 / (n - 1)) * kDeg - M_PI / 2 + 1.2;
        const double bx = w / 2.0 + 4 + std::cos(a) * 20, by = h / 2.0 + 6 + std::sin(a) * 18;
        const double tx = w / 2.0 + 4 + std::cos(a) * 34, ty = h / 2.0 + 6 + std::sin(a) * 32;
        // A step of 7 px at right angles to the spike's direction. Taken both ways from the base
        // point, it gives a foot 14 px wide.
        const double nx = -std::sin(a) * 7, ny = std::cos(a) * 7;
        const double p[] = {bx - nx, by - ny, tx, ty, bx + nx, by + ny};
        polygon(cr, p, 3);
        body(cr, spikes, ty, by, 3);
    }
    ellipsePath(cr, w / 2.0 + 2, h / 2.0 + 8, 27, 20);
    body(cr, hex(0xd9a066), h / 2.0 - 12, h / 2.0 + 28);
    eye(cr, 18, h / 2.0 + 4, 5.5, -0.8, 0);
    angryBrows(cr, 18, 28, h / 2.0 - 3, 4);
    ellipsePath(cr, 7, h / 2.0 + 12, 4, 3.5);
    setColor(cr, palette::dark);
    cairo_fill(cr);
}

// 130: a little ghost that spots the hero and chases him.
void paintGhost(cairo_t* cr, int w, int h, double ph) {
    // Moves the hem and also opens the mouth below: over the four phases of 90 degrees it is 0, 3,
    // 0 and -3, so the mouth's half height goes 5, 6.5, 5, 6.5.
    const double wob = std::sin(ph) * 3;
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 36);
    cairo_curve_to(cr, 8, 4, w - 8, 4, w - 8, 36);
    cairo_line_to(cr, w - 8, h - 18);
    for (int i = 0; i < 4; ++i) {
        // The hem is four scallops drawn from right to left, each (w - 16) / 4 = 11 px wide at w =
        // 60. x1 is the middle of a scallop and x2 its end; the last x2 is 8, straight below the
        // start, so closing the path draws the left side. The sign of wob alternates, so
        // neighbours move in opposite directions.
        const double x1 = w - 8 - (i + 0.5) * (w - 16) / 4.0, x2 = w - 8 - (i + 1) * (w - 16) / 4.0;
        cairo_curve_to(cr, x1 + 4, h - 8 + (i % 2 ? wob : -wob), x1 - 4, h - 8 + (i % 2 ? wob : -wob), x2,
                       h - 18);
    }
    cairo_close_path(cr);
    body(cr, hex(0xe8f0ff), 4, h - 8);
    eye(cr, 20, 32, 7, -0.8, 0.2);
    eye(cr, 36, 32, 6.5, -0.8, 0.2);
    ellipsePath(cr, 24, 47, 6, 5 + std::abs(wob) * 0.5);
    setColor(cr, hex(0x5a2a6a));
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
    ellipsePath(cr, 12, 44, 4, 3);
    setColor(cr, palette::pink, 0.6);
    cairo_fill(cr);
    gloss(cr, 40, 16, 12, 5, 0.6);
}

// 131: a swooping bird, one frame.
void paintBird(cairo_t* cr, int w, int h) {
    const Rgb c = hex(0xff6f59);
    cairo_new_path(cr);
    // The bird is laid out in fixed coordinates for its cell of 80 by 60. Changing the size in
    // addEnemies would not scale it.
    cairo_move_to(cr, 40, 30);
    cairo_curve_to(cr, 52, 4, 68, 2, 78, 6);
    cairo_curve_to(cr, 66, 18, 60, 28, 52, 36);
    cairo_close_path(cr);
    body(cr, darken(c, 0.15), 2, 36, 3.5);
    ellipsePath(cr, 40, 36, 26, 17);
    body(cr, c, 19, 53);
    const double tail[] = {62, 34, 78, 28, 76, 44};
    polygon(cr, tail, 3);
    body(cr, darken(c, 0.15), 28, 44, 3);
    const double beak[] = {16, 32, 2, 38, 16, 42};
    polygon(cr, beak, 3);
    body(cr, palette::yellow, 32, 42, 3);
    eye(cr, 26, 31, 6, -0.8, 0.3);
    angryBrows(cr, 26, 40, 24, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 42);
    cairo_curve_to(cr, 40, 70 - 20, 50, 50, 56, 40);
    setColor(cr, lighten(c, 0.4), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    (void)w;
    (void)h;
}

// 132: a frog that hops; frames go crouch, push, air, land.
void paintFrog(cairo_t* cr, int w, int h, int frame) {
    const Rgb c = hex(0x58c95a);
    // Both tables are indexed by the frame, which must be 0 to 3. lift is the height off the
    // ground in pixels, squash stretches or flattens the body.
    const double lift[] = {0, 4, 12, 2};
    const double squash[] = {1.0, 0.92, 1.08, 0.96};
    const double l = lift[frame], sq = squash[frame];
    // The shadow shrinks as the frog rises: its half width is 34 px on the ground and 22 px at the
    // top of the hop.
    groundShadow(cr, w / 2.0, h - 3, 34 - l, 5);
    // back legs
    ellipsePath(cr, w / 2.0 + 20, h - 12 - l * 0.5, 16, 10 * sq);
    body(cr, darken(c, 0.12), h - 24, h - 2);
    ellipsePath(cr, w / 2.0 - 20, h - 8 - l * 0.3, 12, 6);
    body(cr, darken(c, 0.12), h - 14, h - 2, 3);
    // The tightest case is frame 2: by is 76 - 28 - 12 = 36 and ry 23.76, so the eye bumps reach
    // up to about 4 px below the cell's top. A larger lift or squash soon cuts them off.
    const double by = h - 28 - l, ry = 22 * sq;
    ellipsePath(cr, w / 2.0, by, 34, ry);
    body(cr, c, by - ry, by + ry);
    ellipsePath(cr, w / 2.0 - 6, by + 8, 20, 10 * sq);
    setColor(cr, hex(0xd8f5a2));
    cairo_fill(cr);
    for (double x : {w / 2.0 - 18, w / 2.0 + 2}) {
        ellipsePath(cr, x, by - ry + 2, 10, 10);
        body(cr, c, by - ry - 8, by - ry + 12, 3);
        eye(cr, x, by - ry + 2, 6, -0.8, 0);
    }
    cairo_move_to(cr, w / 2.0 - 30, by + 4);
    cairo_curve_to(cr, w / 2.0 - 20, by + 12, w / 2.0, by + 12, w / 2.0 + 6, by + 2);
    stroke(cr, 3);
    gloss(cr, w / 2.0 + 10, by - ry * 0.5, 12, 4, 0.4);
}

void paintAlert(cairo_t* cr, int w, int h, bool big) {
    const double s = big ? 1.0 : 0.86;
    // Scales about the middle of the cell, so the smaller bubble stays centred. Without the two
    // moves it would shrink towards the top left corner.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    roundRect(cr, 4, 4, w - 8, h - 14, 12);
    body(cr, palette::red, 4, h - 10);
    const double tail[] = {w / 2.0 - 6, h - 12.0, w / 2.0, h - 3.0, w / 2.0 + 6, h - 12.0};
    polygon(cr, tail, 3);
    body(cr, palette::red, h - 12, h - 3, 3);
    LetterStyle st;
    st.lineWidth = 4;
    st.shadow = false;
    lettering(cr, "!", w / 2.0, (h - 10) / 2.0 + 1, h * 0.62, 0, st);
}

void addEnemies(FrameList& out) {
    for (int i = 0; i < 6; ++i) {
        // Captured by value in the painters below, which run after this loop has ended. The phase
        // starts at 0 while the file numbers start at 1.
        const double ph = i * 2 * M_PI / 6;
        out.push_back({fmt("images/enemies/enemy0_%d.png", i + 1), 64, 64,
                       [ph](cairo_t* cr, int w, int h) { paintWalker(cr, w, h, ph, false); }});
        out.push_back({fmt("images/enemies/enemy1_%d.png", i + 1), 70, 72,
                       [ph](cairo_t* cr, int w, int h) { paintBee(cr, w, h, ph); }});
        out.push_back({fmt("images/enemies/enemy2_%d.png", i + 1), 84, 64,
                       [ph](cairo_t* cr, int w, int h) { paintBat(cr, w, h, ph); }});
        out.push_back({fmt("images/enemies/enemy4_%d.png", i + 1), 72, 64,
                       [ph](cairo_t* cr, int w, int h) { paintHedgehog(cr, w, h, ph); }});
    }
    out.push_back({"images/enemies/enemy0_treaded.png", 64, 64,
                   [](cairo_t* cr, int w, int h) { paintWalker(cr, w, h, 0, true); }});
    for (int i = 0; i < 4; ++i) {
        // Four frames, so the steps are 90 degrees wide. The frog takes the index itself instead,
        // because its poses come from tables and not from a sine.
        const double ph = i * 2 * M_PI / 4;
        out.push_back({fmt("images/enemies/enemy3_%d.png", i + 1), 76, 64,
                       [ph](cairo_t* cr, int w, int h) { paintTurtle(cr, w, h, ph, false); }});
        out.push_back({fmt("images/enemies/enemy6_%d.png", i + 1), 60, 76,
                       [ph](cairo_t* cr, int w, int h) { paintGhost(cr, w, h, ph); }});
        out.push_back({fmt("images/enemies/enemy8_%d.png", i + 1), 96, 76,
                       [i](cairo_t* cr, int w, int h) { paintFrog(cr, w, h, i); }});
    }
    out.push_back({"images/enemies/enemy3_22.png", 76, 64,
                   [](cairo_t* cr, int w, int h) { paintTurtle(cr, w, h, 0, true); }});
    out.push_back({"images/enemies/enemy7_1.png", 80, 60, paintBird});
    // The two pictures differ in scale alone: alert_1 is full size and alert_2 is 86 percent.
    for (int i = 1; i <= 2; ++i)
        out.push_back({fmt("images/enemies/alert_%d.png", i), 40, 52,
                       [i](cairo_t* cr, int w, int h) { paintAlert(cr, w, h, i == 1); }});
}

// ---------------------------------------------------------------- hazards

void paintGear(cairo_t* cr, int w, int h) {
    // At 108 px wide the teeth reach R = 50 and the gaps go down to r = 38.
    const double cx = w / 2.0, cy = h / 2.0, R = w / 2.0 - 4, r = R - 12;
    const int teeth = 12;
    cairo_new_path(cr);
    // Teeth and gaps alternate, 24 arcs of 15 degrees. Each is shortened by 0.04 radians at both
    // ends; cairo_arc joins an arc to the previous one with a straight line, which draws the
    // sloping flanks of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double rr = (i % 2 == 0) ? R : r;
        cairo_arc(cr, cx, cy, rr, a0 + 0.04, a1 - 0.04);
    }
    cairo_close_path(cr);
    body(cr, hex(0xb8c2d6), cy - R, cy + R);
    ellipsePath(cr, cx, cy, r - 10, r - 10);
    body(cr, hex(0x8b95ab), cy - r, cy + r, 3);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        ellipsePath(cr, cx + std::cos(a) * (r - 22), cy + std::sin(a) * (r - 22), 6, 6);
        setColor(cr, hex(0x5d6478));
        cairo_fill(cr);
    }
    ellipsePath(cr, cx, cy, 10, 10);
    body(cr, palette::red, cy - 10, cy + 10, 3);
    gloss(cr, cx - R * 0.2, cy - R * 0.55, R * 0.45, R * 0.18, 0.45);
}

void spike(cairo_t* cr, double x, double base, double tip, double halfWidth) {
    // tip and base are y positions, so a spike points up when tip is the smaller one.
    const double p[] = {x - halfWidth, base, x, tip, x + halfWidth, base};
    polygon(cr, p, 3);
    // The gradient runs across the spike from light to dark, so the left side catches the light.
    // Its line is horizontal, so the y values have no effect.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - halfWidth, 0, x + halfWidth, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.75, 0.79, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.54, 0.65);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, 3);
}

// Spikes along the bottom edge (up) of a w × h cell; `down` mirrors them.
void paintSpikeRow(cairo_t* cr, int w, int h, int count, bool down, bool withBase) {
    if (down) {
        // Together these map y to h - y. The move has to come first, since the flip alone would
        // turn the drawing out of the cell. The transform stays in force for the rest of the
        // painter.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    const double baseH = withBase ? 12 : 4;
    // Half the width of one spike, leaving 2 px free at both edges. For w = 54 and three spikes it
    // is 50 / 6 = 8.33, so the centres are at 10.33, 27 and 43.67 and the feet just touch. count
    // must be above zero.
    const double hw = (w - 4) / (2.0 * count);
    // The feet reach 2 px below the top edge of the base, which is painted afterwards and hides
    // the joint.
    for (int i = 0; i < count; ++i) spike(cr, 2 + hw * (2 * i + 1), h - baseH + 2, 6, hw);
    if (withBase) {
        roundRect(cr, 2, h - baseH, w - 4, baseH - 2, 4);
        body(cr, hex(0x6d7488), h - baseH, h - 2, 3);
    }
}

void paintLongSpike(cairo_t* cr, int w, int h, bool down) {
    if (down) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    const double cx = w / 2.0;
    roundRect(cr, cx - 7, 40, 14, h - 44, 5);
    body(cr, hex(0x9a5b34), 40, h - 4, 3);
    // Five slanted grooves from y 60 to 202, spaced for the 224 px cell, whose shaft ends at 220.
    // The number and spacing do not follow h.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, cx - 6, 60 + i * 34);
        cairo_line_to(cr, cx + 6, 66 + i * 34);
        setColor(cr, darken(hex(0x9a5b34), 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    spike(cr, cx, 48, 4, w / 2.0 - 3);
    // The collar spans y 44 to 52 and covers the joint between the shaft and the foot of the point
    // at 48, so it must be painted after both.
    roundRect(cr, cx - 14, 44, 28, 8, 3);
    body(cr, hex(0x6d7488), 44, 52, 3);
}

void paintRiser(cairo_t* cr, int w, int h) {
    // a spiky cactus-worm that pops out of its pipe
    const Rgb c = hex(0xd9485f);
    roundRect(cr, 12, 22, w - 24, h - 22, 18);
    body(cr, c, 22, h);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, w / 2.0, 60 + i * 14, w / 2.0 - 18, 3);
        setColor(cr, darken(c, 0.2));
        cairo_fill(cr);
    }
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 3; ++i) {
            const double y = 40 + i * 18;
            // The thorns sit on the body's side edges, x 12 and 52 in a cell 64 px wide, and stick
            // out 10 px, ending 2 px inside the cell.
            const double x = w / 2.0 + s * (w / 2.0 - 12);
            const double p[] = {x, y - 5, x + s * 10, y, x, y + 5};
            polygon(cr, p, 3);
            body(cr, palette::cream, y - 5, y + 5, 2.5);
        }
    }
    eye(cr, w / 2.0 - 9, 38, 7, -0.5, -0.3);
    eye(cr, w / 2.0 + 9, 38, 7, -0.5, -0.3);
    angryBrows(cr, w / 2.0 - 9, w / 2.0 + 9, 29, 5);
    cairo_move_to(cr, w / 2.0 - 8, 52);
    cairo_line_to(cr, w / 2.0 + 8, 52);
    stroke(cr, 3);
    starPath(cr, w / 2.0, 16, 12, 6, 5);
    body(cr, palette::yellow, 4, 28, 3);
}

void paintWall(cairo_t* cr, int w, int h) {
    // a stone well-pipe in front of the riser
    roundRect(cr, 3, 4, w - 6, 20, 8);
    body(cr, hex(0x9aa3b5), 4, 24);
    roundRect(cr, 9, 20, w - 18, h - 22, 4);
    body(cr, hex(0x7d8597), 20, h - 2);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 10, 34 + i * 12);
        cairo_line_to(cr, w - 10, 34 + i * 12);
        setColor(cr, darken(hex(0x7d8597), 0.3), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    gloss(cr, w / 2.0, 9, w / 2.0 - 10, 3, 0.5);
}

void paintSpider(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0 + 4;
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 4; ++i) {
            // Four legs a side at -50, -20, 10 and 40 degrees; s mirrors them. The knee is 22 px
            // out and raised by 6, the foot 8 px further and 14 down: the top right leg bends at
            // (14.1, -22.9) from the centre and ends at (22.1, -8.9). The body comes later and
            // hides where they meet.
            const double a = (-50 + i * 30) * kDeg;
            cairo_move_to(cr, cx, cy);
            const double kx = cx + s * std::cos(a) * 22, ky = cy + std::sin(a) * 22 - 6;
            cairo_line_to(cr, kx, ky);
            cairo_line_to(cr, kx + s * 8, ky + 14);
            setColor(cr, palette::outline);
            cairo_set_line_width(cr, 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
    ellipsePath(cr, cx, cy, 20, 18);
    body(cr, hex(0x4a3f6b), cy - 18, cy + 18);
    eye(cr, cx - 7, cy - 2, 6, 0, 0.5);
    eye(cr, cx + 7, cy - 2, 6, 0, 0.5);
    const double f1[] = {cx - 5, cy + 9, cx - 3, cy + 15, cx - 1, cy + 9};
    polygon(cr, f1, 3);
    const double f2[] = {cx + 1, cy + 9, cx + 3, cy + 15, cx + 5, cy + 9};
    polygon(cr, f2, 3);
    setColor(cr, palette::white);
    cairo_fill(cr);
    gloss(cr, cx - 4, cy - 12, 10, 4, 0.4);
    (void)h;
}

void paintWeb(cairo_t* cr, int w, int h) {
    // The strand fills the whole height of the cell, top to bottom, so copies placed one above the
    // other join without a gap. The grey lines lie just outside the white one, not under it.
    cairo_rectangle(cr, w / 2.0 - 1.5, 0, 3, h);
    setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, w / 2.0 - 2.5, 0, 1, h);
    cairo_rectangle(cr, w / 2.0 + 1.5, 0, 1, h);
    setColor(cr, palette::grey, 0.5);
    cairo_fill(cr);
}

void addHazards(FrameList& out) {
    // Painters that need no more than the context and the size are stored directly; the others are
    // wrapped in a lambda that fixes their extra arguments.
    out.push_back({"images/enemies/gear.png", 108, 108, paintGear});
    out.push_back({"images/enemies/enemy5_1.png", 64, 104, paintRiser});
    out.push_back({"images/enemies/enemy5_wall.png", 84, 64, paintWall});
    out.push_back({"images/enemies/enemy9_1.png", 76, 64, paintSpider});
    out.push_back({"images/enemies/spider_web.png", 8, 8, paintWeb});
    out.push_back({"images/enemies/static_spike.png", 54, 54,
                   [](cairo_t* cr, int w, int h) { paintSpikeRow(cr, w, h, 3, false, true); }});
    out.push_back({"images/enemies/normal_spike_up_spike.png", 54, 54,
                   [](cairo_t* cr, int w, int h) { paintSpikeRow(cr, w, h, 3, false, false); }});
    out.push_back({"images/enemies/normal_spike_down_spike.png", 54, 54,
                   [](cairo_t* cr, int w, int h) { paintSpikeRow(cr, w, h, 3, true, false); }});
    out.push_back({"images/enemies/long_spike_up_spike.png", 44, 224,
                   [](cairo_t* cr, int w, int h) { paintLongSpike(cr, w, h, false); }});
    out.push_back({"images/enemies/long_spike_down_spike.png", 44, 224,
                   [](cairo_t* cr, int w, int h) { paintLongSpike(cr, w, h, true); }});
}

// ---------------------------------------------------------------- props

// The plate top sits 12, 38 and 60 px down for spring_3, _2 and _1, matching
// the bounding-box cuts of the spring's compression.
void paintSpring(cairo_t* cr, int w, int h, double plateTop) {
    groundShadow(cr, w / 2.0, h - 3, 24, 4);
    roundRect(cr, 4, h - 14, w - 8, 12, 4);
    body(cr, hex(0x6d7488), h - 14, h - 2, 3);
    // The coil runs from 1 px inside the plate, which is 13 px high, down to the base. With h = 84
    // the bottom is 70: a plate at 12 leaves 46 px of coil, while one at 60 puts top at 72, level
    // with the base, so the coil lies almost flat.
    const double top = plateTop + 12, bottom = h - 14;
    const int coils = 4;
    cairo_new_path(cr);
    for (int i = 0; i <= coils * 2; ++i) {
        // Eight equal steps upwards, 5.75 px each for the relaxed spring, with x switching between
        // the left and right side. The zigzag starts in the middle of the base and is led back to
        // the middle under the plate.
        const double y = bottom - (bottom - top) * i / (coils * 2.0);
        const double x = (i % 2 == 0) ? 12 : w - 12;
        if (i == 0) cairo_move_to(cr, w / 2.0, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w / 2.0, top);
    setColor(cr, palette::outline);
    // The dark stroke, 9 px wide, lies under a light one of 4 px on the same path, which leaves an
    // edge of 2.5 px.
    cairo_set_line_width(cr, 9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xd9dde8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, 2, plateTop, w - 4, 13, 6);
    body(cr, palette::red, plateTop, plateTop + 13, 3);
    gloss(cr, w / 2.0, plateTop + 4, w / 2.0 - 8, 2.5, 0.6);
}

// lit selects the green flag with a star, the bright ball and the glow. The pole and base are the
// same in both states, so swapping the pictures changes nothing else.
void paintSavePoint(cairo_t* cr, int w, int h, bool lit) {
    groundShadow(cr, w / 2.0, h - 4, 22, 4);
    roundRect(cr, w / 2.0 - 16, h - 16, 32, 13, 5);
    body(cr, hex(0x7d8597), h - 16, h - 3, 3);
    roundRect(cr, w / 2.0 - 4, 30, 8, h - 44, 3);
    body(cr, hex(0xcfd5e2), 30, h - 14, 3);
    // the flag
    const Rgb c = lit ? palette::green : palette::grey;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2.0 + 4, 32);
    cairo_curve_to(cr, w / 2.0 + 16, 26, w - 8, 40, w - 4, 34);
    cairo_line_to(cr, w - 4, 62);
    cairo_curve_to(cr, w - 8, 68, w / 2.0 + 16, 54, w / 2.0 + 4, 60);
    cairo_close_path(cr);
    body(cr, c, 28, 66, 3.5);
    if (lit) {
        starPath(cr, w / 2.0 + 17, 46, 8, 3.5);
        setColor(cr, palette::yellow);
        cairo_fill_preserve(cr);
        stroke(cr, 2);
    }
    ellipsePath(cr, w / 2.0, 26, 8, 8);
    body(cr, lit ? palette::yellow : palette::gold, 18, 34, 3);
    if (lit) {
        // Painted last so the glow lies over the ball. Its alpha falls to 0 at 24 px, the radius
        // of the circle filled below, so no rim shows.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, 26, 2, w / 2.0, 26, 24);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.7, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.7, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, w / 2.0, 26, 24, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// Goal: pole and base; frames 2 and 3 are the cloth alone, flapping.
void paintGoalPole(cairo_t* cr, int w, int h) {
    groundShadow(cr, 22, h - 4, 22, 5);
    // The pole stands at a fixed x of 22 instead of the middle, which leaves the right part of the
    // cell free for the cloth.
    roundRect(cr, 4, h - 22, 36, 20, 6);
    body(cr, hex(0x9a5b34), h - 22, h - 2);
    roundRect(cr, 17, 18, 10, h - 38, 4);
    body(cr, hex(0xe8ecf5), 18, h - 20, 3);
    ellipsePath(cr, 22, 14, 10, 10);
    body(cr, palette::gold, 4, 24, 3);
    gloss(cr, 19, 10, 5, 3, 0.7);
    (void)w;
}

void paintGoalCloth(cairo_t* cr, int w, int h, double wave) {
    // x0 is the right edge of the pole in paintGoalPole (17 + 10). Both pictures have the same
    // size, so laid over each other the cloth meets the pole; move one and the other has to
    // follow.
    const double x0 = 27, y0 = 28, fh = 64;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    // The side at the pole stays fixed while the free side moves by 4 px. The two control points
    // go in opposite directions, which makes the ripple: with wave 1 they are at y 20 and 36 and
    // the corner at 32. The lower edge repeats this fh further down, so the cloth keeps its
    // height.
    cairo_curve_to(cr, x0 + 18, y0 - 8 * wave, w - 24, y0 + 8 * wave, w - 4, y0 + 4 * wave);
    cairo_line_to(cr, w - 4, y0 + fh + 4 * wave);
    cairo_curve_to(cr, w - 24, y0 + fh + 8 * wave, x0 + 18, y0 + fh - 8 * wave, x0, y0 + fh);
    cairo_close_path(cr);
    body(cr, palette::red, y0, y0 + fh, 3.5);
    starPath(cr, (x0 + w) / 2.0, y0 + fh / 2.0 + 1, 15, 7);
    setColor(cr, palette::yellow);
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
    (void)h;
}

void paintInfo(cairo_t* cr, int w, int h) {
    groundShadow(cr, w / 2.0, h - 3, 18, 4);
    // The post starts at y 34, behind the board that is painted next and ends at 40, so no gap
    // shows between them.
    roundRect(cr, w / 2.0 - 4, 34, 8, h - 36, 3);
    body(cr, hex(0x9a5b34), 34, h - 2, 3);
    roundRect(cr, 4, 4, w - 8, 36, 7);
    body(cr, hex(0xe0b47a), 4, 40);
    LetterStyle st;
    st.top = palette::yellow;
    st.bottom = palette::orange;
    st.lineWidth = 4;
    st.shadow = false;
    lettering(cr, "?", w / 2.0, 22, 30, 0, st);
}

void addProps(FrameList& out) {
    const double plates[] = {60, 38, 12};  // spring_1, spring_2, spring_3
    for (int i = 0; i < 3; ++i) {
        // Copied for the lambda, because plates is gone when the painter runs.
        const double t = plates[i];
        out.push_back({fmt("images/enemies/spring_%d.png", i + 1), 56, 84,
                       [t](cairo_t* cr, int w, int h) { paintSpring(cr, w, h, t); }});
    }
    // save_1 is the unlit state and save_2 the lit one.
    for (int i = 1; i <= 2; ++i)
        out.push_back({fmt("images/enemies/save_%d.png", i), 64, 120,
                       [i](cairo_t* cr, int w, int h) { paintSavePoint(cr, w, h, i == 2); }});
    out.push_back({"images/enemies/flag.png", 100, 216, paintGoalPole});
    // The two cloths are opposite ripples, wave 1 and -1, in the pole's own cell size of 100 by
    // 216.
    for (int i = 2; i <= 3; ++i)
        out.push_back({fmt("images/enemies/flag_%d.png", i), 100, 216,
                       [i](cairo_t* cr, int w, int h) { paintGoalCloth(cr, w, h, i == 2 ? 1.0 : -1.0); }});
    out.push_back({"images/enemies/info.png", 54, 70, paintInfo});
}

} // namespace

// Builds the list of names, sizes and painters and draws nothing itself. The helpers append to the
// same list, so the order is hero, enemies, hazards, props.
FrameList characterFrames() {
    FrameList out;
    addHero(out);
    addEnemies(out);
    addHazards(out);
    addProps(out);
    return out;
}

} // namespace assetgen
