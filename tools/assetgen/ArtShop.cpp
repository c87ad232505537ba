// The upgrade shop and the gem shop: boards (nine-slice, caps as the code
// sets them), tabs, upgrade icons and captions, gem packs and the free video offer.

#include "tools/assetgen/Art.h"
#include "tools/assetgen/ArtUpgradeShop.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// The pattern must hold exactly one int conversion such as %d. Results longer than 127 characters
// are cut off by snprintf rather than overrunning the buffer.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Nothing is drawn here: the returned frame carries a function that letters the text once it is
// handed a canvas. The lambda captures by value because the text and colours passed in may be gone
// by then.
Frame caption(const std::string& name, int w, int h, const std::string& text, Rgb top, Rgb bottom) {
    return {name, w, h, [=](cairo_t* cr, int fw, int fh) {
                LetterStyle st;
                st.top = top;
                st.bottom = bottom;
                // The outline grows with the picture: 8.4 px at a height of 70 and 4.8 px at 40.
                // The floor of 4 takes over below about 34 px.
                st.lineWidth = std::max(4.0, fh * 0.12);
                lettering(cr, text, fw / 2.0, fh / 2.0 - 2, fh * 0.6, fw - 4, st);
            }};
}

// An icon tile for an upgrade: rounded square with the power-up picture.
void upgradeIcon(cairo_t* cr, int w, int h, int kind) {
    // Indexed directly by kind, so kind must be 0 to 5. The order has to match both the cases
    // below and the icon names in addUpgradeShop.
    const Rgb colors[] = {palette::orange, palette::red, palette::pink, palette::blue, palette::lime, palette::purple};
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    body(cr, lighten(colors[kind], 0.35), 3, h - 3);
    // Shapes are laid out around the centre in fractions of s, about 56 px on a 90 px tile, so
    // they follow the tile's width.
    const double cx = w / 2.0, cy = h / 2.0, s = w * 0.62;
    switch (kind) {
    case 0:
        starPath(cr, cx, cy, s * 0.5, s * 0.2, 4, 0.4);
        body(cr, hex(0xcfd8ea), cy - s / 2, cy + s / 2, 3.5);
        break;
    case 1: heartPath(cr, cx, cy + 3, s); body(cr, palette::red, cy - s / 2, cy + s / 2); break;
    case 2: {
            // horseshoe magnet
            cairo_new_path(cr);
            // Cairo's y axis points down, so going from pi to 2 pi sweeps over the top, left to
            // right. The path then runs down the right leg, back up its inner side, over the
            // smaller arc in reverse and down the left leg.
            cairo_arc(cr, cx, cy - 2, s * 0.4, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + s * 0.4, cy + s * 0.34);
            cairo_line_to(cr, cx + s * 0.16, cy + s * 0.34);
            cairo_line_to(cr, cx + s * 0.16, cy - 2);
            cairo_arc_negative(cr, cx, cy - 2, s * 0.16, 0, M_PI);
            cairo_line_to(cr, cx - s * 0.16, cy + s * 0.34);
            cairo_line_to(cr, cx - s * 0.4, cy + s * 0.34);
            cairo_close_path(cr);
            body(cr, palette::red, cy - s * 0.4, cy + s * 0.34);
            // The pole tips. Each is 0.24 s wide, the same as a leg (0.4 minus 0.16), and ends at
            // 0.34 s, flush with the leg's foot. Both rectangles go into one path so that a single
            // fill and stroke covers them.
            cairo_rectangle(cr, cx - s * 0.4, cy + s * 0.2, s * 0.24, s * 0.14);
            cairo_rectangle(cr, cx + s * 0.16, cy + s * 0.2, s * 0.24, s * 0.14);
            setColor(cr, hex(0xe8ecf5));
            cairo_fill_preserve(cr);
            stroke(cr, 2.5);
        break;
    }
    case 3: {
        // The outline starts at the top middle and runs clockwise. The last two curves mirror the
        // first two, so a change to one side needs the same change on the other.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.45);
        cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.35, cx + s * 0.42, cy - s * 0.35, cx + s * 0.42, cy - s * 0.3);
        cairo_curve_to(cr, cx + s * 0.42, cy + s * 0.1, cx + s * 0.25, cy + s * 0.32, cx, cy + s * 0.46);
        cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.32, cx - s * 0.42, cy + s * 0.1, cx - s * 0.42, cy - s * 0.3);
        cairo_curve_to(cr, cx - s * 0.42, cy - s * 0.35, cx - s * 0.3, cy - s * 0.35, cx, cy - s * 0.45);
        cairo_close_path(cr);
        body(cr, palette::blue, cy - s / 2, cy + s / 2);
        starPath(cr, cx, cy, s * 0.2, s * 0.09);
        setColor(cr, palette::yellow);
        cairo_fill(cr);
        break;
    }
    // Kinds 4 and 5 share the shoe outline, and only 5 gets the coil.
    default: {
        // a shoe, with wings (speed) or a coil (spring)
        const bool spring = kind == 5;
        // The shoe moves up 4 px to make room for the coil under its sole, or down 4 px when it
        // has wings. The coil itself is placed from cy and does not move with it.
        double y = cy + (spring ? -4 : 4);
        if (spring) {
            cairo_new_path(cr);
            // Seven points alternate left and right while stepping down 0.05 s, which makes a
            // zigzag. On a 90 px tile it runs from about 9 to 26 px below the centre, just under
            // the sole at about 7 px.
            for (int i = 0; i <= 6; ++i) {
                const double yy = cy + s * 0.16 + i * s * 0.05, x = cx + ((i % 2) ? s * 0.16 : -s * 0.16);
                if (i == 0) cairo_move_to(cr, x, yy);
                else cairo_line_to(cr, x, yy);
            }
            setColor(cr, palette::outline);
            cairo_set_line_width(cr, 7);
            // The path is kept for a second, thinner stroke. Light 3 px over dark 7 px leaves a 2
            // px dark edge on both sides.
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xd9dde8));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            // The wing's feathers are drawn before the shoe, so its heel covers their inner ends.
            // Each one sits 4 px further right and 0.1 s lower than the one before.
            for (int i = 0; i < 3; ++i) {
                ellipsePath(cr, cx - s * 0.38 + i * 4, y - s * 0.14 + i * s * 0.1, s * 0.15, s * 0.06);
                setColor(cr, palette::white);
                cairo_fill_preserve(cr);
                stroke(cr, 2);
            }
        }
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.28, y - s * 0.3);
        cairo_line_to(cr, cx + s * 0.02, y - s * 0.3);
        cairo_line_to(cr, cx + s * 0.06, y - s * 0.02);
        cairo_curve_to(cr, cx + s * 0.3, y, cx + s * 0.44, y + s * 0.06, cx + s * 0.42, y + s * 0.2);
        cairo_line_to(cr, cx - s * 0.3, y + s * 0.2);
        cairo_close_path(cr);
        body(cr, spring ? palette::purple : palette::orange, y - s * 0.3, y + s * 0.2);
        break;
    }
    }
    // Drawn last so that the shine lies over the picture, whatever the kind.
    gloss(cr, w / 2.0, h * 0.2, w * 0.32, h * 0.08, 0.45);
}

