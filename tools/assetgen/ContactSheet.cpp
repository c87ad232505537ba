/*
 * Filters copies of the packed sheets by frame name, works out how tall one image must be to hold
 * what is left, then paints a title band and a grid of cells per remaining sheet and saves the
 * picture as PNG. The row count is computed twice, once for the image height and once to move y
 * past a sheet, and the two must agree or the last cells fall outside the image.
 */
#include "tools/assetgen/ContactSheet.h"

#include "tools/assetgen/Style.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace assetgen {

namespace {

constexpr int kCell = 200;       // cell width and picture box, pixels
constexpr int kLabel = 34;       // room for the name
constexpr int kHeader = 40;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Tiles start at the box's corner and the clip trims those that stick out on the right and
    // bottom. The 192 pixel box used below takes exactly 12 tiles of 16.
    for (int j = 0; j * 16 < h; ++j)
        for (int i = 0; i * 16 < w; ++i) {
            const double v = ((i + j) % 2) ? 0.86 : 0.94;
            cairo_set_source_rgb(cr, v, v, v + 0.02);
            cairo_rectangle(cr, x + i * 16, y + j * 16, 16, 16);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double x, double y, double maxW, double size) {
    useFont(cr, false, true);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double s = size;
    // Too long a name is shrunk rather than cut: 240 pixels at size 15 in a 192 pixel cell gives
    // size 12. It is measured again because the centring below needs the new width.
    if (e.x_advance > maxW) {
        s = size * maxW / e.x_advance;
        cairo_set_font_size(cr, s);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    cairo_move_to(cr, x + (maxW - e.x_advance) / 2, y);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.2);
    cairo_show_text(cr, text.c_str());
}

} // namespace

bool writeContactSheet(const std::string& path, const std::vector<const Sheet*>& all, const std::string& filter,
                       int kColumns) {
    std::vector<Sheet> filtered;
    filtered.reserve(all.size());
    for (const Sheet* s : all) {
        Sheet f = *s;
        f.frames.clear();
        for (const auto& fr : s->frames)
            if (filter.empty() || fr.name.find(filter) != std::string::npos) f.frames.push_back(fr);
        if (!f.frames.empty()) filtered.push_back(f);
    }
    // The pointers are taken after the last push_back, since growth of the vector could move the
    // copies they point to.
    std::vector<const Sheet*> sheets;
    for (const auto& f : filtered) sheets.push_back(&f);
    int rows = 0;
    // Rounds up, so 17 frames in 16 columns take (17 + 15) / 16 = 2 rows. The column count must
    // not be zero.
    for (const Sheet* s : sheets) rows += static_cast<int>((s->frames.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kCell;
    const int height = rows * (kCell + kLabel) + static_cast<int>(sheets.size()) * kHeader;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    int y = 0;
    for (const Sheet* s : sheets) {
        cairo_set_source_rgb(cr, 0.23, 0.14, 0.25);
        cairo_rectangle(cr, 0, y, width, kHeader);
        cairo_fill(cr);
        char head[256];
        std::snprintf(head, sizeof head, "%s  (%d x %d, %zu frames)", s->plistName.c_str(), s->width, s->height,
                      s->frames.size());
        useFont(cr, true);
        cairo_set_font_size(cr, 22);
        cairo_move_to(cr, 12, y + 28);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_show_text(cr, head);
        y += kHeader;
        for (size_t i = 0; i < s->frames.size(); ++i) {
            const PackedFrame& f = s->frames[i];
            const int cx = static_cast<int>(i % kColumns) * kCell;
            const int cy = y + static_cast<int>(i / kColumns) * (kCell + kLabel);
            checker(cr, cx + 4, cy + 4, kCell - 8, kCell - 8);
            // Large frames shrink to fit 188 pixels, so one 376 pixels wide is drawn at 0.5; small
            // ones keep their real size.
            const double k = std::min(1.0, (kCell - 12.0) / std::max(f.w, f.h));
            cairo_save(cr);
            cairo_translate(cr, cx + kCell / 2.0 - f.w * k / 2, cy + kCell / 2.0 - f.h * k / 2);
            cairo_scale(cr, k, k);
            cairo_rectangle(cr, 0, 0, f.w, f.h);
            cairo_clip(cr);
            // The negative offset brings the frame's corner in the texture to the cell's origin,
            // and the clip hides the neighbouring frames.
            cairo_set_source_surface(cr, s->texture, -f.x, -f.y);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string name = f.name;
            const size_t slash = name.find('/');
            // Drops just the leading "images/" folder; other folders stay visible in the label.
            if (name.rfind("images/", 0) == 0 && slash != std::string::npos) name = name.substr(slash + 1);
            char size[32];
            std::snprintf(size, sizeof size, " %dx%d", f.w, f.h);
            label(cr, name + size, cx + 4, cy + kCell + 20, kCell - 8, 15);
        }
        y += static_cast<int>((s->frames.size() + kColumns - 1) / kColumns) * (kCell + kLabel);
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(out, path.c_str());
    cairo_surface_destroy(out);
    return st == CAIRO_STATUS_SUCCESS;
}

} // namespace assetgen
