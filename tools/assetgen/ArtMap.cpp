// The title screen, the world map and its top bar, the splash picture and
// the cross-promotion panel pictures.

#include "tools/assetgen/Art.h"
#include "tools/assetgen/ArtTopBar.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr int kMapTileW = 512;   // the map background repeats every 512 px
constexpr int kScreenH = 640;    // design height at twice the size

// Twin of the helper in ArtItems.cpp; both live in unnamed namespaces, so the names do not clash.
// The pattern takes exactly one int, and results are cut at 127 characters.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

struct IslandLook {
    Rgb ground, top, accent;
};

// One row per world, read as kIslands[world - 1], so the order of the rows is the order of the
// worlds. The same row colours the big world picture and its small stage ground.
const IslandLook kIslands[kWorldCount] = {
    {hex(0xb8773f), hex(0x6cc644), hex(0xff7eb6)},
    {hex(0xe3a95c), hex(0xf5d77e), hex(0x6fbf5a)},
    {hex(0x4f8fc9), hex(0xffffff), hex(0x8fcaf2)},
    {hex(0x6b4f3a), hex(0x3fae4a), hex(0xffd93b)},
    {hex(0x5a4450), hex(0x8a6a72), hex(0xff7a3a)},
};

void sky(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    // The gradient runs straight down and has no change along x, so a background made with it can
    // repeat sideways without a seam.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void puffCloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
    cairo_push_group(cr);
    // Offset x, offset y and radius, in units of s. At s = 60 the second puff is 9 px left and 9
    // px up of the centre with a radius of 25.2 px.
    const double parts[][3] = {{-0.5, 0.1, 0.32}, {-0.15, -0.15, 0.42}, {0.3, -0.05, 0.36}, {0.6, 0.12, 0.26}};
    for (const auto& p : parts) ellipsePath(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, p[2] * s);
    roundRect(cr, cx - 0.7 * s, cy, 1.5 * s, 0.3 * s, 0.15 * s);
    setColor(cr, palette::white);
    cairo_fill(cr);
    // The white shape is opaque inside the group and gets its alpha once, here, so the places
    // where puffs overlap do not look denser than the rest.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// An island: a grassy (sandy, snowy...) top over an earth cliff.
void island(cairo_t* cr, double x, double y, double w, double h, const IslandLook& k) {
    // The cliff's flat upper edge lies at 0.3 h, the centre line of the oval top, so the oval must
    // be drawn afterwards to hide it. The curve's control points go to 0.95 h and 1.05 h, but the
    // cliff itself reaches down to only about 0.83 h.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h * 0.3);
    cairo_curve_to(cr, x + w * 0.1, y + h * 0.95, x + w * 0.9, y + h * 1.05, x + w, y + h * 0.3);
    cairo_close_path(cr);
    body(cr, k.ground, y + h * 0.3, y + h);
    ellipsePath(cr, x + w / 2, y + h * 0.3, w / 2, h * 0.3);
    body(cr, k.top, y, y + h * 0.6);
    gloss(cr, x + w * 0.45, y + h * 0.15, w * 0.3, h * 0.08, 0.35);
}

void worldPicture(cairo_t* cr, int w, int h, int world) {
    // world counts from 1; 0 or a number above kWorldCount would read outside the table. The
    // shadow and island come first, then the landmarks, and the name plate last so that it lies
    // over them.
    const IslandLook& k = kIslands[world - 1];
    groundShadow(cr, w / 2.0, h * 0.86, w * 0.48, h * 0.1, 0.25);
    island(cr, 8, h * 0.3, w - 16, h * 0.66, k);
    // landmarks per world, around the stage places
    const double baseY = h * 0.45;
    switch (world) {
    case 1:
        for (int i = 0; i < 4; ++i) {
            // Trees stand 170 px apart at x = 80, 250, 420 and 590, every second one 30 px lower.
            // The crown reaches down to ty - 26 and so covers the top 14 px of the trunk, which is
            // why the trunk is drawn first.
            const double tx = 80 + i * 170, ty = baseY + (i % 2) * 30;
            roundRect(cr, tx - 6, ty - 40, 12, 40, 4);
            body(cr, hex(0x8a5a34), ty - 40, ty, 3);
            ellipsePath(cr, tx, ty - 52, 28, 26);
            body(cr, hex(0x5cc24a), ty - 78, ty - 26);
        }
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            const double px = 130 + i * 230, py = baseY + 20;
            // The peaks are 90, 80 and 70 px high from left to right. The second triangle shares
            // the peak and the right corner and darkens that face as shade.
            const double p[] = {px - 70, py, px, py - 90 + i * 10, px + 70, py};
            polygon(cr, p, 3);
            body(cr, hex(0xe8b45c), py - 90, py);
            const double s[] = {px, py - 90 + i * 10, px + 70, py, px + 10, py};
            polygon(cr, s, 3);
            setColor(cr, palette::dark, 0.15);
            cairo_fill(cr);
        }
        break;
    case 3:
        for (int i = 0; i < 4; ++i) {
            const double px = 90 + i * 170, py = baseY + 10 + (i % 2) * 20;
            const double p[] = {px - 40, py, px, py - 90, px + 40, py};
            polygon(cr, p, 3);
            body(cr, hex(0x3f8f6a), py - 90, py);
            // The snow cap follows the slopes exactly: 36 px below the peak of a 90 px high
            // triangle the half width is 40 * 36 / 90 = 16. Change the mountain's size and these
            // numbers have to be worked out again.
            const double s[] = {px - 16, py - 54, px, py - 90, px + 16, py - 54};
            polygon(cr, s, 3);
            setColor(cr, palette::white);
            cairo_fill(cr);
        }
        break;
    case 4:
        for (int i = 0; i < 4; ++i) {
            const double px = 90 + i * 170, py = baseY + (i % 2) * 26;
            cairo_move_to(cr, px, py);
            cairo_curve_to(cr, px + 6, py - 40, px - 4, py - 70, px + 8, py - 100);
            // The trunk is stroked dark at 14 px and then brown at 8 px on the same path, which
            // leaves an outline of 3 px on each side.
            setColor(cr, palette::outline);
            cairo_set_line_width(cr, 14);
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0x8a5a34));
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
            for (int j = 0; j < 5; ++j) {
                // Each leaf gets its own saved state, otherwise the rotations would add up. The
                // origin moves to the end of the trunk curve, and the five angles from -180 to 0
                // degrees in steps of 45 fan the leaves over the upper half.
                cairo_save(cr);
                cairo_translate(cr, px + 8, py - 100);
                cairo_rotate(cr, -M_PI + j * M_PI / 4);
                ellipsePath(cr, 30, 0, 32, 10);
                body(cr, hex(0x2fa044), -10, 10, 3);
                cairo_restore(cr);
            }
        }
        break;
    default: {
        // Any world other than 1 to 4 gets the volcano. Its flat top is 80 px wide and the glowing
        // vent has a half width of 40, so the two must change together.
        const double px = w * 0.55, py = baseY + 30;
        const double p[] = {px - 180, py, px - 40, py - 150, px + 40, py - 150, px + 180, py};
        polygon(cr, p, 4);
        body(cr, hex(0x6a3a4a), py - 150, py);
        ellipsePath(cr, px, py - 150, 40, 10);
        setColor(cr, hex(0xff7a3a));
        cairo_fill_preserve(cr);
        stroke(cr, 3);
        cairo_move_to(cr, px - 20, py - 150);
        cairo_curve_to(cr, px - 30, py - 110, px - 10, py - 90, px - 40, py - 40);
        setColor(cr, hex(0xff7a3a));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // The smoke is drawn after the cone and grows as it rises: sizes 30, 40 and 50, each 24 px
        // further right and 30 px higher.
        for (int i = 0; i < 3; ++i) puffCloud(cr, px + i * 24, py - 190 - i * 30, 30 + i * 10, 0.5);
        break;
    }
    }
    LetterStyle st;
    st.top = palette::white;
    st.bottom = palette::yellow;
    st.lineWidth = 7;
    char label[32];
    std::snprintf(label, sizeof label, "WORLD %d", world);
    roundRect(cr, w / 2.0 - 120, 10, 240, 62, 30);
    body(cr, palette::orange, 10, 72);
    lettering(cr, label, w / 2.0, 40, 40, 220, st);
}

