#include "tools/assetgen/ArtTopBar.h"

#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {
// The plate's outer size equals the shop button's (the bar's height).
constexpr int kPlateW = 150, kPlateH = 112;
// The visible pill inside it, px from the top.
constexpr double kPillTop = 38, kPillBottom = 94;
} // namespace

Frame topBarGemPanel() {
    return {"images/select_world/ui_top_gem_bg_1.png", kPlateW, kPlateH, [](cairo_t* cr, int w, int) {
                const double h = kPillBottom - kPillTop;
                roundRect(cr, 3, kPillTop, w - 6, h, h / 2.0);
                setColor(cr, palette::dark, 0.6);
                cairo_fill_preserve(cr);
                stroke(cr, 3, palette::white);
                roundRect(cr, 10, kPillTop + 6, w - 20, h * 0.32, h * 0.16);
                setColor(cr, palette::white, 0.12);
                cairo_fill(cr);
            }};
}

} // namespace assetgen
