// The five world themes: tile-set atlases, the two parallax strips and the
// scenery pictures of each world's decoration sheet.
//
// Tile-set atlas "tmx/world%d/tileset.png" (the level generator relies on it):
//   tile 54 × 54 px, 16 columns, 10 rows (cells for ids 1..160), margin 2 px,
//   spacing 4 px; every tile's edge pixels are extruded 2 px into the gaps.
//   Local tile id k (0-based cell, left to right, top to bottom) is the global
//   id k + firstgid; with firstgid 1 the fixed global ids land on their cells:
//   cell of id N at x = 2 + ((N-1) % 16) * 58, y = 2 + ((N-1) / 16) * 58.
//   In the TMX: <tileset firstgid="1" name="tileset" tilewidth="54"
//   tileheight="54" spacing="4" margin="2" tilecount="160" columns="16">
//   with <image source="world%d/tileset.png" width="928" height="580"/>.
//   Ids and what they show:
//     8, 9            ground with a grass (sand, snow, moss, ash) top; soil
//     31, 32          ground top corners (left, right); 33, 34 soil variants
//     12, 15, 21      soil that fills under slopes; 13, 14 dark back-wall (no
//                     collision role; for caves behind mask layers)
//     51 stone block, 55 metal block, 115/116/117 stone bridge left/mid/right
//     10, 20, 17, 18, 19   breakable bricks and crates (cracks show it)
//     22..25, 62..64, 66, 41, 42, 45, 46   their fragments (a quarter chunk,
//                     centred in the cell)
//     47..50, 57..60  ground tops used as edges beside slopes; 105..107 the
//                     same in stone
//     2/3, 4/5, 11, 16       earth slopes (up low/high, down high/low, up
//     94/95, 97/98, 103, 109 full, down full); the same in stone. Each surface
//                     runs exactly along its collision line.
//     96              thin one-way ledge (top 16 px)
//     52..54, 67..70  blocks with a raised bottom: drawn in the top third
//     6, 7            grass tuft, flowers (scenery)
//     71..83          items (editor markers; the game draws item sprites)
//     121..150        actor markers (editor only; the layer is never drawn)

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr int kTile = 54;
constexpr int kColumns = 16;
constexpr int kRows = 10;
constexpr int kMargin = 2;
// Two neighbouring tiles share this gap: extrudeCell() fills kSpacing / 2 = 2 px on each side of a
// tile. kMargin has to be at least that half, or the outer tiles lose part of their extruded rim
// at the picture's edge.
constexpr int kSpacing = 4;
// Both margins, the tiles, and one gap fewer than there are tiles: 4 + 16 * 54 + 15 * 4 = 928 px
// wide. The height follows the same sum, 4 + 540 + 36 = 580. The TMX entry has to carry the same
// two numbers.
constexpr int kAtlasW = 2 * kMargin + kColumns * kTile + (kColumns - 1) * kSpacing;
constexpr int kAtlasH = 2 * kMargin + kRows * kTile + (kRows - 1) * kSpacing;
constexpr int kStripW = 512;  // parallax pictures are shown at scale 2
constexpr int kFarH = 400;
constexpr int kNearH = 240;

// The colours of one world, filled by position in kThemes. A field added in the middle shifts
// every colour after it unless each row gets its value at the same place.
struct Theme {
    const char* name;
    Rgb top, soil, soilDark, stone, brick, crate;
    // farSnow is not always a snow colour: in world 5 paintFar() paints the crater's mouth with
    // it, so that row holds an orange.
    Rgb skyTop, skyBottom, far, farSnow, near, nearDark;
    Rgb leaf, trunk, flower;
};

// The rows stand in world order, world 1 first. The names are more than labels: raised() picks a
// colour by their first letter, so renaming "ice" or "jungle" changes tiles.
const Theme kThemes[kWorldCount] = {
    {"meadow", hex(0x6cc644), hex(0xb8773f), hex(0x7a4a28), hex(0x9aa3b5), hex(0xe07b39), hex(0xf0b44c),
     hex(0x6ec6ff), hex(0xd8f3ff), hex(0x8fb8e0), hex(0xffffff), hex(0x7ccf5a), hex(0x4fa848),
     hex(0x5cc24a), hex(0x8a5a34), hex(0xff7eb6)},
    {"desert", hex(0xf5d77e), hex(0xe3a95c), hex(0xb0743a), hex(0xd9b48a), hex(0xc8763a), hex(0xe8b45c),
     hex(0x7fc8f0), hex(0xfff0c8), hex(0xe8b27a), hex(0xf5d0a0), hex(0xe9a75c), hex(0xc98442),
     hex(0x6fbf5a), hex(0x9a6a3a), hex(0xff6f59)},
    {"ice", hex(0xffffff), hex(0x8fcaf2), hex(0x4f8fc9), hex(0xb8d8f0), hex(0x6fb6e8), hex(0xa8dcff),
     hex(0x5aa8e8), hex(0xe8f6ff), hex(0xb0cde8), hex(0xffffff), hex(0xd8ecfa), hex(0xa8cbe8),
     hex(0x3f8f6a), hex(0x7a5a44), hex(0x9b5de5)},
    {"jungle", hex(0x3fae4a), hex(0x7a5a40), hex(0x4a3628), hex(0x7d8a6a), hex(0x8a9a5b), hex(0xc7a055),
     hex(0x58b8a0), hex(0xd8f5d0), hex(0x5e9a7a), hex(0x8fc8a0), hex(0x3f9a52), hex(0x2a7440),
     hex(0x2fa044), hex(0x6b4a2b), hex(0xffd93b)},
    {"volcano", hex(0x8a6a72), hex(0x5a4450), hex(0x33262e), hex(0x6a5a66), hex(0x8a3a3a), hex(0x9a6a4a),
     hex(0x4a2a4a), hex(0xff9a5a), hex(0x6a3a4a), hex(0xff7a3a), hex(0x5a3a44), hex(0x3a2430),
     hex(0x7a6a5a), hex(0x4a3a34), hex(0xff7a3a)},
};

// Worlds count from 1, so world 1 reads row 0; a world of 0 would index before the table. Only the
// palette wraps for numbers above kWorldCount: the painters compare the raw world number when they
// choose shapes.
const Theme& theme(int world) { return kThemes[(world - 1) % kWorldCount]; }

// ---------------------------------------------------------------- tiles

// Pebbles inside a soil tile, kept off the edges so tiles join cleanly.
void pebbles(cairo_t* cr, const Theme& t, int variant, double top) {
    // Centre x, centre y and radius of each pebble, in tile pixels. The widest reach, with the 1.3
    // stretch, still stays about 6 px inside the tile's left and right edges.
    static const double pos[][3] = {{14, 20, 4}, {38, 14, 3}, {28, 38, 5}, {44, 42, 3}, {10, 44, 3}, {22, 26, 2.5}};
    for (int i = 0; i < 6; ++i) {
        // Drops two of the six pebbles, and only the variant's remainder by 3 counts. Soil ids 9,
        // 12, 15, 21 and 33 all divide by 3 and so share one pattern, while 34 leaves out pebbles
        // 2 and 5.
        if ((i + variant) % 3 == 0) continue;
        const double y = pos[i][1];
        // Leaves out pebbles that would touch whatever covers the tile down to `top`. With top = 0
        // nothing is dropped, since the highest pebble begins at 14 - 3 = 11.
        if (y - pos[i][2] < top + 4) continue;
        ellipsePath(cr, pos[i][0], y, pos[i][2] * 1.3, pos[i][2]);
        setColor(cr, darken(t.soil, 0.22));
        cairo_fill(cr);
        ellipsePath(cr, pos[i][0] - 1, y - 1, pos[i][2] * 0.6, pos[i][2] * 0.4);
        setColor(cr, lighten(t.soil, 0.2), 0.7);
        cairo_fill(cr);
    }
}