void stageGround(cairo_t* cr, int w, int h, int world) {
    const IslandLook& k = kIslands[world - 1];
    // The 4 px margin leaves room for the outline; in the 136 by 64 frame the island is 128 by 56.
    island(cr, 4, 4, w - 8, h - 8, k);
}

// Stage badge: number in the upper half, three star places along the bottom.
const double kBadgeW = 104, kBadgeH = 116;

void badge(cairo_t* cr, bool unlocked) {
    const double cx = kBadgeW / 2, cy = 46, r = 40;
    groundShadow(cr, cx, kBadgeH - 12, 40, 8);
    // A darker disc 6 px below the face gives the badge its thickness: the face ends at y = 86 and
    // this one at 92, so a rim stays visible underneath.
    ellipsePath(cr, cx, cy + 6, r, r);
    setColor(cr, unlocked ? darken(palette::orange, 0.35) : hex(0x5d6478));
    cairo_fill_preserve(cr);
    stroke(cr);
    ellipsePath(cr, cx, cy, r, r);
    body(cr, unlocked ? palette::orange : palette::grey, cy - r, cy + r);
    ellipsePath(cr, cx, cy, r - 9, r - 9);
    setColor(cr, unlocked ? lighten(palette::yellow, 0.2) : hex(0xd5d9e2));
    cairo_fill_preserve(cr);
    stroke(cr, 3);
    // ribbon for the stars
    roundRect(cr, 8, 78, kBadgeW - 16, 28, 14);
    body(cr, unlocked ? palette::purple : hex(0x7d8597), 78, 106, 3.5);
    for (int i = 0; i < 3; ++i) {
        // Empty star places at x = 26, 52 and 78, the middle one 3 px higher. badgeStar works out
        // the same points, so a shift here has to be made there too.
        starPath(cr, 26 + i * 26, 92 - (i == 1 ? 3 : 0), 10, 4.5);
        setColor(cr, palette::dark, 0.35);
        cairo_fill(cr);
    }
    if (!unlocked) {
        // a small padlock under the number (the label sits in the upper half)
        const double ly = cy + 16;
        // The shackle is drawn twice along the same arc, dark at 6 px and then gold at 2.5 px. The
        // lock spans y = 52.5 to 74, which keeps it above the ribbon's edge at 78.
        cairo_new_path(cr);
        cairo_arc(cr, cx, ly - 3, 6.5, M_PI, 2 * M_PI);
        stroke(cr, 6);
        cairo_new_path(cr);
        cairo_arc(cr, cx, ly - 3, 6.5, M_PI, 2 * M_PI);
        setColor(cr, palette::gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        roundRect(cr, cx - 10, ly - 3, 20, 15, 3);
        body(cr, palette::gold, ly - 3, ly + 12, 2.5);
    }
}

void badgeShine(cairo_t* cr) {
    gloss(cr, kBadgeW / 2 - 8, 22, 22, 9, 0.55);
}

void badgeStar(cairo_t* cr, int which) {
    // which runs from 1 to 3. For 2 this gives x = 52 and y = 89, the middle place of the badge.
    // The outer radius of 13 against 10 there lets the gold star cover the dark one completely.
    const double x = 26 + (which - 1) * 26, y = 92 - (which == 2 ? 3 : 0);
    starPath(cr, x, y, 13, 6);
    body(cr, palette::yellow, y - 13, y + 13, 3);
}

void mapBackground(cairo_t* cr, int w, int h) {
    sky(cr, w, h, hex(0x49b6f0), hex(0x9be0ff));
    // waves: rows of arcs, periodic over the width
    for (int row = 0; row < 12; ++row) {
        const double y = 40 + row * 52;
        for (int i = 0; i < 8; ++i) {
            // Eight arcs at w / 8 = 64 px fill the 512 px tile exactly, so the spacing carries on
            // across the seam. Odd rows are shifted by half a step, 32 px.
            const double x = i * (w / 8.0) + (row % 2) * (w / 16.0);
            cairo_new_path(cr);
            // With y growing downwards, these angles (207 to 333 degrees) lie above the centre, so
            // each wave is a hump.
            cairo_arc(cr, x, y, 12, M_PI * 1.15, M_PI * 1.85);
            setColor(cr, palette::white, 0.45);
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            if (x + 14 > w) {
                cairo_new_path(cr);
                cairo_arc(cr, x - w, y, 12, M_PI * 1.15, M_PI * 1.85);
                cairo_stroke(cr);
            }
        }
    }
    // The clouds are not wrapped at the edge, so they must stay inside the tile. They cover about
    // x = 61 to 162 and 323 to 440 of the 512 px.
    puffCloud(cr, 110, 90, 60, 0.5);
    puffCloud(cr, 380, 520, 70, 0.4);
}

void titleBackground(cairo_t* cr, int w, int h) {
    sky(cr, w, h, hex(0x58b8ff), hex(0xd8f3ff));
    cairo_pattern_t* sun = cairo_pattern_create_radial(w * 0.5, h * 0.42, 20, w * 0.5, h * 0.42, w * 0.6);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.85, 0.8);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 0.85, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    // Eighteen rays, one every 20 degrees and 0.16 rad wide, start at the sun's centre. Their
    // length w = 1136 is more than the 678 px or so to the farthest corner, so their ends are not
    // seen. They form one path and are filled once.
    for (int i = 0; i < 18; ++i) {
        const double a = i * M_PI / 9;
        cairo_move_to(cr, w * 0.5, h * 0.42);
        cairo_line_to(cr, w * 0.5 + std::cos(a - 0.08) * w, h * 0.42 + std::sin(a - 0.08) * w);
        cairo_line_to(cr, w * 0.5 + std::cos(a + 0.08) * w, h * 0.42 + std::sin(a + 0.08) * w);
        cairo_close_path(cr);
    }
    setColor(cr, palette::white, 0.12);
    cairo_fill(cr);
    puffCloud(cr, 160, 120, 80, 0.9);
    puffCloud(cr, w - 180, 90, 90, 0.9);
    puffCloud(cr, w * 0.5, 220, 60, 0.6);
    // hills, each outlined along its ridge only (the sides meet the window edge)
    const Rgb hills[] = {hex(0x8fd46a), hex(0x6cc644), hex(0x4fa848)};
    // Height of a hill's edge at x, the one source for the hills and for everything placed on
    // them. The base lines are 396.8, 460.8 and 524.8 for h = 640, and the two sines move them by
    // at most 44 px; layer also shifts the phase so that the hills differ.
    const auto ridgeY = [&](int layer, double x) {
        return h * (0.62 + 0.1 * layer) + 30 * std::sin(x * 0.006 + layer * 1.7) + 14 * std::sin(x * 0.017 + layer);
    };
    for (int layer = 0; layer < 3; ++layer) {
        // At this point hill 0 is painted and hill 1 is not, so the trees stand in front of the
        // far hill and the nearer hill can cover their feet. Moving this block out of the loop
        // would break that order.
        if (layer == 1) {
            // trees standing on the far hill
            const double xs[] = {90, 250, 860, 1010};
            for (double x : xs) {
                const double y = ridgeY(0, x) + 8;
                roundRect(cr, x - 8, y - 60, 16, 62, 5);
                body(cr, hex(0x8a5a34), y - 60, y);
                cairo_new_path(cr);
                ellipsePath(cr, x, y - 86, 44, 40);
                ellipsePath(cr, x - 30, y - 62, 30, 26);
                ellipsePath(cr, x + 30, y - 62, 30, 26);
                cairo_push_group(cr);
                setColor(cr, palette::outline);
                // The three ovals of the crown are outlined at double width first and filled
                // afterwards. The fill hides the inner half of the stroke and the lines where the
                // ovals cross, so one outline of width kOutline remains around the whole crown.
                cairo_set_line_width(cr, kOutline * 2);
                cairo_stroke_preserve(cr);
                shaded(cr, hex(0x5cc24a), y - 126, y - 36);
                cairo_new_path(cr);
                cairo_pop_group_to_source(cr);
                cairo_paint(cr);
                gloss(cr, x - 8, y - 110, 22, 8, 0.4);
            }
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        // The edge is sampled every 8 px. The frame width of 1136 is a multiple of 8, so the last
        // sample falls exactly on the right side.
        for (int x = 0; x <= w; x += 8) cairo_line_to(cr, x, ridgeY(layer, x));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        shaded(cr, hills[layer], h * (0.55 + 0.1 * layer), h);
        cairo_new_path(cr);
        // The edge is traced a second time as an open line, since stroking the closed shape would
        // also draw along the sides and the bottom.
        for (int x = 0; x <= w; x += 8) {
            if (x == 0) cairo_move_to(cr, x, ridgeY(layer, x));
            else cairo_line_to(cr, x, ridgeY(layer, x));
        }
        stroke(cr, 3.5);
    }
    // coins along the front hill and a few flowers
    for (int i = 0; i < 6; ++i) {
        // Six coins spread evenly from x = 90 to w - 90, floating 40, 52 and 64 px above the front
        // hill in turn.
        const double x = 90 + i * (w - 180) / 5.0;
        coinShape(cr, x, ridgeY(2, x) - 40 - (i % 3) * 12, 16, 16);
    }
    for (int i = 0; i < 9; ++i) {
        // The flowers sit 30, 44 or 58 px below the front edge. Even at the edge's lowest point
        // that gives 524.8 + 44 + 58 = 626.8, still inside the 640 px picture.
        const double x = 40 + i * (w - 80) / 8.0, y = ridgeY(2, x) + 30 + (i % 3) * 14;
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            ellipsePath(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 5, 5);
        }
        body(cr, i % 2 ? palette::pink : palette::white, y - 11, y + 11, 2);
        ellipsePath(cr, x, y, 4, 4);
        setColor(cr, palette::yellow);
        cairo_fill(cr);
    }
}