void gemPack(cairo_t* cr, int w, int h, int tier) {
    // tier 0: one gem ... tier 6: a chest overflowing with gems
    const double cx = w / 2.0, cy = h / 2.0 + 6;
    // Tiers 1 to 4 give 3, 5, 7 and 9 gems. Tiers 5 and 6 both stop at 10, which fills the rows of
    // 4, 3 and 3, so only the stars tell those two apart.
    const int count = std::min(1 + tier * 2, 10);
    // The chest comes before the gems in drawing order, so they pile up in front of it.
    if (tier >= 4) {
        roundRect(cr, cx - 52, cy + 4, 104, 44, 6);
        body(cr, palette::brown, cy + 4, cy + 48);
    }
    if (tier == 6) {
        for (int i = 0; i < 3; ++i) {
            starPath(cr, cx - 50 + i * 50, cy - 52 + (i == 1 ? -6 : 4), 9, 3.5, 4);
            setColor(cr, palette::yellow);
            cairo_fill_preserve(cr);
            stroke(cr, 2);
        }
    }
    for (int i = 0; i < count; ++i) {
        // Rows fill from the bottom: gems 0 to 3, then 4 to 6, then the rest.
        const int row = i < 4 ? 0 : (i < 7 ? 1 : 2);
        // The number of gems this row really holds, needed to centre a row that is not full. With
        // 9 gems the top row has 2, which land 17 px left and right of the middle.
        const int inRow = row == 0 ? std::min(count, 4) : (row == 1 ? std::min(count - 4, 3) : count - 7);
        const int idx = row == 0 ? i : (row == 1 ? i - 4 : i - 7);
        const double x = cx + (idx - (inRow - 1) / 2.0) * 34;
        // Rows are 26 px apart but gems are drawn at 42, so they overlap, and a higher row covers
        // part of the one below.
        const double y = cy + 18 - row * 26 - (tier == 0 ? 10 : 0);
        gemShape(cr, x, y, tier == 0 ? 70 : 42, i % 3 == 1 ? palette::pink : (i % 3 == 2 ? palette::lime : palette::cyan));
    }
    (void)h;
}

