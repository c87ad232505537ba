#include "tools/assetgen/ArtUpgradeShop.h"

#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>

namespace assetgen {

namespace {

// The board is 65 + 100 + 65 by 68 + 110 + 68 px (its nine-slice caps);
// the shop stretches it to 492 x 435 and puts its list 50 px from the
// left, 25 px from the right, 37 px from the top and 48 px from the bottom.
constexpr int kBoardW = 65 * 2 + 100, kBoardH = 68 * 2 + 110;
constexpr double kWindowLeft = 50, kWindowRight = kBoardW - 25, kWindowTop = 37, kWindowBottom = kBoardH - 48;
constexpr double kWindowRadius = 18;
const Rgb kBoardFill = hex(0xe9dcff);  // the front board's inside

void windowPath(cairo_t* cr) {
    roundRect(cr, kWindowLeft, kWindowTop, kWindowRight - kWindowLeft, kWindowBottom - kWindowTop, kWindowRadius);
}

} // namespace

Frame upgradeBoardWindow() {
    return {"images/shop/shop_upgarade_board_bg2_scale.png", kBoardW, kBoardH, [](cairo_t* cr, int, int) {
                // The list's square corners are hidden under the board's colour.
                cairo_new_path(cr);
                cairo_rectangle(cr, kWindowLeft - 2, kWindowTop - 2, kWindowRight - kWindowLeft + 4,
                                kWindowBottom - kWindowTop + 4);
                windowPath(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                setColor(cr, kBoardFill);
                cairo_fill(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                // A soft shade along the top inner edge, as if the list lay lower.
                cairo_save(cr);
                windowPath(cr);
                cairo_clip(cr);
                cairo_pattern_t* g = cairo_pattern_create_linear(0, kWindowTop, 0, kWindowTop + 14);
                cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.1, 0.35, 0.35);
                cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.1, 0.35, 0);
                cairo_set_source(cr, g);
                cairo_paint(cr);
                cairo_pattern_destroy(g);
                cairo_restore(cr);
                windowPath(cr);
                stroke(cr, 5, darken(kBoardFill, 0.35));
                roundRect(cr, kWindowLeft - 4, kWindowTop - 4, kWindowRight - kWindowLeft + 8,
                          kWindowBottom - kWindowTop + 8, kWindowRadius + 4);
                setColor(cr, palette::white, 0.7);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }};
}

Frame upgradeBuyButton() {
    return {"images/shop/btn/btn_shop_gem.png", 96, 86, [](cairo_t* cr, int w, int h) {
                const double r = 20;
                roundRect(cr, 3, 9, w - 6, h - 12, r);
                setColor(cr, darken(palette::green, 0.4));
                cairo_fill_preserve(cr);
                stroke(cr, kOutline);
                roundRect(cr, 3, 5, w - 6, h - 14, r);
                body(cr, palette::green, 5, h - 9, kOutline);
                gloss(cr, w / 2.0, 16, (w - 6) * 0.36, 6, 0.45);
                // The price sits on a darker strip across the lower half.
                roundRect(cr, 10, h * 0.44, w - 20, h * 0.36, 10);
                setColor(cr, darken(palette::green, 0.45), 0.55);
                cairo_fill(cr);
                gemShape(cr, w / 2.0, 22, 26);
            }};
}

Frame upgradeRowTitle(const std::string& name, const std::string& text) {
    return {name, 170, 46, [text](cairo_t* cr, int w, int) {
                LetterStyle st;
                st.top = palette::white;
                st.bottom = palette::cream;
                st.lineWidth = 5;
                lettering(cr, text, w / 2.0, 17, 24, w - 6, st);
            }};
}

} // namespace assetgen