void titleName(cairo_t* cr, int w, int h) {
    // wobbling letters, each in its own colour, on a soft banner
    roundRect(cr, 20, h * 0.2, w - 40, h * 0.64, h * 0.3);
    setColor(cr, palette::outline, 0.25);
    cairo_fill(cr);
    const char* name = "QUIMBARRA";
    const Rgb colors[] = {palette::red, palette::orange, palette::yellow, palette::lime, palette::green,
                          palette::cyan, palette::blue, palette::purple, palette::pink};
    // Must match both the number of letters in name and the number of colours, because the loop
    // reads both with the same index.
    const int n = 9;
    // one size for every letter, fitted to the banner; letters spaced by their own advance
    double size = h * 0.62;
    // The width includes 7 px per letter for the outline, 63 px in all. If that exceeds 600 px
    // (the 690 px frame less 90), the size shrinks in proportion: a total of 800 would scale it by
    // 0.75.
    const double total = textWidth(name, size, true) + 14 * n * 0.5;
    if (total > w - 90) size *= (w - 90) / total;
    // Measured again with the final size, so the word is centred after any shrinking. From here x
    // is the left edge of the next letter and moves on by each letter's own advance.
    double x = (w - textWidth(name, size, true)) / 2;
    for (int i = 0; i < n; ++i) {
        const std::string ch(1, name[i]);
        const double adv = textWidth(ch, size, true);
        LetterStyle st;
        st.top = lighten(colors[i], 0.45);
        st.bottom = colors[i];
        st.lineWidth = 14;
        cairo_save(cr);
        // The sines of the index move each letter by up to 10 px and tilt it by up to 0.08 rad.
        // There is no random part, so each run gives the same picture. Save and restore keep one
        // letter's tilt from reaching the next.
        const double y = h * 0.52 + 10 * std::sin(i * 1.3);
        cairo_translate(cr, x + adv / 2, y);
        cairo_rotate(cr, 0.08 * std::sin(i * 2.1));
        lettering(cr, ch, 0, 0, size, 0, st);
        cairo_restore(cr);
        x += adv;
    }
    for (int i = 0; i < 5; ++i) {
        starPath(cr, 40 + i * (w - 80) / 4.0, h * 0.1 + (i % 2) * 10, 13, 5.5, 4);
        body(cr, palette::yellow, h * 0.05, h * 0.2, 2.5);
    }
}

