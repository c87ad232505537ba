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
constexpr double kWindowLeft = 50, kWindowRight = 25, kWindowTop = 37, kWindowBottom = 48;
constexpr double kWindowRadius = 18;
const Rgb kBoardFill = hex(0xe9dcff);  // the front board's inside

} // namespace

Frame boardWindow(const std::string& name, int w, int h, double left, double right, double top, double bottom,
                  Rgb fill) {
    return {name, w, h, [=](cairo_t* cr, int, int) {
                const double x0 = left, y0 = top, x1 = w - right, y1 = h - bottom;
                auto window = [&] { roundRect(cr, x0, y0, x1 - x0, y1 - y0, kWindowRadius); };
                // The list's square corners are hidden under the board's colour.
                cairo_new_path(cr);
                cairo_rectangle(cr, x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4);
                window();
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                setColor(cr, fill);
                cairo_fill(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                // A soft shade along the top inner edge, as if the list lay lower.
                cairo_save(cr);
                window();
                cairo_clip(cr);
                cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y0 + 14);
                cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.1, 0.35, 0.35);
                cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.1, 0.35, 0);
                cairo_set_source(cr, g);
                cairo_paint(cr);
                cairo_pattern_destroy(g);
                cairo_restore(cr);
                window();
                stroke(cr, 5, darken(fill, 0.35));
                roundRect(cr, x0 - 4, y0 - 4, x1 - x0 + 8, y1 - y0 + 8, kWindowRadius + 4);
                setColor(cr, palette::white, 0.7);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }};
}

Frame upgradeBoardWindow() {
    return boardWindow("images/shop/shop_upgarade_board_bg2_scale.png", kBoardW, kBoardH, kWindowLeft, kWindowRight,
                       kWindowTop, kWindowBottom, kBoardFill);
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