void addUpgradeShop(FrameList& out) {
    // Sizes are written as two caps plus a middle part, here 230 x 246. The caps must agree with
    // those the shop code slices by, while the middle is free to stretch.
    out.push_back({"images/shop/shop_upgarade_board_bg1_scale.png", 65 * 2 + 100, 68 * 2 + 110,
                   [](cairo_t* cr, int w, int h) { boardPanel(cr, w, h, hex(0x9b5de5), hex(0xe9dcff), 40); }});
    out.push_back(upgradeBoardWindow());
    out.push_back({"images/shop/shop_item_tab_bg.png", 75 * 2 + 78, 45 * 2 + 40, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 3, 3, w - 6, h - 6, 24);
                       body(cr, palette::cream, 3, h - 3);
                       roundRect(cr, 10, h - 20, w - 20, 10, 5);
                       setColor(cr, palette::tan, 0.5);
                       cairo_fill(cr);
                   }});
    // Narrow: the gem shop widens it (up to 160 px) for a long count.
    out.push_back({"images/shop/shop_cell_gems.png", 136, 44, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
                       setColor(cr, palette::dark, 0.55);
                       cairo_fill_preserve(cr);
                       stroke(cr, 2.5, palette::white);
                       // Placed in pixels from the left edge, not from the centre, which leaves
                       // the rest of the pill for the count.
                       gemShape(cr, 18, h / 2.0, 24);
                   }});
    out.push_back({"images/shop/shop_title_bg.png", 420, 96, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 4, 10, w - 8, h - 20, 30);
                       body(cr, palette::orange, 10, h - 10);
                       gloss(cr, w / 2.0, 26, w * 0.4, 8, 0.5);
                   }});
    out.push_back(caption("images/shop/shop_tittle_text_shopitem.png", 330, 70, "UPGRADES", palette::white, palette::yellow));
    out.push_back(caption("images/shop/shop_title_gemsshop.png", 330, 70, "GEM SHOP", palette::white, palette::sky));
    out.push_back(upgradeBuyButton());
    out.push_back({"images/shop/btn/btn_buy_gems_bg.png", 150, 66,
                   [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, palette::green, ""); }});
    out.push_back({"images/shop/shop_item_arrow.png", 40, 32, [](cairo_t* cr, int w, int h) {
                       drawIcon(cr, Icon::Right, w / 2.0, h / 2.0, h - 2, palette::lime);
                   }});
    out.push_back({"images/shop/shop_item_tab_pont_1.png", 22, 22, [](cairo_t* cr, int w, int h) {
                       ellipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3);
                       setColor(cr, palette::dark, 0.3);
                       cairo_fill_preserve(cr);
                       stroke(cr, 2.5);
                   }});
    // Same canvas and circle as the dark dot above, so the two line up wherever one takes the
    // other's place.
    out.push_back({"images/shop/shop_item_tab_pont_2.png", 22, 22, [](cairo_t* cr, int w, int h) {
                       ellipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3);
                       body(cr, palette::lime, 3, h - 3, 2.5);
                       gloss(cr, w / 2.0 - 2, h * 0.35, 5, 3, 0.7);
                   }});
    // The position in this list is the kind given to upgradeIcon. The spellings become part of the
    // file names, so correcting one would rename the picture.
    const char* icons[] = {"bullet", "life", "magnet", "shield", "speedupshoes", "springsgoes"};
    for (int k = 0; k < 6; ++k)
        out.push_back({std::string("images/shop/shop_item_icon_") + icons[k] + ".png", 90, 90,
                       [k](cairo_t* cr, int w, int h) { upgradeIcon(cr, w, h, k); }});
    // File name part, then the words drawn. Some keys differ from the icon list (hammer against
    // bullet, spiringshoes against springsgoes), so the two lists cannot share one table.
    const char* texts[][2] = {{"hammer", "STARS"},  {"life", "LIVES"},           {"magnet", "MAGNET"},
                              {"shield", "SHIELD"}, {"speedupshoes", "SPEED SHOES"}, {"spiringshoes", "SPRING SHOES"}};
    for (const auto& t : texts) out.push_back(upgradeRowTitle(std::string("images/shop/shop_item_text_") + t[0] + ".png", t[1]));
    out.push_back(caption("images/shop/shop_item_text_max.png", 100, 40, "MAX", palette::yellow, palette::orange));
}