void soil(cairo_t* cr, const Theme& t, int variant) {
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kTile);
    // The lower stop is 97 percent of the upper one. Where tiles are stacked, a bottom edge meets
    // the next top edge, and a stronger gradient would show there as horizontal stripes.
    cairo_pattern_add_color_stop_rgb(g, 0, t.soil.r, t.soil.g, t.soil.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.soil.r * 0.97, t.soil.g * 0.97, t.soil.b * 0.97);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    pebbles(cr, t, variant, 0);
}

// The surface band along y = f(x) (pixels, y down), filled below with soil.
void surface(cairo_t* cr, const Theme& t, const std::function<double(double)>& f, bool stoneStyle,
             bool outlineLeft, bool outlineRight) {
    // 27 steps over 54 px sample f every 2 px and hit both x = 0 and x = 54 exactly, so
    // neighbouring tiles whose functions agree at the shared edge meet without a step.
    const int steps = 27;
    // soil under the line
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kTile);
    for (int i = 0; i <= steps; ++i) cairo_line_to(cr, kTile * i / double(steps), f(kTile * i / double(steps)));
    cairo_line_to(cr, kTile, kTile);
    cairo_close_path(cr);
    const Rgb fill = stoneStyle ? t.stone : t.soil;
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    // The soil outline stays as the clip, so stones and pebbles are cut off along the surface
    // line. The restore below has to come before the band and the outlines, which reach outside
    // this shape.
    cairo_save(cr);
    cairo_clip(cr);
    if (stoneStyle) {
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 3; ++col) {
                // Stones lie in four courses of 13.5 px, odd ones shifted by half a stone. Columns
                // start at -1 because the shift would otherwise leave the first 13.5 px of an odd
                // course bare.
                const double x = col * 27 + (row % 2) * 13.5, y = row * 13.5;
                roundRect(cr, x + 1.5, y + 1.5, 24, 10.5, 3);
                setColor(cr, darken(fill, 0.18), 0.55);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
    } else {
        pebbles(cr, t, 1, 0);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // the top band (grass, sand, snow, moss, ash) with a scalloped lower edge
    const double band = 12;
    cairo_move_to(cr, 0, f(0));
    for (int i = 0; i <= steps; ++i) cairo_line_to(cr, kTile * i / double(steps), f(kTile * i / double(steps)));
    for (int i = steps; i >= 0; --i) {
        const double x = kTile * i / double(steps);
        // The sine runs through exactly two periods per tile and is 0 at both edges. The band is
        // therefore 12 px deep at each join, whatever the tile beside it, and varies between 9 and
        // 15 px in between.
        cairo_line_to(cr, x, f(x) + band + 3 * std::sin(x / kTile * 4 * M_PI));
    }
    cairo_close_path(cr);
    const Rgb top = stoneStyle ? mix(t.top, t.stone, 0.35) : t.top;
    // The gradient is fixed at the height of the tile's middle. Cairo extends the end colours
    // beyond it, so on a full rising slope, where it spans y = 23 to 43, the low end is all dark
    // and the high end all light.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, f(kTile / 2.0) - 4, 0, f(kTile / 2.0) + band + 4);
    const Rgb a = lighten(top, 0.25), b = darken(top, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Only the scalloped edge is outlined: a stroke down the band's sides
    // would draw a dark line at every join between neighbouring tiles.
    for (int i = 0; i <= steps; ++i) {
        const double x = kTile * i / double(steps);
        // cairo_fill() has emptied the path, so the first call finds no current point and acts as
        // a move. Nothing connects this edge to the band drawn before.
        cairo_line_to(cr, x, f(x) + band + 3 * std::sin(x / kTile * 4 * M_PI));
    }
    setColor(cr, darken(top, 0.35), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // the surface line itself, outlined like every sprite
    cairo_move_to(cr, 0, f(0));
    for (int i = 0; i <= steps; ++i) cairo_line_to(cr, kTile * i / double(steps), f(kTile * i / double(steps)));
    stroke(cr, 3.5);
    if (outlineLeft) {
        // Drawn 1.5 px inside the tile so that the whole side outline survives the cell's clip. It
        // starts at the surface height of that edge and runs to the bottom.
        cairo_move_to(cr, 1.5, f(0));
        cairo_line_to(cr, 1.5, kTile);
        stroke(cr, 3);
    }
    if (outlineRight) {
        cairo_move_to(cr, kTile - 1.5, f(kTile));
        cairo_line_to(cr, kTile - 1.5, kTile);
        stroke(cr, 3);
    }
    // highlight just under the line
    cairo_move_to(cr, 0, f(0) + 3);
    for (int i = 0; i <= steps; ++i) cairo_line_to(cr, kTile * i / double(steps), f(kTile * i / double(steps)) + 3);
    setColor(cr, palette::white, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Surface heights at the left and right edges as fractions of the tile, y up.
void slope(cairo_t* cr, const Theme& t, double hL, double hR, bool stoneStyle) {
    // Turns a height into a y from the top: hL = 0 and hR = 0.5 give y = 54 at the left and 27 at
    // the right. The following tile starts at 0.5, again y = 27, so the two halves of a long slope
    // join. Sides are never outlined here because slopes continue into their neighbours.
    surface(cr, t, [=](double x) { return kTile - (hL + (hR - hL) * x / kTile) * kTile; }, stoneStyle, false, false);
}

void flatTop(cairo_t* cr, const Theme& t, bool stoneStyle, bool left, bool right) {
    // The line lies 2 px below the tile's top, which leaves room for the upper half of its outline
    // inside the cell's clip.
    surface(cr, t, [](double) { return 2.0; }, stoneStyle, left, right);
}

void block(cairo_t* cr, Rgb c, double inset = 2) {
    // The rounded shape keeps `inset` px free on all sides, so blocks placed next to each other
    // stay visibly separate. Tiles that must join without a gap fill a plain rectangle instead, as
    // the bridge in paintTile() does.
    roundRect(cr, inset, inset, kTile - 2 * inset, kTile - 2 * inset, 7);
    body(cr, c, inset, kTile - inset, 3.5);
    roundRect(cr, inset + 4, inset + 3, kTile - 2 * inset - 8, 6, 3);
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
}

void brickPattern(cairo_t* cr, Rgb c) {
    // Draws only the joints, so the stone or brick colour has to be on the tile already. The clip
    // keeps the lines off the outer 2 px, where the block's own outline is.
    cairo_save(cr);
    roundRect(cr, 2, 2, kTile - 4, kTile - 4, 6);
    cairo_clip(cr);
    for (int row = 0; row < 3; ++row) {
        const double y = 2 + row * 16.7;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kTile, y);
        for (int k = 0; k < 3; ++k) {
            // Even courses place joints at 0, 27 and 54, of which the clip leaves just the middle
            // one; odd courses show 13.5 and 40.5. Three courses of 16.7 px fill the 50 px inside
            // the clip.
            const double x = (row % 2 ? 13.5 : 0) + k * 27;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 16.7);
        }
    }
    setColor(cr, darken(c, 0.4), 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cracks(cairo_t* cr) {
    cairo_move_to(cr, 18, 6);
    cairo_line_to(cr, 24, 20);
    cairo_line_to(cr, 19, 30);
    cairo_line_to(cr, 27, 44);
    // The second crack starts on a corner of the first one, so the two read as a single branching
    // crack.
    cairo_move_to(cr, 24, 20);
    cairo_line_to(cr, 36, 24);
    cairo_line_to(cr, 44, 18);
    stroke(cr, 2.5);
}

void breakable(cairo_t* cr, const Theme& t, int id) {
    if (id == 10) {
        block(cr, t.brick);
        brickPattern(cr, t.brick);
        cracks(cr);
    } else if (id == 20) {
        block(cr, t.stone);
        brickPattern(cr, t.stone);
        cracks(cr);
    } else {
        // wooden crates, each with its own mark
        block(cr, t.crate);
        cairo_rectangle(cr, 8, 8, kTile - 16, kTile - 16);
        setColor(cr, darken(t.crate, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 9, 9);
        cairo_line_to(cr, kTile - 9, kTile - 9);
        // Crate 18 has one diagonal, 17 a full cross, and 19 the cross with cracks on top.
        if (id != 18) {
            cairo_move_to(cr, kTile - 9, 9);
            cairo_line_to(cr, 9, kTile - 9);
        }
        // The frame's colour is still the source, since stroking does not reset it; only the width
        // changes for the planks.
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        if (id == 19) cracks(cr);
    }
}

// A quarter chunk of a broken block, centred in its cell.
void fragment(cairo_t* cr, Rgb c, int k) {
    // Moves the origin to the cell's centre and turns it without a save of its own. The caller has
    // to restore the context afterwards, as paintAtlas() does for every cell.
    cairo_translate(cr, kTile / 2.0, kTile / 2.0);
    // k is the tile id, so consecutive fragments differ by 0.6 radians, about 34 degrees, and the
    // pieces of one block do not look alike. The corners lie within 16 px of the centre, so no
    // angle pushes them out of the cell.
    cairo_rotate(cr, k * 0.6);
    const double p[] = {-12, -10, 8, -13, 13, 2, 4, 12, -11, 9};
    polygon(cr, p, 5);
    body(cr, c, -13, 12, 3);
}

void ledge(cairo_t* cr, const Theme& t) {
    roundRect(cr, 1, 2, kTile - 2, 16, 5);
    body(cr, t.crate, 2, 18, 3);
    for (double x : {14.0, 40.0}) {
        ellipsePath(cr, x, 10, 2.5, 2.5);
        setColor(cr, darken(t.crate, 0.45));
        cairo_fill(cr);
    }
    roundRect(cr, 4, 4, kTile - 8, 4, 2);
    setColor(cr, palette::white, 0.4);
    cairo_fill(cr);
}

void raised(cairo_t* cr, const Theme& t, int id) {
    // a slab in the top third with something hanging under it
    const double h = kTile / 3.0;
    // Runs from edge to edge with no side outline, so a row of these tiles forms one continuous
    // slab.
    cairo_rectangle(cr, 0, 0, kTile, h);
    setColor(cr, t.stone);
    cairo_fill(cr);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, kTile, h);
    stroke(cr, 3.5);
    for (int i = 0; i < 3; ++i) {
        // The three spikes of a tile have the lengths 8, 13 and 18 px in an order that depends on
        // the id. Tile 52 gives 13, 18, 8 and tile 53 gives 18, 8, 13, so a mixed row looks
        // irregular. Odd ids also shift theirs by 3 px.
        const double x = 9 + i * 18 + (id % 2) * 3, len = 8 + ((i + id) % 3) * 5;
        const double p[] = {x - 5, h, x + 5, h, x, h + len};
        polygon(cr, p, 3);
        // The theme is recognised by its first letter: 'i' gives icicles, 'j' hanging leaves, and
        // the others darker stone. A new theme starting with either letter would take over that
        // look.
        body(cr, t.name[0] == 'i' ? hex(0xd8f1ff) : (t.name[0] == 'j' ? t.leaf : darken(t.stone, 0.15)), h, h + len, 2.5);
    }
}

void marker(cairo_t* cr, int id, Rgb c) {
    roundRect(cr, 4, 4, kTile - 8, kTile - 8, 10);
    setColor(cr, c, 0.75);
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
    LetterStyle st;
    st.lineWidth = 4;
    st.shadow = false;
    lettering(cr, std::to_string(id), kTile / 2.0, kTile / 2.0, 20, kTile - 12, st);
}

void itemMarker(cairo_t* cr, int id) {
    switch (id) {
    case 71: coinShape(cr, kTile / 2.0, kTile / 2.0, 18, 18); break;
    case 79:
        heartPath(cr, kTile / 2.0, kTile / 2.0 + 2, 40);
        body(cr, palette::red, 8, 46);
        break;
    case 83:
        roundRect(cr, 8, 18, 38, 26, 4);
        body(cr, palette::brown, 18, 44);
        break;
    default: {
        static const std::map<int, Rgb> colors = {{72, palette::grey}, {73, palette::sky},   {75, palette::stone},
                                                  {76, palette::pink}, {77, palette::blue}, {78, palette::lime},
                                                  {80, palette::purple}, {81, palette::red}};
        auto it = colors.find(id);
        // Ids 74 and 82 have neither a case nor a colour, so their cells stay transparent.
        if (it == colors.end()) return;
        ellipsePath(cr, kTile / 2.0, kTile / 2.0, 20, 20);
        body(cr, it->second, 7, 47, 3);
        LetterStyle st;
        st.lineWidth = 3.5;
        st.shadow = false;
        lettering(cr, std::to_string(id), kTile / 2.0, kTile / 2.0, 16, 34, st);
    }
    }
}

void scenery(cairo_t* cr, const Theme& t, int id) {
    // Id 6 is the grass tuft and any other id gives the flowers. All positions come from kTile, so
    // the decoration pictures that reuse this function have to be 54 x 54.
    if (id == 6) {
        for (int i = 0; i < 5; ++i) {
            const double x = 12 + i * 7.5;
            cairo_move_to(cr, x, kTile - 2);
            cairo_curve_to(cr, x - 2, kTile - 14, x + (i - 2) * 3, kTile - 22, x + (i - 2) * 4, kTile - 26 + (i % 2) * 6);
        }
        // One path is stroked twice: 5 px of outline colour, then 2.5 px of leaf colour over it,
        // which leaves a dark rim of 1.25 px on each side of a blade. The first stroke has to
        // preserve the path for the second.
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColor(cr, t.leaf);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else {
        for (int i = 0; i < 3; ++i) {
            const double x = 12 + i * 15, y = kTile - 18 - (i % 2) * 8;
            cairo_move_to(cr, x, kTile - 2);
            cairo_line_to(cr, x, y);
            stroke(cr, 3, darken(t.leaf, 0.2));
            for (int p = 0; p < 5; ++p) {
                const double a = p * 2 * M_PI / 5;
                // Five petals 72 degrees apart, 5 px from the centre with a radius of 4, so they
                // overlap into a closed ring. They are collected in one path and painted together
                // by the body() call below.
                ellipsePath(cr, x + std::cos(a) * 5, y + std::sin(a) * 5, 4, 4);
            }
            body(cr, i == 1 ? palette::yellow : t.flower, y - 9, y + 9, 2);
            ellipsePath(cr, x, y, 3, 3);
            setColor(cr, palette::yellow);
            cairo_fill(cr);
        }
    }
}

void paintTile(cairo_t* cr, const Theme& t, int id) {
    // Draws in a 54 x 54 space with its origin at the cell's corner and relies on the caller for
    // clip and restore. An id without a case or range, such as 1 or 141, paints nothing and leaves
    // its cell transparent.
    switch (id) {
    case 8: flatTop(cr, t, false, false, false); return;
    case 9: case 12: case 15: case 21: soil(cr, t, id); return;
    case 33: case 34: soil(cr, t, id); return;
    // Only the outer side of a corner tile is outlined. Tile 8 has no side lines at all, so 31, 8,
    // 8, 32 in a row read as one piece of ground.
    case 31: flatTop(cr, t, false, true, false); return;
    case 32: flatTop(cr, t, false, false, true); return;
    case 13: case 14:
        // The back wall is ordinary soil under a 45 percent dark layer, so it follows each theme's
        // soil colour without a colour of its own.
        soil(cr, t, id);
        cairo_rectangle(cr, 0, 0, kTile, kTile);
        setColor(cr, palette::dark, 0.45);
        cairo_fill(cr);
        return;
    case 47: flatTop(cr, t, false, true, false); return;
    case 48: flatTop(cr, t, false, false, true); return;
    case 49: case 50: case 57: case 58: case 59: case 60: flatTop(cr, t, false, false, false); return;
    case 105: flatTop(cr, t, true, true, false); return;
    case 106: flatTop(cr, t, true, false, false); return;
    case 107: flatTop(cr, t, true, false, true); return;
    case 51: block(cr, t.stone); return;
    case 55:
        block(cr, hex(0xaab4c8));
        for (double x : {12.0, 42.0})
            for (double y : {12.0, 42.0}) {
                ellipsePath(cr, x, y, 3, 3);
                setColor(cr, hex(0x5d6478));
                cairo_fill(cr);
            }
        return;
    case 115: case 116: case 117:
        // A full rectangle rather than block(), since rounded corners would leave notches where
        // bridge tiles meet.
        cairo_rectangle(cr, 0, 0, kTile, kTile);
        setColor(cr, t.stone);
        cairo_fill(cr);
        brickPattern(cr, t.stone);
        cairo_move_to(cr, 0, 1.5);
        cairo_line_to(cr, kTile, 1.5);
        cairo_move_to(cr, 0, kTile - 1.5);
        cairo_line_to(cr, kTile, kTile - 1.5);
        // The top and bottom lines run through, and only the two end tiles add a side. All of
        // these lines wait in one path for the single stroke below.
        if (id == 115) {
            cairo_move_to(cr, 1.5, 0);
            cairo_line_to(cr, 1.5, kTile);
        }
        if (id == 117) {
            cairo_move_to(cr, kTile - 1.5, 0);
            cairo_line_to(cr, kTile - 1.5, kTile);
        }
        stroke(cr, 3);
        return;
    case 10: case 17: case 18: case 19: case 20: breakable(cr, t, id); return;
    case 22: case 23: case 24: case 25: fragment(cr, t.brick, id); return;
    case 62: case 63: case 64: case 66: fragment(cr, t.stone, id); return;
    case 41: case 42: case 45: case 46: fragment(cr, t.crate, id); return;
    case 2: slope(cr, t, 0, 0.5, false); return;
    case 3: slope(cr, t, 0.5, 1, false); return;
    case 4: slope(cr, t, 1, 0.5, false); return;
    case 5: slope(cr, t, 0.5, 0, false); return;
    case 11: slope(cr, t, 0, 1, false); return;
    case 16: slope(cr, t, 1, 0, false); return;
    case 94: slope(cr, t, 0, 0.5, true); return;
    case 95: slope(cr, t, 0.5, 1, true); return;
    case 97: slope(cr, t, 1, 0.5, true); return;
    case 98: slope(cr, t, 0.5, 0, true); return;
    case 103: slope(cr, t, 0, 1, true); return;
    case 109: slope(cr, t, 1, 0, true); return;
    case 96: ledge(cr, t); return;
    case 52: case 53: case 54: case 67: case 68: case 69: case 70: raised(cr, t, id); return;
    case 6: case 7: scenery(cr, t, id); return;
    default: break;
    }
    // These ranges are tested in order and the first match wins, so a single id taken out of a
    // range has to be checked before that range.
    if (id >= 71 && id <= 83) {
        itemMarker(cr, id);
    } else if (id == 134) {
        marker(cr, id, palette::green);
    } else if (id == 121 || id == 135 || id == 123) {
        marker(cr, id, palette::yellow);
    } else if (id >= 136 && id <= 140) {
        marker(cr, id, palette::blue);
    } else if (id == 122 || id == 129 || id == 133 || (id >= 146 && id <= 150)) {
        // Id 129 also lies in the 124 to 132 range below. It comes out grey, not red, only because
        // this test is made first.
        marker(cr, id, palette::grey);
    } else if (id >= 124 && id <= 132) {
        marker(cr, id, palette::red);
    }
}

void extrudeCell(cairo_surface_t* s, int x0, int y0) {
    // Cairo may still hold drawing that has not reached the pixel buffer. Without the flush the
    // copy below could read old edge pixels.
    cairo_surface_flush(s);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes, and dividing by 4 turns it into whole pixels, so the target
    // has to be a 32-bit image surface. Coordinates here are surface pixels and ignore the
    // context's transform, so one drawing unit must equal one pixel.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Half the gap belongs to each tile. The cell at x = 2 fills columns 0 to 57 and the next one,
    // at x = 60, starts with column 58, so the rims meet but never overwrite each other.
    const int pad = kSpacing / 2;
    for (int y = y0 - pad; y < y0 + kTile + pad; ++y) {
        if (y < 0 || y >= h) continue;
        const int sy = std::clamp(y, y0, y0 + kTile - 1);
        for (int x = x0 - pad; x < x0 + kTile + pad; ++x) {
            if (x < 0 || x >= w) continue;
            // The tile itself is only read, never written, so the order in which the rim is filled
            // does not matter.
            if (x >= x0 && x < x0 + kTile && y >= y0 && y < y0 + kTile) continue;
            // Clamping picks the nearest pixel of the tile: for the cell at (2, 2), column 57
            // copies column 55, and a corner of the rim copies the tile's corner pixel. A renderer
            // that samples slightly past the edge then finds the tile's own colour instead of an
            // empty gap.
            data[y * stride + x] = data[sy * stride + std::clamp(x, x0, x0 + kTile - 1)];
        }
    }
    // Tells cairo that the pixels changed behind its back; otherwise later operations might use
    // cached contents.
    cairo_surface_mark_dirty(s);
}

void paintAtlas(cairo_t* cr, int world) {
    const Theme& t = theme(world);
    for (int id = 1; id <= kColumns * kRows; ++id) {
        // Ids start at 1, hence the id - 1. Id 31 gives column 14 and row 1, so its cell is at x =
        // 2 + 14 * 58 = 814, y = 60.
        const int x = kMargin + ((id - 1) % kColumns) * (kTile + kSpacing);
        const int y = kMargin + ((id - 1) / kColumns) * (kTile + kSpacing);
        // Clip, offset and any rotation left by a tile painter are undone after each cell. Without
        // the clip, slope bands and outlines would run into the gaps and neighbouring cells.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, kTile, kTile);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        paintTile(cr, t, id);
        cairo_restore(cr);
    }
    cairo_surface_t* s = cairo_get_target(cr);
    // Runs after the painting because it copies finished edge pixels; a cell extruded before it
    // was drawn would get an empty rim.
    for (int id = 1; id <= kColumns * kRows; ++id)
        extrudeCell(s, kMargin + ((id - 1) % kColumns) * (kTile + kSpacing),
                    kMargin + ((id - 1) / kColumns) * (kTile + kSpacing));
}

// ---------------------------------------------------------------- parallax

// A periodic ridge line over the strip width, so strips join seamlessly.
double ridge(double x, double base, double amp, int seed) {
    double y = base;
    // Whole numbers of waves per strip make the height at x = 512 equal the height at x = 0. A
    // fractional entry would put a step at every repeat.
    const int periods[] = {1, 2, 3, 5, 7};
    for (int i = 0; i < 5; ++i) {
        const double ph = (seed * 1.7 + i * 2.3);
        // Each further wave is weaker: amp, amp/2, amp/3, amp/4 and amp/5. Together they can move
        // the line at most about 2.28 * amp from base, which is 87 px for an amp of 38.
        y += amp / (i + 1) * std::sin(2 * M_PI * periods[i] * x / kStripW + ph);
    }
    return y;
}

void ridgeFill(cairo_t* cr, double h, double base, double amp, int seed, Rgb c, bool outlined, bool pointy) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= kStripW; x += 4) {
        double y = ridge(x, base, amp, seed);
        // The sixth power flattens everything but the crests, which turns the wave into narrow
        // peaks, four to a strip and up to 0.8 * amp high. The pattern repeats over kStripW like
        // ridge() does. The outline below repeats this formula, and the two have to change
        // together or the line leaves the hill.
        if (pointy) y -= std::pow(std::abs(std::sin(M_PI * 4 * x / kStripW + seed)), 6) * amp * 0.8;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, kStripW, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, base - amp, 0, h);
    const Rgb a = lighten(c, 0.15), b = darken(c, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    if (outlined) {
        // only the ridge itself: outlined sides would show at every seam
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int x = 0; x <= kStripW; x += 4) {
            double y = ridge(x, base, amp, seed);
            if (pointy) y -= std::pow(std::abs(std::sin(M_PI * 4 * x / kStripW + seed)), 6) * amp * 0.8;
            if (x == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        setColor(cr, darken(c, 0.4), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void cloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
    // The puffs are painted opaque into a group and the alpha is applied once to the finished
    // cloud, so overlapping parts cannot show through as denser patches.
    cairo_push_group(cr);
    const double parts[][3] = {{-0.5, 0.1, 0.32}, {-0.15, -0.15, 0.42}, {0.3, -0.05, 0.36}, {0.6, 0.12, 0.26}};
    for (const auto& p : parts) ellipsePath(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, p[2] * s);
    roundRect(cr, cx - 0.7 * s, cy, 1.5 * s, 0.3 * s, 0.15 * s);
    setColor(cr, palette::white);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Draws a cloud that may cross the right edge, and its wrapped copy.
void wrappedCloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
    // A cloud reaches from 0.82 * s left of cx to 0.86 * s right of it. At cx = 470 and s = 60 it
    // ends near 522, and the copy at -42 brings those last 10 px back in at the left. Crossing the
    // left edge is not handled, so cx has to be at least 0.82 * s.
    cloud(cr, cx, cy, s, alpha);
    cloud(cr, cx - kStripW, cy, s, alpha);
}

void paintFar(cairo_t* cr, int w, int h, int world) {
    const Theme& t = theme(world);
    // The strip is repeated sideways, so whatever is added here has to match at x = 0 and x = w.
    // The ridges are periodic, the clouds wrap, and the sun and the volcano stay clear of the
    // sides.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, t.skyTop.r, t.skyTop.g, t.skyTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.skyBottom.r, t.skyBottom.g, t.skyBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (world == 5) {
        // a glowing sky and a volcano on the horizon
        cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.62, 10, w * 0.5, h * 0.62, w * 0.5);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.6, 0.3, 0.6);
        // The radius is half the width around the centre, so the glow has faded to nothing just
        // where it reaches the sides and leaves no seam.
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.3, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    } else {
        ellipsePath(cr, w * 0.78, h * 0.18, 30, 30);
        setColor(cr, world == 3 ? palette::white : hex(0xfff3a0), 0.9);
        cairo_fill(cr);
        wrappedCloud(cr, 90, 60, 70, 0.85);
        wrappedCloud(cr, 300, 110, 50, 0.75);
        wrappedCloud(cr, 470, 40, 60, 0.8);
    }
    // World 2 gets the smooth ridge without peaks, which reads as dunes.
    ridgeFill(cr, h, h * 0.55, 38, world, t.far, false, world != 2);
    if (world == 1 || world == 3) {
        // snow caps: the same ridge, clipped to its top
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        for (int x = 0; x <= kStripW; x += 4) {
            double y = ridge(x, h * 0.55, 38, world);
            y -= std::pow(std::abs(std::sin(M_PI * 4 * x / kStripW + world)), 6) * 38 * 0.8;
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, kStripW, 0);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, h * 0.55 - 30);
        setColor(cr, t.farSnow, 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A nearer ridge, lower and flatter, in a colour 45 percent of the way from far to near. The
    // different seed keeps its crests from running parallel to the first ridge.
    ridgeFill(cr, h, h * 0.7, 22, world + 3, mix(t.far, t.near, 0.45), false, false);
    if (world == 5) {
        const double p[] = {w * 0.38, h * 0.7, w * 0.47, h * 0.42, w * 0.53, h * 0.42, w * 0.62, h * 0.7};
        polygon(cr, p, 4);
        setColor(cr, darken(t.far, 0.2));
        cairo_fill(cr);
        ellipsePath(cr, w * 0.5, h * 0.42, w * 0.03, 5);
        setColor(cr, t.farSnow);
        cairo_fill(cr);
        // Three puffs of smoke above the crater, each 26 px higher, 14 px further right and 8 px
        // larger than the last.
        for (int i = 0; i < 3; ++i) wrappedCloud(cr, w * 0.5 + i * 14, h * 0.3 - i * 26, 26 + i * 8, 0.25);
    }
    // haze at the bottom so the strip blends into the near one
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, h * 0.6, 0, h);
    cairo_pattern_add_color_stop_rgba(haze, 0, t.skyBottom.r, t.skyBottom.g, t.skyBottom.b, 0);
    cairo_pattern_add_color_stop_rgba(haze, 1, t.skyBottom.r, t.skyBottom.g, t.skyBottom.b, 0.5);
    cairo_set_source(cr, haze);
    cairo_paint(cr);
    cairo_pattern_destroy(haze);
}

void nearTree(cairo_t* cr, double x, double ground, double s, const Theme& t, int world) {
    // `ground` is the y of the tree's foot and `s` scales every length. The cactus, the pine and
    // the bare tree paint themselves and return; the palm and the round tree only collect their
    // leaves for the shared fill at the end.
    const Rgb leaf = mix(t.near, t.nearDark, 0.4);
    if (world == 2) {  // cactus
        roundRect(cr, x - 6 * s, ground - 50 * s, 12 * s, 50 * s, 6 * s);
        roundRect(cr, x - 20 * s, ground - 36 * s, 8 * s, 22 * s, 4 * s);
        roundRect(cr, x + 12 * s, ground - 42 * s, 8 * s, 20 * s, 4 * s);
        roundRect(cr, x - 20 * s, ground - 18 * s, 20 * s, 7 * s, 3.5 * s);
        roundRect(cr, x, ground - 26 * s, 20 * s, 7 * s, 3.5 * s);
        // This is the desert theme's leaf colour written out, as the pine below does with the ice
        // theme's. Changing the table does not change these trees.
        setColor(cr, darken(hex(0x6fbf5a), 0.25));
        cairo_fill(cr);
        return;
    }
    if (world == 3) {  // snowy pine
        for (int i = 0; i < 3; ++i) {
            const double w = (22 - i * 5) * s, y = ground - (12 + i * 14) * s;
            const double p[] = {x - w, y, x, y - 22 * s, x + w, y};
            polygon(cr, p, 3);
        }
        setColor(cr, darken(hex(0x3f8f6a), 0.1), 0.9);
        cairo_fill(cr);
        return;
    }
    cairo_rectangle(cr, x - 3 * s, ground - 30 * s, 6 * s, 30 * s);
    setColor(cr, darken(t.trunk, 0.2), 0.9);
    cairo_fill(cr);
    if (world == 4) {  // palm-ish
        for (int i = 0; i < 5; ++i) {
            // The angles run from pi to 2 pi, which is the upper half circle since y points down:
            // the first frond goes left, the third straight up and the last right.
            const double a = M_PI + i * M_PI / 4;
            ellipsePath(cr, x + std::cos(a) * 14 * s, ground - 32 * s + std::sin(a) * 8 * s, 14 * s, 5 * s);
        }
    } else if (world == 5) {
        cairo_move_to(cr, x, ground - 26 * s);
        cairo_line_to(cr, x - 12 * s, ground - 40 * s);
        cairo_move_to(cr, x, ground - 22 * s);
        cairo_line_to(cr, x + 10 * s, ground - 36 * s);
        setColor(cr, darken(t.trunk, 0.2));
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
        return;
    } else {
        ellipsePath(cr, x, ground - 38 * s, 16 * s, 16 * s);
        ellipsePath(cr, x - 10 * s, ground - 30 * s, 11 * s, 11 * s);
        ellipsePath(cr, x + 10 * s, ground - 30 * s, 11 * s, 11 * s);
    }
    setColor(cr, leaf);
    cairo_fill(cr);
}

void paintNear(cairo_t* cr, int w, int h, int world) {
    const Theme& t = theme(world);
    // Position along the strip and size of each tree. These are not wrapped, so a tree must stay
    // about 28 * size px, the reach of a palm frond, away from both ends.
    const double trees[][2] = {{40, 1.0}, {150, 0.8}, {230, 1.2}, {350, 0.9}, {440, 1.1}};
    // Each foot stands 6 px below the ridge line, and the ridge is filled afterwards, so the
    // ground hides it. Base, amplitude and seed have to equal those of the first ridgeFill()
    // below, which must stay without peaks; otherwise trees float or sink.
    for (const auto& tr : trees) nearTree(cr, tr[0], ridge(tr[0], h * 0.5, 20, world * 7) + 6, tr[1], t, world);
    ridgeFill(cr, h, h * 0.5, 20, world * 7, t.near, true, false);
    ridgeFill(cr, h, h * 0.78, 12, world * 7 + 2, t.nearDark, true, false);
    (void)w;
}

// ---------------------------------------------------------------- scenery

void bush(cairo_t* cr, int w, int h, const Theme& t) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.45, 5);
    const double parts[][3] = {{0.28, 0.62, 0.26}, {0.5, 0.45, 0.32}, {0.72, 0.62, 0.26}};
    cairo_new_path(cr);
    // The radius is taken from the width in both directions, so the leaves stay round when the
    // picture is not square.
    for (const auto& p : parts) ellipsePath(cr, p[0] * w, p[1] * h, p[2] * w, p[2] * w);
    cairo_rectangle(cr, 0.1 * w, 0.6 * h, 0.8 * w, h * 0.36);
    cairo_save(cr);
    cairo_push_group(cr);
    setColor(cr, palette::outline);
    // The stroke is twice the outline's width and the filling is laid over it. That covers the
    // inner half along with the arcs where the circles cross, and leaves one outline around the
    // whole bush.
    cairo_set_line_width(cr, kOutline * 2);
    cairo_stroke_preserve(cr);
    shaded(cr, t.leaf, 0.15 * h, h);
    // Drops the preserved path, which would otherwise be added to the first flower drawn below.
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, w * (0.3 + i * 0.2), h * (0.45 + (i % 2) * 0.15), 4, 4);
        setColor(cr, t.flower);
        cairo_fill_preserve(cr);
        stroke(cr, 2);
    }
    gloss(cr, w * 0.45, h * 0.3, w * 0.16, h * 0.07, 0.4);
}