void splash(cairo_t* cr, int w, int h) {
    // The gradient ends at 0.7 * 960 = 672 px, beyond the corners at about 577 px, so the colour
    // still changes right up to the edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 20, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.45, 0.3);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The 24 rays, one every 15 degrees, start at the middle of the frame, while the round emblem
    // sits higher, at 0.42 h. All rays share a single fill at low alpha.
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        cairo_move_to(cr, w / 2.0, h / 2.0);
        cairo_line_to(cr, w / 2.0 + std::cos(a - 0.07) * w, h / 2.0 + std::sin(a - 0.07) * w);
        cairo_line_to(cr, w / 2.0 + std::cos(a + 0.07) * w, h / 2.0 + std::sin(a + 0.07) * w);
        cairo_close_path(cr);
    }
    setColor(cr, palette::white, 0.12);
    cairo_fill(cr);
    ellipsePath(cr, w / 2.0, h * 0.42, 130, 130);
    body(cr, palette::white, h * 0.42 - 130, h * 0.42 + 130, 8);
    starPath(cr, w / 2.0, h * 0.42 + 6, 95, 44);
    body(cr, palette::yellow, h * 0.42 - 95, h * 0.42 + 95, 7);
    eye(cr, w / 2.0 - 22, h * 0.42, 12, 0, 0);
    eye(cr, w / 2.0 + 22, h * 0.42, 12, 0, 0);
    cairo_move_to(cr, w / 2.0 - 20, h * 0.42 + 28);
    // The smile's ends are 28 px below the emblem's centre and the control points 42 px, so its
    // lowest point is at 28 + 0.75 * 14 = 38.5 px.
    cairo_curve_to(cr, w / 2.0 - 8, h * 0.42 + 42, w / 2.0 + 8, h * 0.42 + 42, w / 2.0 + 20, h * 0.42 + 28);
    stroke(cr, 5);
    LetterStyle st;
    st.lineWidth = 10;
    st.top = palette::white;
    st.bottom = palette::cream;
    lettering(cr, "KELVANTO GAMES", w / 2.0, h * 0.8, 64, w - 100, st);
}