// The gem board is 68 + 90 + 68 by 79 + 90 + 79 px (its nine-slice caps);
// the shop stretches it to 492 x 435 with its list 50 px from the left,
// 25 px from the right, 37 px from the top and 48 px from the bottom.
constexpr int kGemBoardW = 68 * 2 + 90, kGemBoardH = 79 * 2 + 90;
// Shared by the board and the window cut from it, so that their fills match.
const Rgb kGemBoardFill = hex(0xd9fbf7);
// A row is 395 x 115 px; its parts: the pack picture on the left, the
// gems in the middle, the buy button on the right.
constexpr int kGemTabW = 390, kGemTabH = 108;
constexpr int kPackW = 100, kPackH = 96;
// gemPack draws on this canvas; the pack pictures are it scaled down.
constexpr double kPackCanvasW = 150, kPackCanvasH = 120;

// The free offer's picture fills the row: a video, "FREE" and the gems it pays.
void freeVideoOffer(cairo_t* cr, int w, int h) {
    // On the 376 x 104 frame the video screen is placed from the left edge, the word at 41% of the
    // width (about 154 px), and the gem and its amount from the right edge.
    roundRect(cr, 8, 10, w - 16, h - 20, 22);
    body(cr, hex(0xffe1a8), 10, h - 10, 3.5);
    gloss(cr, w / 2.0, 24, w * 0.36, 7, 0.4);
    roundRect(cr, 24, h / 2.0 - 30, 84, 60, 14);
    body(cr, palette::red, h / 2.0 - 30, h / 2.0 + 30, 3.5);
    drawIcon(cr, Icon::Play, 66, h / 2.0, 44);
    LetterStyle st;
    st.top = palette::yellow;
    st.bottom = palette::orange;
    st.lineWidth = 7;
    lettering(cr, "FREE", w * 0.41, h / 2.0 - 2, 48, 124, st);
    gemShape(cr, w - 124, h / 2.0, 46);
    LetterStyle gems;
    gems.top = palette::white;
    gems.bottom = palette::sky;
    gems.lineWidth = 6;
    lettering(cr, "+100", w - 60, h / 2.0 - 1, 34, 80, gems);
}

void addGemShop(FrameList& out) {
    out.push_back({"images/shop/shop_gem_board_bg1_scale.png", kGemBoardW, kGemBoardH,
                   [](cairo_t* cr, int w, int h) { boardPanel(cr, w, h, hex(0x20a39e), kGemBoardFill, 40); }});
    // The four insets are the list's left, right, top and bottom margins on the stretched board,
    // in that order.
    out.push_back(boardWindow("images/shop/shop_gem_board_bg2_scale.png", kGemBoardW, kGemBoardH, 50, 25, 37, 48,
                              kGemBoardFill));
    out.push_back({"images/shop/shop_gem_tab_bg.png", kGemTabW, kGemTabH, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 3, 3, w - 6, h - 6, 24);
                       body(cr, palette::cream, 3, h - 3);
                       // A pocket for the pack's picture.
                       roundRect(cr, 8, 8, kPackW + 10, h - 16, 18);
                       setColor(cr, palette::sky, 0.3);
                       cairo_fill(cr);
                       roundRect(cr, 12, h - 16, w - 24, 6, 3);
                       setColor(cr, palette::tan, 0.45);
                       cairo_fill(cr);
                   }});
    // Smaller than the row's plate by 7 px on the left and right and 2 px above and below when
    // centred on it.
    out.push_back({"images/shop/shop_gem_tab_0.png", kGemTabW - 14, kGemTabH - 4,
                   [](cairo_t* cr, int w, int h) { freeVideoOffer(cr, w, h); }});
    // Starts at 1 because picture 0 is the free offer. The number is both the file's suffix and
    // the tier, captured by value since the loop variable is gone when the picture is drawn.
    for (int t = 1; t <= 6; ++t)
        out.push_back({fmt("images/shop/shop_gem_tab_%d.png", t), kPackW, kPackH,
                       [t](cairo_t* cr, int w, int h) {
                           // The smaller ratio keeps the whole canvas inside the frame:
                           // min(100/150, 96/120) is 0.667, giving 100 x 80 px. The shift is then
                           // 0 across and 8 - 6 = 2 px down.
                           const double k = std::min(w / kPackCanvasW, h / kPackCanvasH);
                           // Raised a little: the smaller packs sit low on their canvas.
                           cairo_translate(cr, (w - kPackCanvasW * k) / 2, (h - kPackCanvasH * k) / 2 - 6);
                           // Must follow the translation, whose offsets are in frame pixels;
                           // scaling first would shrink them too.
                           cairo_scale(cr, k, k);
                           // gemPack uses fixed pixel sizes for its gems and chest, so it gets the
                           // full canvas size and leaves the shrinking to the scale above.
                           gemPack(cr, static_cast<int>(kPackCanvasW), static_cast<int>(kPackCanvasH), t);
                       }});
}

} // namespace

FrameList shopFrames() {
    FrameList out;
    addUpgradeShop(out);
    addGemShop(out);
    return out;
}

} // namespace assetgen