void tree(cairo_t* cr, int w, int h, const Theme& t, int world) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.35, 6);
    const double cx = w / 2.0;
    if (world == 2) {  // cactus
        // The cactus mixes fixed pixels across with fractions of the height. Its arms reach 44 px
        // to each side of the centre, so the picture must be more than 88 px wide. It returns
        // before the trunk that the other trees share.
        roundRect(cr, cx - 14, h * 0.2, 28, h * 0.8 - 4, 14);
        body(cr, hex(0x6fbf5a), h * 0.2, h);
        roundRect(cr, cx - 44, h * 0.38, 18, h * 0.28, 9);
        body(cr, hex(0x6fbf5a), h * 0.38, h * 0.66);
        roundRect(cr, cx - 44, h * 0.6, 40, 16, 8);
        body(cr, hex(0x6fbf5a), h * 0.6, h * 0.6 + 16);
        roundRect(cr, cx + 26, h * 0.3, 18, h * 0.26, 9);
        body(cr, hex(0x6fbf5a), h * 0.3, h * 0.56);
        roundRect(cr, cx + 4, h * 0.5, 40, 16, 8);
        body(cr, hex(0x6fbf5a), h * 0.5, h * 0.5 + 16);
        ellipsePath(cr, cx, h * 0.2, 8, 6);
        body(cr, palette::pink, h * 0.2 - 6, h * 0.2 + 6, 2.5);
        return;
    }
    roundRect(cr, cx - 9, h * 0.45, 18, h * 0.55 - 4, 6);
    body(cr, t.trunk, h * 0.45, h);
    if (world == 3) {
        for (int i = 0; i < 3; ++i) {
            // Three tiers from the bottom up, each narrower and painted over the tip of the one
            // below. At h = 200 the lowest tier's tip is at y = 84 and the next tier's base at
            // 104, so no gap opens between them.
            const double hw = w * (0.46 - i * 0.1), y = h * (0.72 - i * 0.2);
            const double p[] = {cx - hw, y, cx, y - h * 0.3, cx + hw, y};
            polygon(cr, p, 3);
            body(cr, t.leaf, y - h * 0.3, y);
            // The snow covers the upper half of a tier. Half the height goes with half the width,
            // so its sides lie exactly on the tier's slopes.
            const double s[] = {cx - hw * 0.5, y - h * 0.15, cx, y - h * 0.3, cx + hw * 0.5, y - h * 0.15};
            polygon(cr, s, 3);
            setColor(cr, palette::white, 0.9);
            cairo_fill(cr);
        }
        return;
    }
    if (world == 4) {
        for (int i = 0; i < 6; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, h * 0.42);
            // Six fronds fan out in steps of 36 degrees, from pointing left over the top to
            // pointing right. Each has its own save and restore, or the turns would add up.
            cairo_rotate(cr, -M_PI + i * M_PI / 5);
            // The frond's half length is slightly more than the distance to its centre, so it
            // reaches 0.02 * w past the pivot and covers the joint with the trunk.
            ellipsePath(cr, w * 0.24, 0, w * 0.26, 9);
            body(cr, t.leaf, -9, 9, 3);
            cairo_restore(cr);
        }
        ellipsePath(cr, cx - 6, h * 0.46, 7, 7);
        ellipsePath(cr, cx + 6, h * 0.47, 7, 7);
        body(cr, t.trunk, h * 0.46 - 7, h * 0.47 + 7, 2.5);
        return;
    }
    if (world == 5) {
        cairo_move_to(cr, cx, h * 0.5);
        cairo_line_to(cr, cx - w * 0.3, h * 0.22);
        cairo_move_to(cr, cx, h * 0.6);
        cairo_line_to(cr, cx + w * 0.32, h * 0.3);
        cairo_move_to(cr, cx - w * 0.18, h * 0.35);
        cairo_line_to(cr, cx - w * 0.12, h * 0.16);
        // Outline and wood come from the same path, 14 px and then 7 px wide, which leaves a rim
        // of 3.5 px. Stroking all branches together keeps outlines from crossing the wood where
        // the branches fork.
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, t.trunk);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        return;
    }
    const double parts[][3] = {{0.5, 0.28, 0.3}, {0.28, 0.42, 0.24}, {0.72, 0.42, 0.24}, {0.5, 0.48, 0.26}};
    cairo_new_path(cr);
    for (const auto& p : parts) ellipsePath(cr, p[0] * w, p[1] * h, p[2] * w, p[2] * w);
    cairo_push_group(cr);
    // The same order as in bush(): a double-width stroke first, then the filling over it, so the
    // four circles share one outer outline.
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, kOutline * 2);
    cairo_stroke_preserve(cr);
    shaded(cr, t.leaf, 0, h * 0.7);
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, w * (0.3 + 0.13 * i), h * (0.3 + 0.08 * (i % 2)), 5, 5);
        body(cr, world == 1 ? palette::red : t.flower, 0, h, 2);
    }
    gloss(cr, w * 0.42, h * 0.14, w * 0.15, h * 0.05, 0.45);
}