Frame caption(const std::string& name, int w, int h, const std::string& text, Rgb top, Rgb bottom) {
    // The callback copies text and both colours, because it is stored in the frame and the
    // caller's temporary string is gone by the time it is used.
    return {name, w, h, [=](cairo_t* cr, int fw, int fh) {
                LetterStyle st;
                st.top = top;
                st.bottom = bottom;
                // The outline grows with the height: 5.2 px for a 40 px caption. The floor of 4
                // takes over below about 31 px.
                st.lineWidth = std::max(4.0, fh * 0.13);
                lettering(cr, text, fw / 2.0, fh / 2.0 - 1, fh * 0.62, fw - 4, st);
            }};
}

Frame roundIcon(const std::string& name, int size, Rgb color, Icon icon) {
    return {name, size, size, [color, icon](cairo_t* cr, int w, int h) { roundButton(cr, w, h, color, icon); }};
}

void promoPanel(cairo_t* cr, int w, int h) {
    boardPanel(cr, w, h, hex(0x3a86ff), hex(0xe3f0ff), 40);
    LetterStyle st;
    st.lineWidth = 7;
    st.top = palette::white;
    st.bottom = palette::yellow;
    lettering(cr, "MORE GAMES", w / 2.0, 30, 40, 0, st);
}

void promoIcon(cairo_t* cr, int w, int h, Rgb c, int kind) {
    roundRect(cr, 4, 4, w - 8, h - 8, 36);
    body(cr, c, 4, h - 4, 6);
    // 0 is a star, 1 a heart, and any other kind a gem.
    if (kind == 0) {
        starPath(cr, w / 2.0, h / 2.0 + 6, w * 0.32, w * 0.14);
        body(cr, palette::yellow, h * 0.2, h * 0.8, 6);
    } else if (kind == 1) {
        heartPath(cr, w / 2.0, h / 2.0 + 10, w * 0.62);
        body(cr, palette::red, h * 0.2, h * 0.8, 6);
    } else {
        gemShape(cr, w / 2.0, h / 2.0, w * 0.6);
    }
    gloss(cr, w / 2.0, h * 0.2, w * 0.35, h * 0.08, 0.5);
}

} // namespace