void rock(cairo_t* cr, int w, int h, const Theme& t) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.45, 5);
    // The upper corners are fractions of the size and the lower ones keep a fixed margin, so one
    // shape serves both the rock and the larger desert rock.
    const double p[] = {6, h - 4.0, 12, h * 0.45, w * 0.4, h * 0.18, w * 0.75, h * 0.3, w - 6.0, h * 0.62, w - 4.0, h - 4.0};
    polygon(cr, p, 6);
    body(cr, t.stone, h * 0.18, h);
    // The lit face shares two corners with the rock's outline, (0.4, 0.18) and (0.75, 0.3), so it
    // has to be moved together with them.
    const double q[] = {w * 0.4, h * 0.18, w * 0.5, h * 0.5, w * 0.75, h * 0.3};
    polygon(cr, q, 3);
    setColor(cr, palette::white, 0.3);
    cairo_fill(cr);
}

void sign(cairo_t* cr, int w, int h, const Theme& t) {
    groundShadow(cr, w / 2.0, h - 3, 18, 4);
    roundRect(cr, w / 2.0 - 5, h * 0.35, 10, h * 0.65 - 2, 3);
    body(cr, t.trunk, h * 0.35, h, 3);
    // The board's right side ends in a point at y = 28, halfway between its edges at 10 and 46,
    // and the arrow icon is centred on the same height.
    const double p[] = {6, 10, w - 22.0, 10, w - 6.0, 28, w - 22.0, 46, 6, 46};
    polygon(cr, p, 5);
    body(cr, hex(0xe0b47a), 10, 46);
    drawIcon(cr, Icon::Right, w / 2.0 - 6, 28, 30, palette::white);
}

void crystal(cairo_t* cr, int w, int h, Rgb c) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.4, 5);
    // The tall middle shard comes first, so the two shorter ones are painted in front of it.
    const double shards[][4] = {{0.5, 0.05, 0.16, 1.0}, {0.28, 0.35, 0.12, 0.9}, {0.74, 0.3, 0.12, 0.9}};
    for (const auto& s : shards) {
        const double x = s[0] * w, top = s[1] * h, hw = s[2] * w;
        // Below the tip the sides widen until 1.5 half-widths down and then run straight. In an 80
        // x 100 picture the middle shard has its tip at y = 5 and its shoulders at about y = 24.
        const double p[] = {x - hw, h - 4.0, x - hw, top + hw * 1.5, x, top, x + hw, top + hw * 1.5, x + hw, h - 4.0};
        polygon(cr, p, 5);
        body(cr, c, top, h);
        cairo_rectangle(cr, x - hw * 0.5, top + hw * 1.6, hw * 0.35, (h - top) * 0.5);
        setColor(cr, palette::white, 0.5);
        cairo_fill(cr);
    }
}

void mushroom(cairo_t* cr, int w, int h, const Theme& t) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.35, 5);
    roundRect(cr, w / 2.0 - 10, h * 0.45, 20, h * 0.55 - 4, 8);
    body(cr, palette::cream, h * 0.45, h);
    // cairo_arc() draws a line from the current point to its start if there is one, so the path is
    // cleared first. From pi to 2 pi it follows the upper half, and closing it makes the cap's
    // flat underside.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2.0, h * 0.5, w * 0.45, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    body(cr, t.flower, h * 0.05, h * 0.5);
    for (int i = 0; i < 3; ++i) {
        // The comparison counts as 1 for the middle spot only and lifts it by a tenth of the
        // height, following the curve of the cap.
        ellipsePath(cr, w * (0.3 + 0.2 * i), h * (0.3 - (i == 1) * 0.1), 6, 5);
        setColor(cr, palette::white);
        cairo_fill(cr);
    }
}