// titleBackground and titleName already have the callback's signature, so they are stored
// directly; no lambda is needed.
FrameList titleFrames() {
    return {
        {"images/title/background.png", 1136, kScreenH, titleBackground},
        {"images/title/title_namegame.png", 690, 220, titleName},
    };
}

FrameList mapFrames1() {
    FrameList out;
    out.push_back({"images/select_world/worldmap_bg.png", kMapTileW, kScreenH, mapBackground});
    for (int w = 1; w <= kWorldCount; ++w) {
        // The callbacks name their sizes fw and fh because w is the world number here. It is
        // captured by copy, as the loop variable changes after each entry is stored.
        out.push_back({fmt("images/select_world/worldmap_w%d.png", w), 720, 420,
                       [w](cairo_t* cr, int fw, int fh) { worldPicture(cr, fw, fh, w); }});
        out.push_back({fmt("images/select_world/worldmap_w%d_1.png", w), 136, 64,
                       [w](cairo_t* cr, int fw, int fh) { stageGround(cr, fw, fh, w); }});
    }
    // The frame takes int sizes while the drawing code uses doubles. Both constants are whole
    // numbers, so the casts lose nothing.
    const int bw = static_cast<int>(kBadgeW), bh = static_cast<int>(kBadgeH);
    // The first picture is the unlocked badge, the second the locked one with the padlock, and the
    // third holds just the shine.
    out.push_back({"images/select_world/worldmap_checkpoint_1.png", bw, bh, [](cairo_t* cr, int, int) { badge(cr, true); }});
    out.push_back({"images/select_world/worldmap_checkpoint_2.png", bw, bh, [](cairo_t* cr, int, int) { badge(cr, false); }});
    out.push_back({"images/select_world/worldmap_checkpoint_3.png", bw, bh, [](cairo_t* cr, int, int) { badgeShine(cr); }});
    for (int i = 1; i <= 3; ++i)
        out.push_back({fmt("images/select_world/worldmap_checkpoint_star%d.png", i), bw, bh,
                       [i](cairo_t* cr, int, int) { badgeStar(cr, i); }});
    return out;
}