void snowman(cairo_t* cr, int w, int h) {
    groundShadow(cr, w / 2.0, h - 4, w * 0.4, 5);
    // Body, head, face and hat are painted in this order because each overlaps the one before: the
    // head reaches down to 0.54 * h while the body starts at 0.48 * h.
    ellipsePath(cr, w / 2.0, h * 0.72, w * 0.4, h * 0.24);
    body(cr, palette::white, h * 0.48, h - 4);
    ellipsePath(cr, w / 2.0, h * 0.36, w * 0.28, h * 0.18);
    body(cr, palette::white, h * 0.18, h * 0.54);
    eye(cr, w / 2.0 - 7, h * 0.33, 4, 0, 0);
    eye(cr, w / 2.0 + 7, h * 0.33, 4, 0, 0);
    const double n[] = {w / 2.0, h * 0.38, w / 2.0 + 16, h * 0.41, w / 2.0, h * 0.43};
    polygon(cr, n, 3);
    body(cr, palette::orange, h * 0.38, h * 0.43, 2);
    roundRect(cr, w / 2.0 - 16, h * 0.06, 32, h * 0.13, 3);
    body(cr, palette::dark, h * 0.06, h * 0.19, 3);
}

void fence(cairo_t* cr, int w, int h, const Theme& t) {
    for (int i = 0; i < 3; ++i) {
        // Spreads the three pickets so that the outer ones stand 10 px from the sides: at w = 120
        // they are at 10, 60 and 110. The rails come last and cross in front.
        const double x = 10 + i * (w - 20) / 2.0;
        const double p[] = {x - 7, h - 2.0, x - 7, h * 0.25, x, h * 0.1, x + 7, h * 0.25, x + 7, h - 2.0};
        polygon(cr, p, 5);
        body(cr, lighten(t.trunk, 0.3), h * 0.1, h);
    }
    roundRect(cr, 2, h * 0.38, w - 4, 10, 3);
    body(cr, lighten(t.trunk, 0.2), h * 0.38, h * 0.38 + 10, 3);
    roundRect(cr, 2, h * 0.66, w - 4, 10, 3);
    body(cr, lighten(t.trunk, 0.2), h * 0.66, h * 0.66 + 10, 3);
}

// One decoration picture: its file name without the extension, its size in pixels and its painter.
// All painters take the theme and the world number, so the list can hold them alike; those that
// need neither ignore them.
struct Scenery {
    const char* name;
    int w, h;
    std::function<void(cairo_t*, int, int, const Theme&, int)> paint;
};

std::vector<Scenery> sceneryFor(int world) {
    // Each world gets these pictures under the same names. Most painters scale with the size given
    // here, but "flowers" and "grass" reuse the tile drawing, so a larger size would only add
    // empty space around them.
    std::vector<Scenery> list = {
        {"bush", 120, 80, [](cairo_t* cr, int w, int h, const Theme& t, int) { bush(cr, w, h, t); }},
        {"tree", 150, 200, [](cairo_t* cr, int w, int h, const Theme& t, int wd) { tree(cr, w, h, t, wd); }},
        {"rock", 96, 64, [](cairo_t* cr, int w, int h, const Theme& t, int) { rock(cr, w, h, t); }},
        {"sign", 80, 90, [](cairo_t* cr, int w, int h, const Theme& t, int) { sign(cr, w, h, t); }},
        {"flowers", 54, 54,
         [](cairo_t* cr, int, int, const Theme& t, int) { scenery(cr, t, 7); }},
        {"grass", 54, 54, [](cairo_t* cr, int, int, const Theme& t, int) { scenery(cr, t, 6); }},
        {"cloud", 200, 110, [](cairo_t* cr, int w, int h, const Theme&, int) {
             cairo_push_group(cr);
             cloud(cr, w / 2.0, h * 0.6, w * 0.42, 1.0);
             cairo_pop_group_to_source(cr);
             cairo_paint(cr);
         }},
    };
    switch (world) {
    case 1: list.push_back({"fence", 120, 70, [](cairo_t* cr, int w, int h, const Theme& t, int) { fence(cr, w, h, t); }}); break;
    case 2: list.push_back({"bigrock", 150, 100, [](cairo_t* cr, int w, int h, const Theme& t, int) { rock(cr, w, h, t); }}); break;
    case 3: list.push_back({"snowman", 90, 120, [](cairo_t* cr, int w, int h, const Theme&, int) { snowman(cr, w, h); }});
        list.push_back({"crystal", 80, 100, [](cairo_t* cr, int w, int h, const Theme&, int) { crystal(cr, w, h, palette::sky); }});
        break;
    case 4: list.push_back({"mushroom", 80, 90, [](cairo_t* cr, int w, int h, const Theme& t, int) { mushroom(cr, w, h, t); }}); break;
    // World 5 ends up here, as does any number without a case of its own.
    default: list.push_back({"crystal", 80, 100, [](cairo_t* cr, int w, int h, const Theme&, int) { crystal(cr, w, h, palette::orange); }}); break;
    }
    return list;
}