FrameList mapFrames2() {
    FrameList out;
    // Buttons and their words are separate pictures, so either can be changed alone. The sizes
    // fall into three groups: 112 for the first three buttons, 96 for the next three and 60 for
    // the plus.
    out.push_back(roundIcon("images/select_world/btn/btn_shop.png", 112, palette::orange, Icon::Cart));
    out.push_back(roundIcon("images/select_world/btn/btn_gift.png", 112, palette::pink, Icon::Gift));
    out.push_back(roundIcon("images/select_world/btn/btn_watchvideo.png", 112, palette::red, Icon::Video));
    out.push_back(roundIcon("images/select_world/btn/btn_rate.png", 96, palette::gold, Icon::Star));
    out.push_back(roundIcon("images/select_world/btn/btn_moregame.png", 96, palette::purple, Icon::More));
    out.push_back(roundIcon("images/select_world/btn/btn_facebook.png", 96, palette::blue, Icon::Social));
    out.push_back(roundIcon("images/select_world/btn/btn_add.png", 60, palette::green, Icon::Plus));
    out.push_back(caption("images/select_world/text_shop.png", 130, 40, "SHOP", palette::white, palette::yellow));
    out.push_back(caption("images/select_world/text_free.png", 130, 40, "FREE", palette::white, palette::yellow));
    out.push_back(caption("images/select_world/text_rate.png", 130, 40, "RATE", palette::white, palette::yellow));
    out.push_back(caption("images/select_world/text_moregame.png", 150, 40, "GAMES", palette::white, palette::yellow));
    out.push_back(caption("images/select_world/text_fb_page.png", 150, 40, "PAGE", palette::white, palette::yellow));
    out.push_back(caption("images/select_world/text_gift_collect.png", 150, 44, "COLLECT", palette::yellow, palette::orange));
    out.push_back(topBarGemPanel());
    out.push_back({"images/select_world/ui_top_gem_bg_2.png", 64, 64,
                   [](cairo_t* cr, int w, int h) { gemShape(cr, w / 2.0, h / 2.0, w - 8); }});
    return out;
}