std::string sceneryName(int world, const char* name) {
    return "world" + std::to_string(world) + "/decoration/" + name + ".png";
}

} // namespace

Frame tilesetFrame(int world) {
    // The painter keeps its own copy of the world number, so it can run after this function has
    // returned.
    return Frame{"tmx/world" + std::to_string(world) + "/tileset.png", kAtlasW, kAtlasH,
                 [world](cairo_t* cr, int, int) { paintAtlas(cr, world); }};
}

FrameList decorationFrames(int world) {
    FrameList out;
    const std::string w = std::to_string(world);
    out.push_back({"world" + w + "/bg_1.png", kStripW, kFarH,
                   [world](cairo_t* cr, int fw, int fh) { paintFar(cr, fw, fh, world); }});
    out.push_back({"world" + w + "/bg_2.png", kStripW, kNearH,
                   [world](cairo_t* cr, int fw, int fh) { paintNear(cr, fw, fh, world); }});
    for (const auto& s : sceneryFor(world)) {
        // The list lives only as long as this loop, so the painter is copied into the frame's
        // lambda. Capturing `s` by reference would leave it pointing at a destroyed entry.
        auto paint = s.paint;
        out.push_back({sceneryName(world, s.name), s.w, s.h,
                       [paint, world](cairo_t* cr, int fw, int fh) { paint(cr, fw, fh, theme(world), world); }});
    }
    return out;
}

} // namespace assetgen