FrameList fileFrames() {
    FrameList out;
    out.push_back({"images/splash.png", 960, kScreenH, splash});
    out.push_back({"promo/promo_bg.png", 990, 470, promoPanel});
    out.push_back({"promo/tab_bg.png", 210, 240, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 3, 3, w - 6, h - 6, 24);
                       body(cr, palette::white, 3, h - 3);
                   }});
    out.push_back({"promo/btn_close.png", 80, 80, [](cairo_t* cr, int w, int h) { roundButton(cr, w, h, palette::red, Icon::Cross); }});
    out.push_back({"promo/btn_download.png", 200, 76, [](cairo_t* cr, int w, int h) {
                       pillButton(cr, w, h, palette::green, "");
                       // The icon and the word use the same height, (76 - 9) / 2 + 3 = 36.5, so
                       // they stay on one line. A change to one expression needs the same change
                       // in the other.
                       drawIcon(cr, Icon::Download, w * 0.22, (h - 9) / 2.0 + 3, h * 0.5);
                       LetterStyle st;
                       st.lineWidth = 5;
                       lettering(cr, "GET", w * 0.6, (h - 9) / 2.0 + 3, h * 0.42, w * 0.6, st);
                   }});
    // i picks the colour and the shape, giving purple with a star, pink with a heart and teal with
    // a gem, while the file names count from 1. The callback captures the array by value, so it
    // gets its own copy.
    const Rgb iconColors[] = {palette::purple, palette::pink, palette::teal};
    for (int i = 0; i < 3; ++i)
        out.push_back({fmt("update/promo/icons/app%d.png", i + 1), 180, 180,
                       [i, iconColors](cairo_t* cr, int w, int h) { promoIcon(cr, w, h, iconColors[i], i); }});
    return out;
}

} // namespace assetgen
